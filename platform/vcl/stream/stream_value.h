// One typed value of the binary component stream (platform/vcl/stream): the value
// tag it is stored with and its payload, with typed accessors for the layers above.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

struct StreamCollectionItem;

// The value tags of the format, with their stored numbers.
enum class ValueTag : quint8 {
    Null = 0, // no payload; also ends lists and collections
    List = 1, // values until a Null tag
    Int8 = 2,
    Int16 = 3,
    Int32 = 4,
    Extended = 5, // 80-bit float
    String = 6,   // length byte + 8-bit text
    Ident = 7,    // length byte + identifier
    False = 8,
    True = 9,
    Binary = 10,  // 4-byte length + bytes
    Set = 11,     // identifiers until an empty one
    LString = 12, // 4-byte length + 8-bit text
    Nil = 13,
    Collection = 14, // items of properties until a Null tag
    Single = 15,
    Currency = 16, // 64-bit integer in units of 1/10000
    Date = 17,     // double, days since 1899-12-30
    WString = 18,  // 4-byte count + UTF-16LE code units
    Int64 = 19,
    Utf8String = 20, // 4-byte length + UTF-8 bytes
    Double = 21,
};
constexpr int kLastValueTag = int(ValueTag::Double);

// Text for messages: "int8", "long string", ...
QString valueTagName(ValueTag tag);

class StreamValue
{
public:
    StreamValue(); // Null
    StreamValue(const StreamValue&);
    StreamValue(StreamValue&&) noexcept;
    StreamValue& operator=(const StreamValue&);
    StreamValue& operator=(StreamValue&&) noexcept;
    ~StreamValue();

    static StreamValue null();
    static StreamValue nil();
    static StreamValue boolean(bool value);
    // The smallest of int8, int16, int32 and int64 that holds the value.
    static StreamValue integer(qint64 value);
    static StreamValue int8(qint8 value);
    static StreamValue int16(qint16 value);
    static StreamValue int32(qint32 value);
    static StreamValue int64(qint64 value);
    static StreamValue extended(double value);
    static StreamValue single(float value);
    static StreamValue doubleValue(double value);
    static StreamValue currency(qint64 tenThousandths);
    static StreamValue date(double days);
    // String tag chosen as the writer chooses it: see stringTagFor().
    static StreamValue string(const QString& text);
    // tag is one of String, LString, WString, Utf8String.
    static StreamValue string(const QString& text, ValueTag tag);
    static StreamValue ident(const QString& name);
    static StreamValue binary(const QByteArray& bytes);
    static StreamValue set(const QStringList& members);
    static StreamValue list(const QList<StreamValue>& items);
    // A list of strings, as a memo's "Lines.Strings".
    static StreamValue stringList(const QStringList& lines);
    static StreamValue collection(const QList<StreamCollectionItem>& items);

    // String if the text fits 255 bytes of Windows-1252, LString if it needs more,
    // WString if some character has no byte in that code page.
    static ValueTag stringTagFor(const QString& text);

    ValueTag tag() const { return m_tag; }
    bool isNull() const { return m_tag == ValueTag::Null; }
    bool isInteger() const;
    bool isFloat() const; // Extended, Single, Double, Date
    bool isString() const;
    bool isBoolean() const { return m_tag == ValueTag::False || m_tag == ValueTag::True; }

    // Each returns a neutral value and sets *ok to false when the tag does not fit.
    qint64 toInt(bool* ok = nullptr) const;
    double toDouble(bool* ok = nullptr) const;   // floats, dates, currency, integers
    qint64 toCurrency(bool* ok = nullptr) const; // in 1/10000
    QString toString(bool* ok = nullptr) const;
    QString toIdent(bool* ok = nullptr) const;
    bool toBool(bool* ok = nullptr) const;
    QByteArray toBinary(bool* ok = nullptr) const;
    QStringList toSet(bool* ok = nullptr) const;
    QStringList toStringList(bool* ok = nullptr) const; // a list of strings only
    const QList<StreamValue>& listItems() const { return m_list; }
    const QList<StreamCollectionItem>& collectionItems() const;

    // Floats compare by their bits, so NaNs and signed zeros keep their identity.
    bool operator==(const StreamValue& other) const;
    bool operator!=(const StreamValue& other) const { return !(*this == other); }

private:
    explicit StreamValue(ValueTag tag);

    ValueTag m_tag = ValueTag::Null;
    qint64 m_int = 0;    // integers, currency
    double m_real = 0.0; // floats, date
    QString m_text;      // strings, identifier
    QByteArray m_bytes;  // binary
    QStringList m_names; // set
    QList<StreamValue> m_list;
    QList<StreamCollectionItem> m_items;
};
