// The class registry and the typed conversion of published property values to and
// from the component stream. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/class_registry.h"

#include "platform/vcl/tcolor.h"

#include <QMetaObject>
#include <QObject>
#include <QWidget>

Q_DECLARE_METATYPE(QList<StreamProperty>)

namespace {

constexpr char kKeptProperty[] = "tavroKeptProperties";

const QList<QPair<QString, qint64>>& namedValuesOf(const TPropertyInfo& p)
{
    if (p.kind == TPropertyKind::Color && p.namedValues.isEmpty())
        return tavro::vcl::colorIdentifiers();
    return p.namedValues;
}

[[noreturn]] void badValue(const TPropertyInfo& p, const StreamValue& value)
{
    QString shown;
    if (value.tag() == ValueTag::Ident)
        shown = QStringLiteral(" %1").arg(value.toIdent());
    throw EPropertyError(QStringLiteral("Invalid property value: %1%2 does not fit %3")
                             .arg(valueTagName(value.tag()), shown, p.name));
}

bool isEmptyValue(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString().isEmpty();
    case QMetaType::QStringList:
        return v.toStringList().isEmpty();
    case QMetaType::QByteArray:
        return v.toByteArray().isEmpty();
    default:
        return !v.isValid();
    }
}

} // namespace

QString TPropertyInfo::group() const
{
    const qsizetype dot = name.indexOf('.');
    return dot < 0 ? QString() : name.left(dot);
}

bool TPropertyInfo::matches(const QString& streamName) const
{
    if (isKeptGroup()) {
        const QString prefix = name.chopped(1); // "Offsets."
        return streamName.size() > prefix.size()
               && streamName.startsWith(prefix, Qt::CaseInsensitive);
    }
    return streamName.compare(name, Qt::CaseInsensitive) == 0;
}

bool TPropertyInfo::isStored(const QWidget& widget) const
{
    if (readOnlyInStream || (stored && !stored(widget)))
        return false;
    if (kind == TPropertyKind::Kept) {
        const QList<StreamProperty> held = keptProperties(widget);
        return std::any_of(held.begin(), held.end(),
                           [this](const StreamProperty& sp) { return matches(sp.name); });
    }
    const QVariant value = get(widget);
    if (defaultValue)
        return value != *defaultValue;
    switch (kind) {
    case TPropertyKind::String:
    case TPropertyKind::StringList:
    case TPropertyKind::Binary:
        return !isEmptyValue(value);
    default:
        return true;
    }
}

QString TPropertyInfo::identifierOf(qint64 value) const
{
    if (kind == TPropertyKind::Enumeration)
        return value >= 0 && value < identifiers.size() ? identifiers.at(value) : QString();
    for (const auto& [ident, v] : namedValuesOf(*this))
        if (v == value)
            return ident;
    return {};
}

StreamValue TPropertyInfo::toStream(const QVariant& value) const
{
    switch (kind) {
    case TPropertyKind::Integer:
    case TPropertyKind::Color: {
        const qint64 v = value.toLongLong();
        const QString ident = identifierOf(v);
        return ident.isEmpty() ? StreamValue::integer(v) : StreamValue::ident(ident);
    }
    case TPropertyKind::Enumeration: {
        const QString ident = identifierOf(value.toLongLong());
        if (ident.isEmpty())
            throw EPropertyError(QStringLiteral("Property %1 holds no identifier for %2")
                                     .arg(name)
                                     .arg(value.toLongLong()));
        return StreamValue::ident(ident);
    }
    case TPropertyKind::Set: {
        QStringList members;
        const qint64 bits = value.toLongLong();
        for (int i = 0; i < identifiers.size(); ++i)
            if (bits & (qint64(1) << i))
                members << identifiers.at(i);
        return StreamValue::set(members);
    }
    case TPropertyKind::Boolean:
        return StreamValue::boolean(value.toBool());
    case TPropertyKind::String:
        return StreamValue::string(value.toString());
    case TPropertyKind::StringList:
        return StreamValue::stringList(value.toStringList());
    case TPropertyKind::Binary:
        return StreamValue::binary(value.toByteArray());
    case TPropertyKind::Kept:
        return value.value<StreamValue>();
    }
    return {};
}

QVariant TPropertyInfo::fromStream(const StreamValue& value) const
{
    bool ok = false;
    switch (kind) {
    case TPropertyKind::Integer:
    case TPropertyKind::Color: {
        if (value.isInteger())
            return QVariant(value.toInt());
        if (value.tag() == ValueTag::Ident) {
            const QString ident = value.toIdent();
            for (const auto& [name, v] : namedValuesOf(*this))
                if (name.compare(ident, Qt::CaseInsensitive) == 0)
                    return QVariant(v);
        }
        break;
    }
    case TPropertyKind::Enumeration: {
        const QString ident = value.toIdent(&ok);
        if (ok)
            for (int i = 0; i < identifiers.size(); ++i)
                if (identifiers.at(i).compare(ident, Qt::CaseInsensitive) == 0)
                    return QVariant(qint64(i));
        break;
    }
    case TPropertyKind::Set: {
        const QStringList members = value.toSet(&ok);
        if (!ok)
            break;
        qint64 bits = 0;
        for (const QString& m : members) {
            qsizetype i = identifiers.size() - 1;
            while (i >= 0 && identifiers.at(i).compare(m, Qt::CaseInsensitive) != 0)
                --i;
            if (i < 0)
                throw EPropertyError(
                    QStringLiteral("Invalid property value: set member %1 does not fit %2")
                        .arg(m, name));
            bits |= qint64(1) << i;
        }
        return QVariant(bits);
    }
    case TPropertyKind::Boolean: {
        const bool b = value.toBool(&ok);
        if (ok)
            return QVariant(b);
        break;
    }
    case TPropertyKind::String: {
        const QString s = value.toString(&ok);
        if (ok)
            return QVariant(s);
        break;
    }
    case TPropertyKind::StringList: {
        const QStringList lines = value.toStringList(&ok);
        if (ok)
            return QVariant(lines);
        break;
    }
    case TPropertyKind::Binary: {
        const QByteArray bytes = value.toBinary(&ok);
        if (ok)
            return QVariant(bytes);
        break;
    }
    case TPropertyKind::Kept:
        return QVariant::fromValue(value);
    }
    badValue(*this, value);
}

QList<const TPropertyInfo*> TClassInfo::properties() const
{
    QList<const TPropertyInfo*> all = base ? base->properties() : QList<const TPropertyInfo*>();
    for (const TPropertyInfo& p : ownProperties)
        all << &p;
    return all;
}

const TPropertyInfo* TClassInfo::findProperty(const QString& streamName) const
{
    // Own properties first: a class may publish a base's property again.
    for (const TPropertyInfo& p : ownProperties)
        if (!p.isKeptGroup() && p.matches(streamName))
            return &p;
    for (const TPropertyInfo& p : ownProperties)
        if (p.isKeptGroup() && p.matches(streamName))
            return &p;
    return base ? base->findProperty(streamName) : nullptr;
}

bool TClassInfo::inheritsFrom(const QString& name) const
{
    for (const TClassInfo* c = this; c; c = c->base)
        if (c->className.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool TClassInfo::isInstance(const QObject* object) const
{
    if (!object || !metaObject)
        return false;
    for (const QMetaObject* m = object->metaObject(); m; m = m->superClass())
        if (m == metaObject)
            return true;
    return false;
}

QVariant getPublishedProperty(const QWidget& widget, const QString& name)
{
    const TClassInfo* info = TClassRegistry::instance().classOf(&widget);
    const TPropertyInfo* p = info ? info->findProperty(name) : nullptr;
    if (!p || p->isKeptGroup())
        throw EPropertyError(
            QStringLiteral("%1 has no property %2")
                .arg(info ? info->className : QString(widget.metaObject()->className()), name));
    return p->get(widget);
}

void setPublishedProperty(QWidget& widget, const QString& name, const QVariant& value)
{
    const TClassInfo* info = TClassRegistry::instance().classOf(&widget);
    const TPropertyInfo* p = info ? info->findProperty(name) : nullptr;
    if (!p || p->isKeptGroup())
        throw EPropertyError(
            QStringLiteral("%1 has no property %2")
                .arg(info ? info->className : QString(widget.metaObject()->className()), name));
    p->set(widget, value);
}

TClassRegistry& TClassRegistry::instance()
{
    static TClassRegistry registry;
    return registry;
}

TClassRegistry::TClassRegistry()
{
    resetForTests();
}

void TClassRegistry::resetForTests()
{
    m_entries = {{QStringLiteral("Standard"), &panelClassInfo()},
                 {QStringLiteral("Standard"), &memoClassInfo()}};
}

void TClassRegistry::registerClass(const QString& palettePage, const TClassInfo& info)
{
    for (const Entry& e : m_entries)
        if (e.info == &info)
            return;
    Q_ASSERT(!findClass(info.className));
    m_entries.append({palettePage, &info});
}

const TClassInfo* TClassRegistry::findClass(const QString& className) const
{
    for (const Entry& e : m_entries)
        if (e.info->className.compare(className, Qt::CaseInsensitive) == 0)
            return e.info;
    return nullptr;
}

const TClassInfo* TClassRegistry::classOf(const QObject* object) const
{
    if (!object)
        return nullptr;
    for (const QMetaObject* m = object->metaObject(); m; m = m->superClass())
        for (const Entry& e : m_entries)
            if (e.info->metaObject == m)
                return e.info;
    return nullptr;
}

QList<const TClassInfo*> TClassRegistry::paletteClasses(const QString& palettePage) const
{
    QList<const TClassInfo*> classes;
    for (const Entry& e : m_entries)
        if (e.page == palettePage)
            classes << e.info;
    return classes;
}

QStringList TClassRegistry::palettePages() const
{
    QStringList pages;
    for (const Entry& e : m_entries)
        if (!pages.contains(e.page))
            pages << e.page;
    return pages;
}

void RegisterComponents(const QString& palettePage,
                        std::initializer_list<const TClassInfo*> classes)
{
    for (const TClassInfo* info : classes)
        TClassRegistry::instance().registerClass(palettePage, *info);
}

QList<StreamProperty> keptProperties(const QWidget& widget)
{
    return widget.property(kKeptProperty).value<QList<StreamProperty>>();
}

void setKeptProperties(QWidget& widget, const QList<StreamProperty>& properties)
{
    widget.setProperty(kKeptProperty, QVariant::fromValue(properties));
}

namespace tavro::vcl::props {

TPropertyInfo kept(const QString& name)
{
    TPropertyInfo p;
    p.name = name;
    p.kind = TPropertyKind::Kept;
    if (name.endsWith(".*"))
        return p;
    p.get = [name](const QWidget& w) {
        const QList<StreamProperty> held = keptProperties(w);
        const StreamProperty* sp = findStreamProperty(held, name);
        return sp ? QVariant::fromValue(sp->value) : QVariant();
    };
    p.set = [name](QWidget& w, const QVariant& v) {
        QList<StreamProperty> held = keptProperties(w);
        if (v.isValid())
            setStreamProperty(held, name, v.value<StreamValue>());
        else
            removeStreamProperty(held, name);
        setKeptProperties(w, held);
    };
    return p;
}

} // namespace tavro::vcl::props
