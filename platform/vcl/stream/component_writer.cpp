// The writer of the binary component stream (platform/vcl/stream): stores a record
// tree as the format's own writer does, or refuses a tree the format cannot hold.
#include "platform/vcl/stream/component_stream.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/stream/extended_float.h"
#include "platform/rtl/windows1252.h"

#include <QSaveFile>
#include <QtEndian>

#include <bit>
#include <limits>

namespace {

constexpr int kShortStringMax = 255;
constexpr int kFlagsMarker = 0xF0;

class Writer
{
public:
    QByteArray write(const StreamRecord& root)
    {
        writeRecord(root, 1);
        return m_out;
    }

private:
    [[noreturn]] void fail(const QString& what) const
    {
        QString where;
        if (!m_propertyPath.isEmpty())
            where = QStringLiteral(" in property \"%1\"").arg(m_propertyPath.join(u'.'));
        if (!m_recordPath.isEmpty())
            where += QStringLiteral(" of %1").arg(m_recordPath.last());
        throw EStreamError(QStringLiteral("Cannot write component stream: %1%2").arg(what, where),
                           QString(), -1);
    }

    void checkDepth(int depth) const
    {
        if (depth > ComponentStream::kMaxDepth)
            fail(QStringLiteral("nesting deeper than %1 levels").arg(ComponentStream::kMaxDepth));
    }

    void putByte(int b) { m_out.append(char(b)); }
    void putTag(ValueTag tag) { putByte(int(tag)); }

    template<typename T> void putLittleEndian(T value)
    {
        char bytes[sizeof(T)];
        qToLittleEndian<T>(value, bytes);
        m_out.append(bytes, sizeof(T));
    }

    void putLength(qsizetype length, const QString& what)
    {
        if (length > std::numeric_limits<qint32>::max())
            fail(QStringLiteral("%1 is longer than the format allows").arg(what));
        putLittleEndian<quint32>(quint32(length));
    }

    // Names, identifiers and set members: 1..255 bytes of Windows-1252.
    QByteArray encodeName(const QString& name, const QString& what) const
    {
        if (name.isEmpty())
            fail(QStringLiteral("empty %1").arg(what));
        const auto bytes = tavro::rtl::encodeWindows1252(name);
        if (!bytes)
            fail(QStringLiteral("%1 \"%2\" has characters outside Windows-1252").arg(what, name));
        if (bytes->size() > kShortStringMax)
            fail(QStringLiteral("%1 \"%2...\" is longer than 255 bytes").arg(what, name.left(32)));
        return *bytes;
    }

    void putShortString(const QByteArray& bytes)
    {
        Q_ASSERT(bytes.size() <= kShortStringMax);
        putByte(int(bytes.size()));
        m_out.append(bytes);
    }

    void putSmallInteger(qint32 value)
    {
        const StreamValue v = StreamValue::integer(value);
        writeValue(v, 0);
    }

    void writeRecord(const StreamRecord& record, int depth)
    {
        checkDepth(depth);
        m_recordPath.append(record.name.isEmpty()
                                ? record.className
                                : record.name + QStringLiteral(": ") + record.className);
        const QByteArray className = encodeName(record.className, QStringLiteral("class name"));
        const QByteArray objectName = record.name.isEmpty()
                                          ? QByteArray()
                                          : encodeName(record.name, QStringLiteral("object name"));

        int flags = (record.inherited ? 0x01 : 0) | (record.childPosition ? 0x02 : 0)
                    | (record.inlined ? 0x04 : 0);
        // A class name of 240 bytes or more would read as a flags byte: mark it.
        if (flags != 0 || className.size() >= kFlagsMarker)
            putByte(kFlagsMarker | flags);
        if (record.childPosition)
            putSmallInteger(*record.childPosition);
        putShortString(className);
        putShortString(objectName);

        writePropertyList(record.properties, depth);
        for (const StreamRecord& child : record.children)
            writeRecord(child, depth + 1);
        putByte(0);
        m_recordPath.removeLast();
    }

    void writePropertyList(const QList<StreamProperty>& properties, int depth)
    {
        for (const StreamProperty& property : properties) {
            m_propertyPath.append(property.name);
            putShortString(encodeName(property.name, QStringLiteral("property name")));
            writeValue(property.value, depth + 1);
            m_propertyPath.removeLast();
        }
        putByte(0);
    }

    void writeWideString(const QString& text)
    {
        putTag(ValueTag::WString);
        putLength(text.size(), QStringLiteral("wide string"));
        for (QChar c : text)
            putLittleEndian<quint16>(c.unicode());
    }

    void writeString(const StreamValue& value)
    {
        const QString text = value.toString();
        if (value.tag() == ValueTag::WString) {
            writeWideString(text);
            return;
        }
        if (value.tag() == ValueTag::Utf8String) {
            const QByteArray utf8 = text.toUtf8();
            putTag(ValueTag::Utf8String);
            putLength(utf8.size(), QStringLiteral("UTF-8 string"));
            m_out.append(utf8);
            return;
        }
        // An 8-bit tag gives way to what the text needs: a long string past 255
        // bytes, a wide string for characters outside the code page.
        const auto bytes = tavro::rtl::encodeWindows1252(text);
        if (!bytes) {
            writeWideString(text);
            return;
        }
        if (value.tag() == ValueTag::String && bytes->size() <= kShortStringMax) {
            putTag(ValueTag::String);
            putShortString(*bytes);
            return;
        }
        putTag(ValueTag::LString);
        putLength(bytes->size(), QStringLiteral("long string"));
        m_out.append(*bytes);
    }

    void writeValue(const StreamValue& value, int depth)
    {
        checkDepth(depth);
        switch (value.tag()) {
        case ValueTag::Null:
        case ValueTag::Nil:
        case ValueTag::False:
        case ValueTag::True:
            putTag(value.tag());
            return;
        case ValueTag::Int8:
            putTag(value.tag());
            putLittleEndian<qint8>(qint8(value.toInt()));
            return;
        case ValueTag::Int16:
            putTag(value.tag());
            putLittleEndian<qint16>(qint16(value.toInt()));
            return;
        case ValueTag::Int32:
            putTag(value.tag());
            putLittleEndian<qint32>(qint32(value.toInt()));
            return;
        case ValueTag::Int64:
            putTag(value.tag());
            putLittleEndian<qint64>(value.toInt());
            return;
        case ValueTag::Currency:
            putTag(value.tag());
            putLittleEndian<qint64>(value.toCurrency());
            return;
        case ValueTag::Single:
            putTag(value.tag());
            putLittleEndian<quint32>(std::bit_cast<quint32>(float(value.toDouble())));
            return;
        case ValueTag::Double:
        case ValueTag::Date:
            putTag(value.tag());
            putLittleEndian<quint64>(std::bit_cast<quint64>(value.toDouble()));
            return;
        case ValueTag::Extended: {
            putTag(value.tag());
            const ExtendedBytes bytes = doubleToExtended(value.toDouble());
            m_out.append(reinterpret_cast<const char*>(bytes.data()), qsizetype(bytes.size()));
            return;
        }
        case ValueTag::String:
        case ValueTag::LString:
        case ValueTag::WString:
        case ValueTag::Utf8String:
            writeString(value);
            return;
        case ValueTag::Ident: {
            const QByteArray name = encodeName(value.toIdent(), QStringLiteral("identifier"));
            putTag(value.tag());
            putShortString(name);
            return;
        }
        case ValueTag::Binary: {
            const QByteArray bytes = value.toBinary();
            putTag(value.tag());
            putLength(bytes.size(), QStringLiteral("binary data"));
            m_out.append(bytes);
            return;
        }
        case ValueTag::Set:
            putTag(value.tag());
            for (const QString& member : value.toSet())
                putShortString(encodeName(member, QStringLiteral("set member")));
            putByte(0);
            return;
        case ValueTag::List:
            putTag(value.tag());
            for (const StreamValue& item : value.listItems()) {
                if (item.isNull())
                    fail(QStringLiteral("a null value cannot stand in a list"));
                writeValue(item, depth + 1);
            }
            putByte(0);
            return;
        case ValueTag::Collection:
            putTag(value.tag());
            for (const StreamCollectionItem& item : value.collectionItems()) {
                checkDepth(depth + 1);
                if (item.order)
                    putSmallInteger(*item.order);
                putTag(ValueTag::List);
                writePropertyList(item.properties, depth + 1);
            }
            putByte(0);
            return;
        }
        Q_UNREACHABLE();
    }

    QByteArray m_out;
    QStringList m_recordPath;
    QStringList m_propertyPath;
};

} // namespace

QByteArray writeComponentStream(const StreamRecord& record)
{
    return Writer().write(record);
}

void writeComponentFile(const QString& path, const StreamRecord& record)
{
    const QByteArray data = writeComponentStream(record);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw EInOutError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(path, file.errorString()));
    if (file.write(data) != data.size() || !file.commit())
        throw EInOutError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(path, file.errorString()));
}
