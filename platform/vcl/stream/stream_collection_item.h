// One item of a collection value in the component stream (platform/vcl/stream): an
// optional order number and the item's properties.
#pragma once

#include "platform/vcl/stream/stream_property.h"

#include <QList>

#include <optional>

struct StreamCollectionItem
{
    std::optional<qint32> order;
    QList<StreamProperty> properties;

    const StreamProperty* findProperty(const QString& name) const
    {
        return findStreamProperty(properties, name);
    }
    void setProperty(const QString& name, const StreamValue& value)
    {
        setStreamProperty(properties, name, value);
    }
    bool removeProperty(const QString& name) { return removeStreamProperty(properties, name); }

    bool operator==(const StreamCollectionItem&) const = default;
};
