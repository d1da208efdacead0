// Lookups on a component record of the stream (platform/vcl/stream).
#include "platform/vcl/stream/stream_record.h"

StreamValue StreamRecord::propertyValue(const QString& propertyName) const
{
    const StreamProperty* property = findProperty(propertyName);
    return property ? property->value : StreamValue();
}

const StreamRecord* StreamRecord::findChild(const QString& objectName) const
{
    for (const StreamRecord& child : children) {
        if (child.name == objectName)
            return &child;
    }
    return nullptr;
}
