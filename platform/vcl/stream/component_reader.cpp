// The reader of the binary component stream (platform/vcl/stream): parses one
// component record and refuses anything else with an error naming file and offset.
#include "platform/vcl/stream/component_stream.h"

#include "platform/rtl/exceptions.h"
#include "platform/vcl/stream/extended_float.h"
#include "platform/rtl/windows1252.h"

#include <QFile>
#include <QStringDecoder>
#include <QtEndian>

#include <bit>
#include <cstring>

namespace {

constexpr quint8 kFlagsMarker = 0xF0;
constexpr quint8 kFlagInherited = 0x01;
constexpr quint8 kFlagChildPos = 0x02;
constexpr quint8 kFlagInline = 0x04;
constexpr quint8 kKnownFlags = kFlagInherited | kFlagChildPos | kFlagInline;

class Reader
{
public:
    Reader(const QByteArray& data, const QString& fileName)
        : m_data(data)
        , m_fileName(fileName)
    {}

    StreamRecord readRoot()
    {
        if (m_data.isEmpty())
            fail(QStringLiteral("the file is empty"));
        if (m_data.startsWith("TPF0"))
            fail(QStringLiteral("found a stream signature \"TPF0\"; a page file holds a bare "
                                "component record"));
        StreamRecord root = readRecord(1);
        if (m_pos != m_data.size())
            fail(QStringLiteral("%1 unexpected bytes after the component record")
                     .arg(m_data.size() - m_pos));
        return root;
    }

private:
    [[noreturn]] void fail(const QString& what) const { failAt(what, m_pos); }

    [[noreturn]] void failAt(const QString& what, qsizetype offset) const
    {
        QString where;
        if (!m_propertyPath.isEmpty())
            where = QStringLiteral(" in property \"%1\"").arg(m_propertyPath.join(u'.'));
        if (!m_recordPath.isEmpty())
            where += QStringLiteral(" of %1").arg(m_recordPath.last());
        throw EStreamError(QStringLiteral("Cannot read component stream \"%1\": %2 at offset %3%4")
                               .arg(m_fileName, what)
                               .arg(offset)
                               .arg(where),
                           m_fileName, offset);
    }

    qsizetype remaining() const { return m_data.size() - m_pos; }

    void need(qint64 count, const QString& what) const
    {
        if (count > remaining())
            fail(QStringLiteral("%1 needs %2 bytes but only %3 remain")
                     .arg(what)
                     .arg(count)
                     .arg(remaining()));
    }

    quint8 peekByte(const QString& what) const
    {
        if (remaining() < 1)
            fail(QStringLiteral("unexpected end of data, expected %1").arg(what));
        return quint8(m_data[m_pos]);
    }

    quint8 readByte(const QString& what)
    {
        const quint8 b = peekByte(what);
        ++m_pos;
        return b;
    }

    template<typename T> T readLittleEndian(const QString& what)
    {
        need(qint64(sizeof(T)), what);
        const T value = qFromLittleEndian<T>(m_data.constData() + m_pos);
        m_pos += qsizetype(sizeof(T));
        return value;
    }

    QByteArrayView readBytes(qint64 count, const QString& what)
    {
        need(count, what);
        const QByteArrayView bytes(m_data.constData() + m_pos, qsizetype(count));
        m_pos += qsizetype(count);
        return bytes;
    }

    quint32 readLength(const QString& what)
    {
        return readLittleEndian<quint32>(what + QStringLiteral(" length"));
    }

    QString readShortString(const QString& what)
    {
        const quint8 length = readByte(what);
        return tavro::rtl::decodeWindows1252(readBytes(length, what));
    }

    QString readName(const QString& what)
    {
        const qsizetype start = m_pos;
        const QString name = readShortString(what);
        if (name.isEmpty())
            failAt(QStringLiteral("empty %1").arg(what), start);
        return name;
    }

    void checkDepth(int depth) const
    {
        if (depth > ComponentStream::kMaxDepth)
            fail(QStringLiteral("nesting deeper than %1 levels").arg(ComponentStream::kMaxDepth));
    }

    // The integers the format allows for child positions and order numbers.
    qint32 readSmallInteger(const QString& what)
    {
        const qsizetype start = m_pos;
        switch (ValueTag(readByte(what))) {
        case ValueTag::Int8:
            return readLittleEndian<qint8>(what);
        case ValueTag::Int16:
            return readLittleEndian<qint16>(what);
        case ValueTag::Int32:
            return readLittleEndian<qint32>(what);
        default:
            failAt(QStringLiteral("%1 is not an integer").arg(what), start);
        }
    }

    StreamRecord readRecord(int depth)
    {
        checkDepth(depth);
        StreamRecord record;
        const quint8 first = peekByte(QStringLiteral("a component record"));
        if ((first & kFlagsMarker) == kFlagsMarker) {
            const quint8 flags = first & ~kFlagsMarker;
            if (flags & ~kKnownFlags)
                fail(QStringLiteral("unknown component flags 0x%1")
                         .arg(first, 2, 16, QLatin1Char('0')));
            ++m_pos;
            record.inherited = flags & kFlagInherited;
            record.inlined = flags & kFlagInline;
            if (flags & kFlagChildPos)
                record.childPosition = readSmallInteger(QStringLiteral("child position"));
        }
        record.className = readName(QStringLiteral("class name"));
        record.name = readShortString(QStringLiteral("object name"));
        m_recordPath.append(record.name.isEmpty()
                                ? record.className
                                : record.name + QStringLiteral(": ") + record.className);

        record.properties = readPropertyList(depth);
        while (peekByte(QStringLiteral("a child record or the end of the children")) != 0)
            record.children.append(readRecord(depth + 1));
        ++m_pos;

        m_recordPath.removeLast();
        return record;
    }

    QList<StreamProperty> readPropertyList(int depth)
    {
        QList<StreamProperty> properties;
        while (peekByte(QStringLiteral("a property or the end of the properties")) != 0) {
            StreamProperty property;
            property.name = readShortString(QStringLiteral("property name"));
            m_propertyPath.append(property.name);
            property.value = readValue(depth + 1);
            m_propertyPath.removeLast();
            properties.append(std::move(property));
        }
        ++m_pos;
        return properties;
    }

    StreamValue readValue(int depth)
    {
        checkDepth(depth);
        const qsizetype start = m_pos;
        const quint8 rawTag = readByte(QStringLiteral("a value"));
        if (rawTag > kLastValueTag)
            failAt(QStringLiteral("unknown value tag 0x%1").arg(rawTag, 2, 16, QLatin1Char('0')),
                   start);
        const auto tag = ValueTag(rawTag);
        const QString what = valueTagName(tag) + QStringLiteral(" value");
        switch (tag) {
        case ValueTag::Null:
            return StreamValue::null();
        case ValueTag::Nil:
            return StreamValue::nil();
        case ValueTag::False:
            return StreamValue::boolean(false);
        case ValueTag::True:
            return StreamValue::boolean(true);
        case ValueTag::Int8:
            return StreamValue::int8(readLittleEndian<qint8>(what));
        case ValueTag::Int16:
            return StreamValue::int16(readLittleEndian<qint16>(what));
        case ValueTag::Int32:
            return StreamValue::int32(readLittleEndian<qint32>(what));
        case ValueTag::Int64:
            return StreamValue::int64(readLittleEndian<qint64>(what));
        case ValueTag::Currency:
            return StreamValue::currency(readLittleEndian<qint64>(what));
        case ValueTag::Single:
            return StreamValue::single(std::bit_cast<float>(readLittleEndian<quint32>(what)));
        case ValueTag::Double:
            return StreamValue::doubleValue(std::bit_cast<double>(readLittleEndian<quint64>(what)));
        case ValueTag::Date:
            return StreamValue::date(std::bit_cast<double>(readLittleEndian<quint64>(what)));
        case ValueTag::Extended: {
            const QByteArrayView bytes = readBytes(10, what);
            ExtendedBytes raw;
            std::memcpy(raw.data(), bytes.data(), raw.size());
            return StreamValue::extended(extendedToDouble(raw));
        }
        case ValueTag::String:
            return StreamValue::string(readShortString(what), ValueTag::String);
        case ValueTag::LString: {
            const quint32 length = readLength(what);
            return StreamValue::string(tavro::rtl::decodeWindows1252(readBytes(length, what)),
                                       ValueTag::LString);
        }
        case ValueTag::WString: {
            const quint32 count = readLength(what);
            const QByteArrayView bytes = readBytes(qint64(count) * 2, what);
            QString text(qsizetype(count), Qt::Uninitialized);
            for (quint32 i = 0; i < count; ++i)
                text[i] = QChar(char16_t(quint8(bytes[2 * i]) | (quint8(bytes[2 * i + 1]) << 8)));
            return StreamValue::string(text, ValueTag::WString);
        }
        case ValueTag::Utf8String: {
            const quint32 length = readLength(what);
            const qsizetype textStart = m_pos;
            const QByteArrayView bytes = readBytes(length, what);
            // A byte-order mark at the start is text of the value, not a marker to drop.
            QStringDecoder decoder(QStringDecoder::Utf8,
                                   QStringDecoder::Flag::Stateless
                                       | QStringDecoder::Flag::ConvertInitialBom);
            const QString text = decoder.decode(bytes);
            if (decoder.hasError())
                failAt(QStringLiteral("invalid UTF-8 in %1").arg(what), textStart);
            return StreamValue::string(text, ValueTag::Utf8String);
        }
        case ValueTag::Ident: {
            const qsizetype identStart = m_pos;
            const QString name = readShortString(what);
            if (name.isEmpty())
                failAt(QStringLiteral("empty identifier"), identStart);
            return StreamValue::ident(name);
        }
        case ValueTag::Binary: {
            const quint32 length = readLength(what);
            return StreamValue::binary(readBytes(length, what).toByteArray());
        }
        case ValueTag::Set: {
            QStringList members;
            for (;;) {
                const QString member = readShortString(QStringLiteral("set member"));
                if (member.isEmpty())
                    break;
                members.append(member);
            }
            return StreamValue::set(members);
        }
        case ValueTag::List: {
            QList<StreamValue> items;
            while (peekByte(QStringLiteral("a list item or the end of the list")) != 0)
                items.append(readValue(depth + 1));
            ++m_pos;
            return StreamValue::list(items);
        }
        case ValueTag::Collection:
            return StreamValue::collection(readCollectionItems(depth));
        }
        Q_UNREACHABLE();
        return {};
    }

    QList<StreamCollectionItem> readCollectionItems(int depth)
    {
        QList<StreamCollectionItem> items;
        while (peekByte(QStringLiteral("a collection item or the end of the collection")) != 0) {
            checkDepth(depth + 1);
            StreamCollectionItem item;
            const auto next = ValueTag(m_data[m_pos]);
            if (next == ValueTag::Int8 || next == ValueTag::Int16 || next == ValueTag::Int32)
                item.order = readSmallInteger(QStringLiteral("collection item order"));
            const qsizetype start = m_pos;
            if (ValueTag(readByte(QStringLiteral("a collection item"))) != ValueTag::List)
                failAt(QStringLiteral("collection item %1 does not start with a list tag")
                           .arg(items.size()),
                       start);
            m_propertyPath.last() += QStringLiteral("[%1]").arg(items.size());
            item.properties = readPropertyList(depth + 1);
            m_propertyPath.last().chop(QStringLiteral("[%1]").arg(items.size()).size());
            items.append(std::move(item));
        }
        ++m_pos;
        return items;
    }

    const QByteArray& m_data;
    const QString& m_fileName;
    qsizetype m_pos = 0;
    QStringList m_recordPath;   // "Name: Class" of each open record
    QStringList m_propertyPath; // open property names, for messages
};

} // namespace

StreamRecord readComponentStream(const QByteArray& data, const QString& fileName)
{
    return Reader(data, fileName).readRoot();
}

StreamRecord readComponentFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EInOutError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    const QByteArray data = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw EInOutError(
            QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return readComponentStream(data, path);
}
