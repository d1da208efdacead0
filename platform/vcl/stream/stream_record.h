// One component record of the binary component stream (platform/vcl/stream): class
// name, object name, stored properties in order and child records, as a neutral tree.
#pragma once

#include "platform/vcl/stream/stream_collection_item.h"
#include "platform/vcl/stream/stream_property.h"

#include <QList>
#include <QString>

#include <optional>

struct StreamRecord
{
    QString className;
    QString name; // may be empty
    QList<StreamProperty> properties;
    QList<StreamRecord> children;

    // The flags prefix: never written for a page, kept when a stream carries it.
    bool inherited = false;
    bool inlined = false;
    std::optional<qint32> childPosition;

    const StreamProperty* findProperty(const QString& name) const
    {
        return findStreamProperty(properties, name);
    }
    // The property's value, or a Null value when the record does not store it.
    StreamValue propertyValue(const QString& name) const;
    void setProperty(const QString& name, const StreamValue& value)
    {
        setStreamProperty(properties, name, value);
    }
    bool removeProperty(const QString& name) { return removeStreamProperty(properties, name); }

    // The first direct child of that object name (exact case), or nullptr.
    const StreamRecord* findChild(const QString& objectName) const;

    bool operator==(const StreamRecord&) const = default;
};
