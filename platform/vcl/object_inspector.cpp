// TObjectInspector: rows and editors over the class registry. Part of the
// forms-on-Qt layer (platform/vcl).
#include "platform/vcl/object_inspector.h"

#include "platform/vcl/button.h"
#include "platform/vcl/class_registry.h"
#include "platform/vcl/designer.h"
#include "platform/vcl/designer_pictures.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/file_dialogs.h"
#include "platform/vcl/form.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/stream/picture_data.h"
#include "platform/vcl/tcolor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <limits>

namespace {

// Scrolling the inspector with the wheel must not change the value of the
// combo or spin box that happens to pass under the pointer: an editor takes the
// wheel only while it has the focus, otherwise the list scrolls.
class WheelGuard : public QObject
{
public:
    explicit WheelGuard(QAbstractScrollArea* list)
        : QObject(list)
        , m_list(list)
    {}

    void guard(QWidget* editor)
    {
        QList<QWidget*> widgets = editor->findChildren<QWidget*>();
        widgets.prepend(editor);
        for (QWidget* w : widgets) {
            if (w->focusPolicy() == Qt::WheelFocus)
                w->setFocusPolicy(Qt::StrongFocus);
            w->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->hasFocus())
            return false;
        QCoreApplication::sendEvent(m_list->viewport(), event);
        return true;
    }

private:
    QAbstractScrollArea* m_list;
};

WheelGuard* wheelGuardOf(QTreeWidget* tree)
{
    for (QObject* child : tree->children()) {
        if (auto* guard = dynamic_cast<WheelGuard*>(child))
            return guard;
    }
    return new WheelGuard(tree);
}

void setGuardedItemWidget(QTreeWidget* tree, QTreeWidgetItem* item, QWidget* editor)
{
    tree->setItemWidget(item, 1, editor);
    wheelGuardOf(tree)->guard(editor);
}

// The string-list editor: one line per string, OK or Cancel.
class TStringsEditor : public TForm
{
public:
    explicit TStringsEditor(QWidget* parent)
        : TForm(parent)
    {
        setObjectName(QStringLiteral("StringsEditor"));
        setCaption(QObject::tr("String List Editor"));
        resize(360, 260);
        auto* layout = new QVBoxLayout(this);
        Lines = new TMemo(this, QStringLiteral("Lines"));
        Lines->setWordWrap(false);
        layout->addWidget(Lines);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        OKButton = new TButton(this, QStringLiteral("OKButton"));
        OKButton->setCaption(QObject::tr("OK"));
        OKButton->setModalResult(mrOk);
        OKButton->setDefault(true);
        CancelButton = new TButton(this, QStringLiteral("CancelButton"));
        CancelButton->setCaption(QObject::tr("Cancel"));
        CancelButton->setModalResult(mrCancel);
        CancelButton->setCancel(true);
        buttons->addWidget(OKButton);
        buttons->addWidget(CancelButton);
        layout->addLayout(buttons);
    }

    TMemo* Lines;
    TButton* OKButton;
    TButton* CancelButton;
};

bool isPictureProperty(const TPropertyInfo& p)
{
    return p.kind == TPropertyKind::Binary && p.name.endsWith(QLatin1String(".Data"));
}

bool isGlyph(const TPropertyInfo& p)
{
    return p.name.startsWith(QLatin1String("Glyph."), Qt::CaseInsensitive);
}

QIcon swatch(const QColor& c)
{
    QPixmap pm(14, 14);
    pm.fill(c);
    QPainter p(&pm);
    p.setPen(Qt::black);
    p.drawRect(0, 0, 13, 13);
    return QIcon(pm);
}

QString colorText(const TPropertyInfo& p, qint64 value)
{
    const QString ident = p.identifierOf(value);
    if (!ident.isEmpty())
        return ident;
    return QStringLiteral("$%1").arg(quint32(value), 8, 16, QLatin1Char('0')).toUpper();
}

// "JPEG, 120 x 80" for picture data; "(None)" when empty.
QString pictureText(const TPropertyInfo& p, const QByteArray& data)
{
    if (data.isEmpty())
        return QObject::tr("(None)");
    try {
        const QByteArray bytes
            = isGlyph(p) ? decodeGraphicData(data) : decodePictureData(data).fileBytes;
        const QImage image = QImage::fromData(bytes);
        QString kind = pictureClassForFile(bytes);
        if (kind.startsWith(QLatin1Char('T')))
            kind = kind.mid(1);
        if (image.isNull())
            return QObject::tr("(%1 bytes)").arg(bytes.size());
        return QStringLiteral("%1, %2 x %3").arg(kind).arg(image.width()).arg(image.height());
    } catch (const std::exception&) {
        return QObject::tr("(unreadable)");
    }
}

bool isIdentifier(const QString& name)
{
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

} // namespace

TObjectInspector::TObjectInspector(TDreamDesigner* designer, QWidget* parent)
    : QWidget(parent, Qt::Tool)
    , m_designer(designer)
{
    setObjectName(QStringLiteral("ObjectInspector"));
    setWindowTitle(tr("Object Inspector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    m_components = new QComboBox(this);
    m_components->setObjectName(QStringLiteral("ComponentList"));
    layout->addWidget(m_components);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("PropertyList"));
    m_tree->setColumnCount(2);
    m_tree->setHeaderLabels({tr("Property"), tr("Value")});
    m_tree->setRootIsDecorated(true);
    m_tree->setIndentation(12);
    m_tree->setUniformRowHeights(true);
    m_tree->header()->setSectionResizeMode(0, QHeaderView::Interactive);
    m_tree->header()->setStretchLastSection(true);
    m_tree->setColumnWidth(0, 165);
    layout->addWidget(m_tree);
    resize(330, 440);
    setMinimumWidth(330); // room for the names and their values side by side

    connect(m_components, &QComboBox::activated, this, [this](int index) {
        auto* w = m_components->itemData(index).value<QObject*>();
        m_designer->select(qobject_cast<QWidget*>(w));
        refresh();
    });
    connect(m_designer, &TDreamDesigner::selectionChanged, this, &TObjectInspector::refresh);
    connect(m_designer, &TDreamDesigner::changed, this, &TObjectInspector::reload);
    refresh();
}

QList<QWidget*> TObjectInspector::targets() const
{
    const QList<QWidget*> sel = m_designer->Selection();
    if (!sel.isEmpty())
        return sel;
    if (m_inspected)
        return {m_inspected};
    return {};
}

void TObjectInspector::refresh()
{
    const QList<QWidget*> sel = m_designer->Selection();
    m_inspected = sel.isEmpty() ? m_designer->pageSurface() : sel.front();
    m_rows.clear();
    m_groups.clear();
    m_tree->clear();
    fillComponentList();
    if (!m_inspected)
        return;
    const TClassInfo* info = TClassRegistry::instance().classOf(m_inspected);
    addNameRow();
    if (info) {
        const QStringList hidden = m_designer->HiddenProperties();
        for (const TPropertyInfo* p : info->properties()) {
            if (p->kind == TPropertyKind::Kept || p->name.startsWith(QLatin1String("On")))
                continue;
            if (hidden.contains(p->name, Qt::CaseInsensitive)
                || (!p->group().isEmpty() && hidden.contains(p->group(), Qt::CaseInsensitive)))
                continue;
            addPropertyRow(p, p->group().isEmpty() ? nullptr : groupItem(p->group()));
        }
    }
    reload();
}

void TObjectInspector::fillComponentList()
{
    QSignalBlocker block(m_components);
    m_components->clear();
    QWidget* surface = m_designer->pageSurface();
    if (!surface)
        return;
    const auto label = [](QWidget* w) {
        const TClassInfo* info = TClassRegistry::instance().classOf(w);
        const QString cls
            = info ? info->className : QString::fromLatin1(w->metaObject()->className());
        return QStringLiteral("%1: %2").arg(w->objectName(), cls);
    };
    m_components->addItem(label(surface), QVariant::fromValue<QObject*>(nullptr));
    for (QObject* child : surface->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w && m_designer->isSelectable(w))
            m_components->addItem(label(w), QVariant::fromValue<QObject*>(w));
    }
    const int at = m_components->findData(
        QVariant::fromValue<QObject*>(m_inspected == surface ? nullptr : m_inspected.data()));
    m_components->setCurrentIndex(std::max(0, at));
}

QTreeWidgetItem* TObjectInspector::groupItem(const QString& group)
{
    for (const auto& [name, item] : m_groups)
        if (name == group)
            return item;
    auto* item = new QTreeWidgetItem(m_tree, {group});
    m_groups.append({group, item});
    if (group == QLatin1String("Font")) {
        auto* button = new QPushButton(tr("..."), m_tree);
        button->setObjectName(QStringLiteral("Font"));
        button->setToolTip(tr("Choose the font"));
        button->setMaximumWidth(28);
        connect(button, &QPushButton::clicked, this,
                [this] { tavro::vcl::guarded([this] { chooseFont(); }); });
        auto* holder = new QWidget(m_tree);
        auto* h = new QHBoxLayout(holder);
        h->setContentsMargins(0, 0, 0, 0);
        h->addStretch();
        h->addWidget(button);
        setGuardedItemWidget(m_tree, item, holder);
    }
    return item;
}

void TObjectInspector::addNameRow()
{
    Row row;
    row.name = QStringLiteral("Name");
    row.item = new QTreeWidgetItem(m_tree, {row.name});
    auto* edit = new QLineEdit(m_tree);
    edit->setObjectName(QStringLiteral("Name"));
    edit->setEnabled(m_designer->Selection().size() <= 1);
    connect(edit, &QLineEdit::editingFinished, this, [this, edit] {
        if (m_loading || !m_inspected || edit->text() == m_inspected->objectName())
            return;
        if (!rename(edit->text()))
            edit->setText(m_inspected->objectName());
    });
    row.editor = edit;
    row.load = [this, edit] {
        if (m_inspected)
            edit->setText(m_inspected->objectName());
    };
    setGuardedItemWidget(m_tree, row.item, edit);
    m_rows.append(row);
}

void TObjectInspector::addPropertyRow(const TPropertyInfo* info, QTreeWidgetItem* parent)
{
    Row row;
    row.name = info->name;
    row.info = info;
    const QString label = parent ? info->name.mid(info->group().size() + 1) : info->name;
    row.item = parent ? new QTreeWidgetItem(parent, {label}) : new QTreeWidgetItem(m_tree, {label});
    row.item->setToolTip(0, info->name);
    row.editor = makeEditor(row);
    if (row.editor) {
        row.editor->setObjectName(info->name);
        setGuardedItemWidget(m_tree, row.item, row.editor);
    }
    m_rows.append(row);
}

QVariant TObjectInspector::valueOf(const TPropertyInfo* info) const
{
    if (!m_inspected || !info->get)
        return {};
    return info->get(*m_inspected);
}

QWidget* TObjectInspector::makeEditor(Row& row)
{
    const TPropertyInfo* info = row.info;
    switch (info->kind) {
    case TPropertyKind::Integer: {
        auto* spin = new QSpinBox(m_tree);
        spin->setRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        spin->setFrame(false);
        connect(spin, &QSpinBox::editingFinished, this, [this, info, spin] {
            if (!m_loading && valueOf(info).toLongLong() != spin->value())
                apply(info, qint64(spin->value()));
        });
        row.load = [this, info, spin] { spin->setValue(int(valueOf(info).toLongLong())); };
        return spin;
    }
    case TPropertyKind::String: {
        auto* edit = new QLineEdit(m_tree);
        edit->setFrame(false);
        connect(edit, &QLineEdit::editingFinished, this, [this, info, edit] {
            if (!m_loading && valueOf(info).toString() != edit->text())
                apply(info, edit->text());
        });
        row.load = [this, info, edit] { edit->setText(valueOf(info).toString()); };
        return edit;
    }
    case TPropertyKind::Boolean: {
        auto* box = new QCheckBox(m_tree);
        connect(box, &QCheckBox::toggled, this, [this, info](bool on) {
            if (!m_loading)
                apply(info, on);
        });
        row.load = [this, info, box] {
            const bool on = valueOf(info).toBool();
            box->setChecked(on);
            box->setText(on ? QStringLiteral("True") : QStringLiteral("False"));
        };
        return box;
    }
    case TPropertyKind::Enumeration: {
        auto* combo = new QComboBox(m_tree);
        combo->addItems(info->identifiers);
        connect(combo, &QComboBox::activated, this, [this, info](int index) {
            if (!m_loading && valueOf(info).toLongLong() != index)
                apply(info, qint64(index));
        });
        row.load = [this, info, combo] { combo->setCurrentIndex(int(valueOf(info).toLongLong())); };
        return combo;
    }
    case TPropertyKind::Set:
        return makeSetEditor(row);
    case TPropertyKind::Color:
        return makeColorEditor(row);
    case TPropertyKind::StringList:
        return makeStringListEditor(row);
    case TPropertyKind::Binary:
        if (isPictureProperty(*info))
            return makePictureEditor(row);
        row.load = [this, info, item = row.item] {
            item->setText(1, tr("(%1 bytes)").arg(valueOf(info).toByteArray().size()));
        };
        return nullptr;
    case TPropertyKind::Kept:
        break;
    }
    return nullptr;
}

QWidget* TObjectInspector::makeSetEditor(Row& row)
{
    const TPropertyInfo* info = row.info;
    auto* summary = new QLabel(m_tree);
    QList<QCheckBox*> boxes;
    for (int i = 0; i < info->identifiers.size(); ++i) {
        auto* member = new QTreeWidgetItem(row.item, {info->identifiers.at(i)});
        auto* box = new QCheckBox(m_tree);
        box->setObjectName(info->name + QLatin1Char('.') + info->identifiers.at(i));
        setGuardedItemWidget(m_tree, member, box);
        connect(box, &QCheckBox::toggled, this, [this, info, i](bool on) {
            if (m_loading)
                return;
            qint64 bits = valueOf(info).toLongLong();
            bits = on ? bits | (qint64(1) << i) : bits & ~(qint64(1) << i);
            apply(info, bits);
        });
        boxes << box;
    }
    row.load = [this, info, summary, boxes] {
        const qint64 bits = valueOf(info).toLongLong();
        QStringList on;
        for (int i = 0; i < boxes.size(); ++i) {
            boxes[i]->setChecked(bits & (qint64(1) << i));
            if (bits & (qint64(1) << i))
                on << info->identifiers.at(i);
        }
        summary->setText(QLatin1Char('[') + on.join(QLatin1Char(',')) + QLatin1Char(']'));
    };
    return summary;
}

QWidget* TObjectInspector::makeColorEditor(Row& row)
{
    const TPropertyInfo* info = row.info;
    auto* combo = new QComboBox(m_tree);
    const QList<QPair<QString, qint64>>& named
        = info->namedValues.isEmpty() ? tavro::vcl::colorIdentifiers() : info->namedValues;
    row.load = [this, info, combo, named] {
        const qint64 value = valueOf(info).toLongLong();
        combo->clear();
        for (const auto& [ident, v] : named)
            combo->addItem(swatch(tavro::vcl::toQColor(v)), ident, v);
        int at = combo->findData(value);
        if (at < 0) {
            combo->insertItem(0, swatch(tavro::vcl::toQColor(value)), colorText(*info, value),
                              value);
            at = 0;
        }
        combo->addItem(tr("Custom..."));
        combo->setCurrentIndex(at);
    };
    connect(combo, &QComboBox::activated, this, [this, info, combo](int index) {
        if (m_loading)
            return;
        QVariant data = combo->itemData(index);
        if (!data.isValid()) {
            QColor color = tavro::vcl::toQColor(valueOf(info).toLongLong());
            if (!tavro::vcl::fileDialogs().chooseColor(this, color)) {
                reload();
                return;
            }
            data = tavro::vcl::fromQColor(color);
        }
        if (data.toLongLong() != valueOf(info).toLongLong())
            apply(info, data.toLongLong());
        else
            reload();
    });
    return combo;
}

QWidget* TObjectInspector::makeStringListEditor(Row& row)
{
    const TPropertyInfo* info = row.info;
    auto* button = new QPushButton(m_tree);
    button->setFlat(true);
    button->setStyleSheet(QStringLiteral("text-align: left"));
    connect(button, &QPushButton::clicked, this, [this, info] {
        tavro::vcl::guarded([this, info] {
            TStringsEditor editor(this);
            editor.Lines->setPlainText(valueOf(info).toStringList().join(QLatin1Char('\n')));
            if (editor.ShowModal() != mrOk)
                return;
            QStringList lines = editor.Lines->toPlainText().split(QLatin1Char('\n'));
            if (lines.size() == 1 && lines.front().isEmpty())
                lines.clear();
            if (lines != valueOf(info).toStringList())
                apply(info, lines);
        });
    });
    row.load = [this, info, button] {
        const QStringList lines = valueOf(info).toStringList();
        button->setText(lines.isEmpty()
                            ? tr("(TStrings)")
                            : lines.front() + (lines.size() > 1 ? tr(" ...") : QString()));
    };
    return button;
}

QWidget* TObjectInspector::makePictureEditor(Row& row)
{
    const TPropertyInfo* info = row.info;
    auto* holder = new QWidget(m_tree);
    auto* h = new QHBoxLayout(holder);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    auto* text = new QLabel(holder);
    auto* load = new QPushButton(tr("Load..."), holder);
    load->setObjectName(info->name + QStringLiteral(".Load"));
    auto* clear = new QPushButton(tr("Clear"), holder);
    clear->setObjectName(info->name + QStringLiteral(".Clear"));
    h->addWidget(text, 1);
    h->addWidget(load);
    h->addWidget(clear);
    connect(load, &QPushButton::clicked, this, [this, info] {
        tavro::vcl::guarded([this, info] {
            tavro::vcl::FileDialogRequest request;
            request.caption = tr("Load Picture");
            request.filter = tavro::vcl::design::pictureFileFilter();
            QString fileName;
            if (!tavro::vcl::fileDialogs().openFile(this, request, fileName))
                return;
            const auto picture = tavro::vcl::design::readPictureFile(fileName);
            apply(info, isGlyph(*info) ? tavro::vcl::design::graphicData(picture)
                                       : tavro::vcl::design::pictureData(picture));
        });
    });
    connect(clear, &QPushButton::clicked, this, [this, info] {
        if (!valueOf(info).toByteArray().isEmpty())
            apply(info, QByteArray());
    });
    row.load = [this, info, text, clear] {
        const QByteArray data = valueOf(info).toByteArray();
        text->setText(pictureText(*info, data));
        clear->setEnabled(!data.isEmpty());
    };
    return holder;
}

void TObjectInspector::chooseFont()
{
    const TClassInfo* cls = m_inspected ? TClassRegistry::instance().classOf(m_inspected) : nullptr;
    if (!cls)
        return;
    const TPropertyInfo* name = cls->findProperty(QStringLiteral("Font.Name"));
    const TPropertyInfo* size = cls->findProperty(QStringLiteral("Font.Size"));
    const TPropertyInfo* style = cls->findProperty(QStringLiteral("Font.Style"));
    QFont font = m_inspected->font();
    if (name)
        font.setFamily(valueOf(name).toString());
    if (size && valueOf(size).toLongLong() > 0)
        font.setPointSize(int(valueOf(size).toLongLong()));
    if (!tavro::vcl::fileDialogs().chooseFont(this, font))
        return;
    if (name)
        apply(name, font.family());
    if (size && font.pointSize() > 0)
        apply(size, qint64(font.pointSize()));
    if (style) {
        qint64 bits = 0;
        const auto bit = [&](const char* ident, bool on) {
            const qsizetype i = style->identifiers.indexOf(QLatin1String(ident));
            if (on && i >= 0)
                bits |= qint64(1) << i;
        };
        bit("fsBold", font.bold());
        bit("fsItalic", font.italic());
        bit("fsUnderline", font.underline());
        bit("fsStrikeOut", font.strikeOut());
        apply(style, bits);
    }
}

void TObjectInspector::apply(const TPropertyInfo* info, const QVariant& value)
{
    tavro::vcl::guarded([&] {
        for (QWidget* w : targets()) {
            const TClassInfo* cls = TClassRegistry::instance().classOf(w);
            const TPropertyInfo* p = cls ? cls->findProperty(info->name) : nullptr;
            if (p && p->set)
                p->set(*w, value);
        }
    });
    m_designer->notifyModified();
    reload();
}

void TObjectInspector::reload()
{
    if (m_inspected.isNull() && !m_rows.isEmpty()) {
        refresh();
        return;
    }
    m_loading = true;
    for (Row& row : m_rows) {
        if (!row.load)
            continue;
        const QSignalBlocker block(row.editor);
        tavro::vcl::guarded(row.load);
    }
    m_loading = false;
}

QStringList TObjectInspector::shownProperties() const
{
    QStringList names;
    for (const Row& row : m_rows)
        names << row.name;
    return names;
}

QWidget* TObjectInspector::editorFor(const QString& propertyName) const
{
    for (const Row& row : m_rows)
        if (row.name.compare(propertyName, Qt::CaseInsensitive) == 0)
            return row.editor;
    return nullptr;
}

bool TObjectInspector::setValue(const QString& propertyName, const QVariant& value)
{
    for (const Row& row : m_rows) {
        if (row.info && row.name.compare(propertyName, Qt::CaseInsensitive) == 0) {
            apply(row.info, value);
            return true;
        }
    }
    return false;
}

bool TObjectInspector::rename(const QString& name)
{
    if (!m_inspected)
        return false;
    if (!isIdentifier(name)) {
        MessageDlg(tr("'%1' is not a valid component name.").arg(name), mtError, mbOK);
        return false;
    }
    QWidget* form = m_designer->Form();
    for (QObject* o : form->findChildren<QObject*>()) {
        if (o != m_inspected && o->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            MessageDlg(tr("A component named %1 already exists.").arg(name), mtError, mbOK);
            return false;
        }
    }
    m_inspected->setObjectName(name);
    m_designer->notifyModified();
    fillComponentList();
    reload();
    return true;
}
