// A stored property of a component record (platform/vcl/stream), and the generic
// access to an ordered list of them. Names may be dotted ("Font.Name", "Lines.Strings").
#pragma once

#include "platform/vcl/stream/stream_value.h"

#include <QList>
#include <QString>

struct StreamProperty
{
    QString name;
    StreamValue value;

    bool operator==(const StreamProperty&) const = default;
};

// Property names compare without regard to case, as the class library's do.
const StreamProperty* findStreamProperty(const QList<StreamProperty>& properties,
                                         const QString& name);
// Replaces the value of the first property of that name in place, or appends one.
void setStreamProperty(QList<StreamProperty>& properties, const QString& name,
                       const StreamValue& value);
// Removes every property of that name; false when there was none.
bool removeStreamProperty(QList<StreamProperty>& properties, const QString& name);
