// Readable text of stream values and records for the messages of failing tests
// (tests/stream).
#include "stream_test_support.h"

#include <bit>

QString describe(const StreamValue& value)
{
    const QString tag = valueTagName(value.tag());
    switch (value.tag()) {
    case ValueTag::Int8:
    case ValueTag::Int16:
    case ValueTag::Int32:
    case ValueTag::Int64:
        return tag + u' ' + QString::number(value.toInt());
    case ValueTag::Currency:
        return tag + u' ' + QString::number(value.toCurrency());
    case ValueTag::Extended:
    case ValueTag::Single:
    case ValueTag::Double:
    case ValueTag::Date:
        return tag + u' ' + QString::number(value.toDouble(), 'g', 17) + QStringLiteral(" (0x")
               + QString::number(std::bit_cast<quint64>(value.toDouble()), 16) + u')';
    case ValueTag::String:
    case ValueTag::LString:
    case ValueTag::WString:
    case ValueTag::Utf8String:
        return tag + QStringLiteral(" '") + value.toString() + u'\'';
    case ValueTag::Ident:
        return tag + u' ' + value.toIdent();
    case ValueTag::Binary:
        return tag + u' ' + QString::fromLatin1(value.toBinary().toHex());
    case ValueTag::Set:
        return tag + QStringLiteral(" [") + value.toSet().join(u',') + u']';
    case ValueTag::List: {
        QStringList items;
        for (const StreamValue& item : value.listItems())
            items.append(describe(item));
        return tag + QStringLiteral(" (") + items.join(QStringLiteral(", ")) + u')';
    }
    case ValueTag::Collection: {
        QStringList items;
        for (const StreamCollectionItem& item : value.collectionItems()) {
            QStringList properties;
            for (const StreamProperty& property : item.properties)
                properties.append(property.name + u'=' + describe(property.value));
            items.append((item.order ? QString::number(*item.order) + u':' : QString()) + u'<'
                         + properties.join(QStringLiteral(", ")) + u'>');
        }
        return tag + u' ' + items.join(u' ');
    }
    default:
        return tag;
    }
}

QString describe(const StreamRecord& record)
{
    QString text = QStringLiteral("object %1: %2").arg(record.name, record.className);
    if (record.inherited || record.inlined || record.childPosition)
        text += QStringLiteral(" [inherited=%1 inline=%2 position=%3]")
                    .arg(record.inherited)
                    .arg(record.inlined)
                    .arg(record.childPosition ? QString::number(*record.childPosition)
                                              : QStringLiteral("-"));
    for (const StreamProperty& property : record.properties)
        text += QStringLiteral("\n  ") + property.name + QStringLiteral(" = ")
                + describe(property.value);
    for (const StreamRecord& child : record.children)
        text += u'\n' + describe(child).replace(u'\n', QStringLiteral("\n  "));
    return text + QStringLiteral("\nend");
}

void PrintTo(const StreamValue& value, std::ostream* os)
{
    *os << describe(value).toStdString();
}

void PrintTo(const StreamRecord& record, std::ostream* os)
{
    *os << describe(record).toStdString();
}
