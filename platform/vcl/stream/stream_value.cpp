// Construction, typed access and comparison of component-stream values
// (platform/vcl/stream).
#include "platform/vcl/stream/stream_value.h"

#include "platform/vcl/stream/stream_collection_item.h"
#include "platform/rtl/windows1252.h"

#include <bit>
#include <limits>

namespace {

constexpr int kShortStringMax = 255;

template<typename T> T fail(bool* ok)
{
    if (ok)
        *ok = false;
    return T();
}

template<typename T> T succeed(bool* ok, T value)
{
    if (ok)
        *ok = true;
    return value;
}

} // namespace

QString valueTagName(ValueTag tag)
{
    switch (tag) {
    case ValueTag::Null:
        return QStringLiteral("null");
    case ValueTag::List:
        return QStringLiteral("list");
    case ValueTag::Int8:
        return QStringLiteral("int8");
    case ValueTag::Int16:
        return QStringLiteral("int16");
    case ValueTag::Int32:
        return QStringLiteral("int32");
    case ValueTag::Extended:
        return QStringLiteral("extended");
    case ValueTag::String:
        return QStringLiteral("string");
    case ValueTag::Ident:
        return QStringLiteral("identifier");
    case ValueTag::False:
        return QStringLiteral("false");
    case ValueTag::True:
        return QStringLiteral("true");
    case ValueTag::Binary:
        return QStringLiteral("binary");
    case ValueTag::Set:
        return QStringLiteral("set");
    case ValueTag::LString:
        return QStringLiteral("long string");
    case ValueTag::Nil:
        return QStringLiteral("nil");
    case ValueTag::Collection:
        return QStringLiteral("collection");
    case ValueTag::Single:
        return QStringLiteral("single");
    case ValueTag::Currency:
        return QStringLiteral("currency");
    case ValueTag::Date:
        return QStringLiteral("date");
    case ValueTag::WString:
        return QStringLiteral("wide string");
    case ValueTag::Int64:
        return QStringLiteral("int64");
    case ValueTag::Utf8String:
        return QStringLiteral("UTF-8 string");
    case ValueTag::Double:
        return QStringLiteral("double");
    }
    return QStringLiteral("tag %1").arg(int(tag));
}

StreamValue::StreamValue() = default;
StreamValue::StreamValue(const StreamValue&) = default;
StreamValue::StreamValue(StreamValue&&) noexcept = default;
StreamValue& StreamValue::operator=(const StreamValue&) = default;
StreamValue& StreamValue::operator=(StreamValue&&) noexcept = default;
StreamValue::~StreamValue() = default;

StreamValue::StreamValue(ValueTag tag)
    : m_tag(tag)
{}

StreamValue StreamValue::null()
{
    return StreamValue(ValueTag::Null);
}

StreamValue StreamValue::nil()
{
    return StreamValue(ValueTag::Nil);
}

StreamValue StreamValue::boolean(bool value)
{
    return StreamValue(value ? ValueTag::True : ValueTag::False);
}

StreamValue StreamValue::integer(qint64 value)
{
    if (value >= std::numeric_limits<qint8>::min() && value <= std::numeric_limits<qint8>::max())
        return int8(qint8(value));
    if (value >= std::numeric_limits<qint16>::min() && value <= std::numeric_limits<qint16>::max())
        return int16(qint16(value));
    if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
        return int32(qint32(value));
    return int64(value);
}

StreamValue StreamValue::int8(qint8 value)
{
    StreamValue v(ValueTag::Int8);
    v.m_int = value;
    return v;
}

StreamValue StreamValue::int16(qint16 value)
{
    StreamValue v(ValueTag::Int16);
    v.m_int = value;
    return v;
}

StreamValue StreamValue::int32(qint32 value)
{
    StreamValue v(ValueTag::Int32);
    v.m_int = value;
    return v;
}

StreamValue StreamValue::int64(qint64 value)
{
    StreamValue v(ValueTag::Int64);
    v.m_int = value;
    return v;
}

StreamValue StreamValue::extended(double value)
{
    StreamValue v(ValueTag::Extended);
    v.m_real = value;
    return v;
}

StreamValue StreamValue::single(float value)
{
    StreamValue v(ValueTag::Single);
    v.m_real = value;
    return v;
}

StreamValue StreamValue::doubleValue(double value)
{
    StreamValue v(ValueTag::Double);
    v.m_real = value;
    return v;
}

StreamValue StreamValue::currency(qint64 tenThousandths)
{
    StreamValue v(ValueTag::Currency);
    v.m_int = tenThousandths;
    return v;
}

StreamValue StreamValue::date(double days)
{
    StreamValue v(ValueTag::Date);
    v.m_real = days;
    return v;
}

ValueTag StreamValue::stringTagFor(const QString& text)
{
    const auto bytes = tavro::rtl::encodeWindows1252(text);
    if (!bytes)
        return ValueTag::WString;
    return bytes->size() <= kShortStringMax ? ValueTag::String : ValueTag::LString;
}

StreamValue StreamValue::string(const QString& text)
{
    return string(text, stringTagFor(text));
}

StreamValue StreamValue::string(const QString& text, ValueTag tag)
{
    Q_ASSERT(tag == ValueTag::String || tag == ValueTag::LString || tag == ValueTag::WString
             || tag == ValueTag::Utf8String);
    StreamValue v(tag);
    v.m_text = text;
    return v;
}

StreamValue StreamValue::ident(const QString& name)
{
    StreamValue v(ValueTag::Ident);
    v.m_text = name;
    return v;
}

StreamValue StreamValue::binary(const QByteArray& bytes)
{
    StreamValue v(ValueTag::Binary);
    v.m_bytes = bytes;
    return v;
}

StreamValue StreamValue::set(const QStringList& members)
{
    StreamValue v(ValueTag::Set);
    v.m_names = members;
    return v;
}

StreamValue StreamValue::list(const QList<StreamValue>& items)
{
    StreamValue v(ValueTag::List);
    v.m_list = items;
    return v;
}

StreamValue StreamValue::stringList(const QStringList& lines)
{
    QList<StreamValue> items;
    items.reserve(lines.size());
    for (const QString& line : lines)
        items.append(string(line));
    return list(items);
}

StreamValue StreamValue::collection(const QList<StreamCollectionItem>& items)
{
    StreamValue v(ValueTag::Collection);
    v.m_items = items;
    return v;
}

bool StreamValue::isInteger() const
{
    return m_tag == ValueTag::Int8 || m_tag == ValueTag::Int16 || m_tag == ValueTag::Int32
           || m_tag == ValueTag::Int64;
}

bool StreamValue::isFloat() const
{
    return m_tag == ValueTag::Extended || m_tag == ValueTag::Single || m_tag == ValueTag::Double
           || m_tag == ValueTag::Date;
}

bool StreamValue::isString() const
{
    return m_tag == ValueTag::String || m_tag == ValueTag::LString || m_tag == ValueTag::WString
           || m_tag == ValueTag::Utf8String;
}

qint64 StreamValue::toInt(bool* ok) const
{
    return isInteger() ? succeed(ok, m_int) : fail<qint64>(ok);
}

double StreamValue::toDouble(bool* ok) const
{
    if (isFloat())
        return succeed(ok, m_real);
    if (m_tag == ValueTag::Currency)
        return succeed(ok, double(m_int) / 10000.0);
    if (isInteger())
        return succeed(ok, double(m_int));
    return fail<double>(ok);
}

qint64 StreamValue::toCurrency(bool* ok) const
{
    return m_tag == ValueTag::Currency ? succeed(ok, m_int) : fail<qint64>(ok);
}

QString StreamValue::toString(bool* ok) const
{
    return isString() ? succeed(ok, m_text) : fail<QString>(ok);
}

QString StreamValue::toIdent(bool* ok) const
{
    return m_tag == ValueTag::Ident ? succeed(ok, m_text) : fail<QString>(ok);
}

bool StreamValue::toBool(bool* ok) const
{
    return isBoolean() ? succeed(ok, m_tag == ValueTag::True) : fail<bool>(ok);
}

QByteArray StreamValue::toBinary(bool* ok) const
{
    return m_tag == ValueTag::Binary ? succeed(ok, m_bytes) : fail<QByteArray>(ok);
}

QStringList StreamValue::toSet(bool* ok) const
{
    return m_tag == ValueTag::Set ? succeed(ok, m_names) : fail<QStringList>(ok);
}

QStringList StreamValue::toStringList(bool* ok) const
{
    if (m_tag != ValueTag::List)
        return fail<QStringList>(ok);
    QStringList lines;
    lines.reserve(m_list.size());
    for (const StreamValue& item : m_list) {
        if (!item.isString())
            return fail<QStringList>(ok);
        lines.append(item.m_text);
    }
    return succeed(ok, lines);
}

const QList<StreamCollectionItem>& StreamValue::collectionItems() const
{
    return m_items;
}

bool StreamValue::operator==(const StreamValue& other) const
{
    return m_tag == other.m_tag && m_int == other.m_int
           && std::bit_cast<quint64>(m_real) == std::bit_cast<quint64>(other.m_real)
           && m_text == other.m_text && m_bytes == other.m_bytes && m_names == other.m_names
           && m_list == other.m_list && m_items == other.m_items;
}
