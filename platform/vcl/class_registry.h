// The class registry of the forms-on-Qt layer (platform/vcl): every component class a
// page may hold, with its factory, base class and published properties in order. The
// one table drives the component stream, the designer's inspector and the page runtime.
#pragma once

#include "platform/rtl/exceptions.h"
#include "platform/vcl/stream/stream_property.h"
#include "platform/vcl/stream/stream_value.h"

#include <QList>
#include <QMetaType>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <initializer_list>
#include <optional>

class QMetaObject;
class QObject;
class QWidget;

// A property value that does not fit its property, or a property a class lacks.
class EPropertyError : public Exception
{
public:
    using Exception::Exception;
};

// How a property's value is typed, in the stream and in the inspector. Values travel
// as QVariant: Integer, Enumeration (ordinal), Set (bit mask of identifier positions)
// and Color (a TColor, 0x00BBGGRR or a system colour) as qint64; String as QString;
// Boolean as bool; StringList as QStringList; Binary as QByteArray (the property
// data as stored, e.g. a picture's class name and file); Kept as a StreamValue.
enum class TPropertyKind {
    Integer,
    String,
    Boolean,
    Enumeration,
    Set,
    Color,
    StringList,
    Binary,
    // A property the class publishes but this build does not act on: held on the
    // widget as read and written back unchanged. A name ending in ".*" keeps every
    // sub-property of that group ("Offsets.*").
    Kept,
};

struct TPropertyInfo
{
    QString name; // dotted for groups: "Font.Name", "Lines.Strings", "Image.Data"
    TPropertyKind kind = TPropertyKind::Integer;
    // Enumeration: identifiers in ordinal order. Set: members in bit order.
    QStringList identifiers;
    // Integer and Color: values written as an identifier when they have one
    // ("DEFAULT_CHARSET", "clRed"); read from either form.
    QList<QPair<QString, qint64>> namedValues;
    // With a default, the value is stored only when it differs. Without one,
    // ordinal values are always stored, strings, lists and binaries when not empty.
    std::optional<QVariant> defaultValue;
    std::function<QVariant(const QWidget&)> get;
    std::function<void(QWidget&, const QVariant&)> set;
    // When set and false, the property is not stored at all (Font.* while ParentFont).
    std::function<bool(const QWidget&)> stored;
    // Read from a stream but never written (Font.Size: Font.Height carries it).
    bool readOnlyInStream = false;

    // "Font" for "Font.Name"; empty for a plain property.
    QString group() const;
    bool isKeptGroup() const { return kind == TPropertyKind::Kept && name.endsWith(".*"); }
    // The property's name matches `streamName` (case ignored; a kept group matches
    // its sub-properties).
    bool matches(const QString& streamName) const;
    // True when the writer stores the property of this widget.
    bool isStored(const QWidget& widget) const;

    // The stream form of a value, and back. fromStream throws EPropertyError when the
    // value's tag or identifier does not fit the property.
    StreamValue toStream(const QVariant& value) const;
    QVariant fromStream(const StreamValue& value) const;

    // Identifier of an ordinal or named value; empty when it has none.
    QString identifierOf(qint64 value) const;
};

struct TClassInfo
{
    QString className;                // "TTavroButton"
    const TClassInfo* base = nullptr; // the registered class it derives from, if any
    const QMetaObject* metaObject = nullptr;
    std::function<QWidget*(QWidget* parent)> create;
    bool acceptsControls = false;       // child records become child controls
    QList<TPropertyInfo> ownProperties; // published after the base's

    // Inherited properties first, then this class's, in stream order.
    QList<const TPropertyInfo*> properties() const;
    // Case ignored; nullptr when the class publishes no such property.
    const TPropertyInfo* findProperty(const QString& streamName) const;
    // This class, or one of its bases, is called `name` (case ignored).
    bool inheritsFrom(const QString& name) const;
    // The object is an instance of this class (or a class derived from it).
    bool isInstance(const QObject* object) const;
};

// The property of that name on the widget's registered class, read or written in the
// inspector's form; EPropertyError when the class does not publish it.
QVariant getPublishedProperty(const QWidget& widget, const QString& name);
void setPublishedProperty(QWidget& widget, const QString& name, const QVariant& value);

class TClassRegistry
{
public:
    static TClassRegistry& instance();

    // Registers the class on a palette page; registering it again changes nothing.
    void registerClass(const QString& palettePage, const TClassInfo& info);
    bool isRegistered(const QString& className) const { return findClass(className); }

    // Registered or standard (TPanel, TMemo); case ignored. nullptr when unknown.
    const TClassInfo* findClass(const QString& className) const;
    // The most derived known class of the object; nullptr when none.
    const TClassInfo* classOf(const QObject* object) const;
    // The classes of a palette page in registration order.
    QList<const TClassInfo*> paletteClasses(const QString& palettePage) const;
    QStringList palettePages() const;

    // Forgets the registrations (the standard classes stay); for tests.
    void resetForTests();

private:
    TClassRegistry();
    struct Entry
    {
        QString page;
        const TClassInfo* info;
    };
    QList<Entry> m_entries;
};

// The class library's RegisterComponents: one call per class in the programs' start-up.
void RegisterComponents(const QString& palettePage,
                        std::initializer_list<const TClassInfo*> classes);

// The standard controls every stream knows without registration.
const TClassInfo& panelClassInfo(); // TPanel
const TClassInfo& memoClassInfo();  // TMemo

// The kept (read but unmodelled) properties a widget holds, in the order read.
QList<StreamProperty> keptProperties(const QWidget& widget);
void setKeptProperties(QWidget& widget, const QList<StreamProperty>& properties);

// Helpers that build property rows of the tables in few words.
namespace tavro::vcl::props {

template<class W>
TPropertyInfo integer(const QString& name, int (W::*get)() const, void (W::*set)(int),
                      std::optional<qint64> defaultValue = std::nullopt)
{
    TPropertyInfo p;
    p.name = name;
    p.kind = TPropertyKind::Integer;
    if (defaultValue)
        p.defaultValue = QVariant(*defaultValue);
    p.get = [get](const QWidget& w) { return QVariant(qint64((static_cast<const W&>(w).*get)())); };
    p.set
        = [set](QWidget& w, const QVariant& v) { (static_cast<W&>(w).*set)(int(v.toLongLong())); };
    return p;
}

template<class W>
TPropertyInfo boolean(const QString& name, bool (W::*get)() const, void (W::*set)(bool),
                      std::optional<bool> defaultValue = std::nullopt)
{
    TPropertyInfo p;
    p.name = name;
    p.kind = TPropertyKind::Boolean;
    if (defaultValue)
        p.defaultValue = QVariant(*defaultValue);
    p.get = [get](const QWidget& w) { return QVariant((static_cast<const W&>(w).*get)()); };
    p.set = [set](QWidget& w, const QVariant& v) { (static_cast<W&>(w).*set)(v.toBool()); };
    return p;
}

template<class W>
TPropertyInfo string(const QString& name, QString (W::*get)() const, void (W::*set)(const QString&),
                     std::optional<QString> defaultValue = std::nullopt)
{
    TPropertyInfo p;
    p.name = name;
    p.kind = TPropertyKind::String;
    if (defaultValue)
        p.defaultValue = QVariant(*defaultValue);
    p.get = [get](const QWidget& w) { return QVariant((static_cast<const W&>(w).*get)()); };
    p.set = [set](QWidget& w, const QVariant& v) { (static_cast<W&>(w).*set)(v.toString()); };
    return p;
}

template<class W, class E>
TPropertyInfo enumeration(const QString& name, const QStringList& idents, E (W::*get)() const,
                          void (W::*set)(E), std::optional<E> defaultValue = std::nullopt)
{
    TPropertyInfo p;
    p.name = name;
    p.kind = TPropertyKind::Enumeration;
    p.identifiers = idents;
    if (defaultValue)
        p.defaultValue = QVariant(qint64(*defaultValue));
    p.get = [get](const QWidget& w) { return QVariant(qint64((static_cast<const W&>(w).*get)())); };
    p.set = [set](QWidget& w, const QVariant& v) { (static_cast<W&>(w).*set)(E(v.toLongLong())); };
    return p;
}

// A published property this build holds without acting on it.
TPropertyInfo kept(const QString& name);

} // namespace tavro::vcl::props

Q_DECLARE_METATYPE(StreamValue)
