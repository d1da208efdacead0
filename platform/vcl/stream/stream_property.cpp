// Generic access to the ordered property list of a component record or collection
// item (platform/vcl/stream).
#include "platform/vcl/stream/stream_property.h"

const StreamProperty* findStreamProperty(const QList<StreamProperty>& properties,
                                         const QString& name)
{
    for (const StreamProperty& property : properties) {
        if (property.name.compare(name, Qt::CaseInsensitive) == 0)
            return &property;
    }
    return nullptr;
}

void setStreamProperty(QList<StreamProperty>& properties, const QString& name,
                       const StreamValue& value)
{
    for (StreamProperty& property : properties) {
        if (property.name.compare(name, Qt::CaseInsensitive) == 0) {
            property.value = value;
            return;
        }
    }
    properties.append(StreamProperty{name, value});
}

bool removeStreamProperty(QList<StreamProperty>& properties, const QString& name)
{
    return properties.removeIf([&](const StreamProperty& property) {
        return property.name.compare(name, Qt::CaseInsensitive) == 0;
    }) > 0;
}
