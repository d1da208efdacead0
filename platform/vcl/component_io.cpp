// Page files into live widgets and back. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/component_io.h"

#include "platform/vcl/align.h"
#include "platform/vcl/class_registry.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/stream/component_stream.h"

#include <QDir>
#include <QFileInfo>
#include <QWidget>

namespace {

QString describe(const StreamRecord& record)
{
    return record.name.isEmpty() ? QStringLiteral("an unnamed %1").arg(record.className)
                                 : QStringLiteral("%1 (%2)").arg(record.name, record.className);
}

[[noreturn]] void refuse(const QString& fileName, const QString& what)
{
    throw EStreamError(QStringLiteral("Cannot read page \"%1\": %2").arg(fileName, what), fileName,
                       -1);
}

bool isShownProperty(const QWidget& w)
{
    return !(w.testAttribute(Qt::WA_WState_ExplicitShowHide) && w.isHidden());
}

// Reparenting hides a widget; this keeps its Visible property.
void attach(QWidget& w, QWidget* parent)
{
    const bool shown = isShownProperty(w);
    w.setParent(parent);
    w.setVisible(shown);
}

class PageBuilder
{
public:
    PageBuilder(QString fileName, QStringList* warnings)
        : m_fileName(std::move(fileName))
        , m_warnings(warnings)
    {}

    // Sets the record's stored properties on the widget of class `info`, in stream
    // order. A Visible of the detached root is only noted: showing a parentless
    // widget would open a window.
    void applyProperties(QWidget& w, const TClassInfo& info, const StreamRecord& record,
                         std::optional<bool>* rootVisible)
    {
        w.setObjectName(record.name);
        QList<StreamProperty> kept = keptProperties(w);
        for (const StreamProperty& sp : record.properties) {
            const TPropertyInfo* p = info.findProperty(sp.name);
            if (!p) {
                warn(QStringLiteral("property %1 of %2 is not known; skipped")
                         .arg(sp.name, describe(record)));
                continue;
            }
            try {
                if (p->kind == TPropertyKind::Kept) {
                    setStreamProperty(kept, sp.name, sp.value);
                    continue;
                }
                const QVariant value = p->fromStream(sp.value);
                if (rootVisible && p->name == QLatin1String("Visible"))
                    *rootVisible = value.toBool();
                else
                    p->set(w, value);
            } catch (const EPropertyError& e) {
                refuse(m_fileName, QStringLiteral("%1 (property %2 of %3)")
                                       .arg(e.Message(), sp.name, describe(record)));
            }
        }
        setKeptProperties(w, kept);
        // The stored size wins over one the control chose itself (an AutoSize label
        // fitting its caption), so a page reads back as it was laid out.
        for (const char* bound : {"Width", "Height"}) {
            const StreamProperty* sp = record.findProperty(QLatin1String(bound));
            const TPropertyInfo* p = info.findProperty(QLatin1String(bound));
            if (sp && p && p->kind == TPropertyKind::Integer)
                p->set(w, p->fromStream(sp->value));
        }
    }

    // The widget of a known record, or nullptr (with a warning) for an unknown class.
    std::unique_ptr<QWidget> build(const StreamRecord& record, QWidget* parent,
                                   std::optional<bool>* rootVisible)
    {
        const TClassInfo* info = TClassRegistry::instance().findClass(record.className);
        if (!info) {
            warn(QStringLiteral("class %1 of %2 is not known; it was skipped with its %3 "
                                "child records")
                     .arg(record.className, describe(record))
                     .arg(record.children.size()));
            return nullptr;
        }
        std::unique_ptr<QWidget> w(info->create(parent));
        applyProperties(*w, *info, record, rootVisible);
        buildChildren(*w, *info, record);
        return w;
    }

    void buildChildren(QWidget& w, const TClassInfo& info, const StreamRecord& record)
    {
        if (!info.acceptsControls) {
            if (!record.children.isEmpty())
                warn(QStringLiteral("%1 holds no controls; its %2 child records were skipped")
                         .arg(describe(record))
                         .arg(record.children.size()));
            return;
        }
        for (const StreamRecord& child : record.children) {
            // The parent owns the child from here; release() hands it over.
            std::unique_ptr<QWidget> built = build(child, &w, nullptr);
            (void)built.release();
        }
    }

    const QString& fileName() const { return m_fileName; }

private:
    void warn(const QString& what)
    {
        if (m_warnings)
            m_warnings->append(QStringLiteral("Page \"%1\": %2").arg(m_fileName, what));
    }

    QString m_fileName;
    QStringList* m_warnings;
};

std::unique_ptr<QWidget> buildRoot(const StreamRecord& record, const QString& fileName,
                                   QStringList* warnings, std::optional<bool>* rootVisible)
{
    if (!TClassRegistry::instance().findClass(record.className))
        refuse(fileName,
               QStringLiteral("its component class %1 is not known").arg(record.className));
    PageBuilder builder(fileName, warnings);
    return builder.build(record, nullptr, rootVisible);
}

StreamRecord readPageRecord(const QString& path, QString* fileName)
{
    *fileName = resolvePagePath(path);
    StreamRecord record = readComponentFile(*fileName);
    const TClassInfo* info = TClassRegistry::instance().findClass(record.className);
    if (!info || !info->inheritsFrom(QStringLiteral("TPanel")))
        refuse(*fileName, QStringLiteral("it holds %1, not a panel").arg(describe(record)));
    return record;
}

} // namespace

std::unique_ptr<QWidget> createComponent(const StreamRecord& record, const QString& fileName,
                                         QStringList* warnings)
{
    std::optional<bool> rootVisible;
    std::unique_ptr<QWidget> root = buildRoot(record, fileName, warnings, &rootVisible);
    if (rootVisible && !*rootVisible)
        root->setVisible(false); // hiding a parentless widget opens nothing
    return root;
}

TPageRead readPageAsChild(const QString& path, QWidget* parent)
{
    Q_ASSERT(parent);
    QString fileName;
    const StreamRecord record = readPageRecord(path, &fileName);
    TPageRead result;
    std::optional<bool> rootVisible;
    std::unique_ptr<QWidget> root = buildRoot(record, fileName, &result.warnings, &rootVisible);
    auto* panel = static_cast<TPanel*>(root.release());
    panel->setParent(parent);
    panel->setVisible(rootVisible.value_or(true));
    tavro::vcl::realign(parent);
    result.panel = panel;
    return result;
}

QStringList readPageInto(const QString& path, TPanel* panel)
{
    Q_ASSERT(panel);
    QString fileName;
    const StreamRecord record = readPageRecord(path, &fileName);
    QStringList warnings;
    std::optional<bool> rootVisible;
    // Built whole on a stand-in first, so a refused page leaves `panel` untouched.
    std::unique_ptr<QWidget> standIn = buildRoot(record, fileName, &warnings, &rootVisible);

    for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        delete child;
    PageBuilder builder(fileName, nullptr);
    builder.applyProperties(*panel, *TClassRegistry::instance().findClass(record.className), record,
                            &rootVisible);
    if (rootVisible)
        panel->setVisible(*rootVisible);
    for (QWidget* child : standIn->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        attach(*child, panel);
    tavro::vcl::realign(panel);
    if (panel->parentWidget())
        tavro::vcl::realign(panel->parentWidget());
    return warnings;
}

StreamRecord componentRecord(const QWidget& control)
{
    const TClassInfo* info = TClassRegistry::instance().classOf(&control);
    if (!info)
        throw EStreamError(QStringLiteral("Cannot write %1 (%2): its class is not registered")
                               .arg(control.objectName(), control.metaObject()->className()),
                           QString(), -1);
    StreamRecord record;
    record.className = info->className;
    record.name = control.objectName();
    const QList<StreamProperty> kept = keptProperties(control);
    for (const TPropertyInfo* p : info->properties()) {
        if (p->kind == TPropertyKind::Kept) {
            for (const StreamProperty& sp : kept)
                if (p->matches(sp.name))
                    record.properties.append(sp);
            continue;
        }
        if (!p->isStored(control))
            continue;
        try {
            record.properties.append({p->name, p->toStream(p->get(control))});
        } catch (const EPropertyError& e) {
            throw EStreamError(QStringLiteral("Cannot write %1: %2").arg(record.name, e.Message()),
                               QString(), -1);
        }
    }
    if (info->acceptsControls) {
        for (const QWidget* child : control.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // Helpers of the designer (grab handles) are no components.
            if (TClassRegistry::instance().classOf(child))
                record.children.append(componentRecord(*child));
        }
    }
    return record;
}

void writePage(const QString& path, const QWidget& control)
{
    StreamRecord record;
    try {
        record = componentRecord(control);
    } catch (const EStreamError& e) {
        throw EStreamError(QStringLiteral("Cannot write page \"%1\": %2").arg(path, e.Message()),
                           path, -1);
    }
    writeComponentFile(path, record);
}

QString findFileIgnoringCase(const QString& dir, const QString& name)
{
    const QDir folder(dir.isEmpty() ? QStringLiteral(".") : dir);
    if (name.isEmpty())
        return {};
    if (QFileInfo(folder.filePath(name)).isFile())
        return folder.filePath(name);
    QStringList entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return folder.filePath(entry);
    return {};
}

QString resolvePagePath(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists() || path.isEmpty())
        return path;
    const QString found = findFileIgnoringCase(info.path(), info.fileName());
    if (found.isEmpty())
        return path;
    // Keep the form the caller used for the folder ("x.tpp", not "./x.tpp").
    return path.contains(u'/') ? found : QFileInfo(found).fileName();
}
