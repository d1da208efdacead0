// The data-bound pick list.
#include "platform/vcl/db_lookup_combo.h"

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/db/tfield.h"
#include "platform/vcl/data_link.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/guard.h"

#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTreeView>

namespace {

// A pick list holds a store's classes, types, salespersons or terms: a few
// dozen rows. Past this the list is cut rather than read whole.
constexpr int maxListRows = 2000;

} // namespace

// Joins an editable combo box to one field through a data link and fills its drop-down from a list
// table on demand. The link calls showField when the data changes and writeKey to store the box's
// text; picking and typing both mark the link modified before the update. Changes to the list's
// definition only clear m_listRead, and refreshList does the reading. While m_showing is set, the
// box is being changed by this code, and the signal handlers ignore it.
TDBLookupComboBox::TDBLookupComboBox(QWidget* parent, const QString& name)
    : TControl<QComboBox>(parent)
    , m_link(new TDataLink(this))
    , m_items(new QStandardItemModel(this))
    , m_reader(std::make_unique<TtbTable>())
{
    setObjectName(name);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    auto* view = new QTreeView(this);
    view->setRootIsDecorated(false);
    view->setItemsExpandable(false);
    view->setAllColumnsShowFocus(true);
    view->header()->setStretchLastSection(true);
    setModel(m_items);
    setView(view);
    m_link->OnDataChange = [this] { showField(); };
    connect(this, &QComboBox::activated, this, [this](int index) {
        if (m_showing)
            return;
        // Model column 0 holds the key, so the pick is read from there whichever columns the
        // drop-down shows beside it.
        const QString key = m_items->item(index, 0) ? m_items->item(index, 0)->text() : QString();
        tavro::vcl::guarded([&] { chooseKey(key); });
    });
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        if (!m_showing)
            tavro::vcl::guarded([this] {
                // A keystroke only starts the edit and marks the link modified; the text reaches
                // the field later, through OnUpdateData.
                if (m_link->CanModify()) {
                    m_link->Edit();
                    m_link->setModified(true);
                }
            });
    });
    m_link->OnUpdateData = [this] { writeKey(lineEdit()->text()); };
}

TDBLookupComboBox::~TDBLookupComboBox() = default;

TDataSource* TDBLookupComboBox::DataSource() const
{
    return m_link->DataSource();
}

void TDBLookupComboBox::setDataSource(TDataSource* source)
{
    m_link->setDataSource(source);
}

QString TDBLookupComboBox::DataField() const
{
    return m_link->DataField();
}

void TDBLookupComboBox::setDataField(const QString& field)
{
    m_link->setDataField(field);
}

void TDBLookupComboBox::setListSource(TDataSource* source)
{
    m_listSource = source;
    m_listRead = false;
}

void TDBLookupComboBox::setLookupField(const QString& field)
{
    m_lookupField = field;
    m_listRead = false;
}

void TDBLookupComboBox::addListColumn(const QString& fieldName, const QString& caption)
{
    m_listColumns.append({fieldName, caption, 0});
    m_listRead = false;
}

void TDBLookupComboBox::refreshList()
{
    // Clearing and refilling the model can change the combo's current row and text, so the flag
    // stays set meanwhile and showField restores the display at the end.
    m_showing = true;
    m_items->clear();
    QStringList headers;
    // The key comes first even when it is not a list column. A list column naming the same field,
    // in any letter case, only supplies the caption: lookup field CODE with columns Name and code
    // (captioned "Code") gives the fields CODE, Name under the headers "Code", "Name".
    QStringList fields{m_lookupField};
    headers << m_lookupField;
    for (const TGridColumn& column : std::as_const(m_listColumns)) {
        if (column.FieldName.compare(m_lookupField, Qt::CaseInsensitive) == 0) {
            headers[0] = column.Caption.isEmpty() ? column.FieldName : column.Caption;
            continue;
        }
        fields << column.FieldName;
        headers << (column.Caption.isEmpty() ? column.FieldName : column.Caption);
    }
    m_items->setHorizontalHeaderLabels(headers);
    TtbTable* list = m_listSource ? m_listSource->DataSet() : nullptr;
    if (list && list->Active() && !m_lookupField.isEmpty()) {
        // Read through a second view: the list's own table does not move.
        m_reader->CloneCursor(*list);
        int rows = 0;
        for (m_reader->First(); !m_reader->Eof() && rows < maxListRows; m_reader->Next(), ++rows) {
            QList<QStandardItem*> row;
            for (const QString& name : std::as_const(fields)) {
                const TField* field = m_reader->FindField(name);
                // A field the table lacks still gets an empty cell, so the cells stay in step with
                // the headers.
                row << new QStandardItem(field ? TDBText::displayText(*field) : QString());
            }
            m_items->appendRow(row);
        }
    }
    m_showing = false;
    m_listRead = true;
    showField();
}

QStringList TDBLookupComboBox::listKeys()
{
    if (!m_listRead)
        refreshList();
    QStringList keys;
    for (int row = 0; row < m_items->rowCount(); ++row)
        keys << m_items->item(row, 0)->text();
    return keys;
}

void TDBLookupComboBox::chooseKey(const QString& key)
{
    if (!m_link->CanModify()) {
        // The operator's pick has already changed the box, so the field's value is put back.
        showField();
        return;
    }
    m_link->Edit();
    m_link->setModified(true);
    m_showing = true;
    // The text goes in after Edit(), so a redisplay during that call cannot replace it, and before
    // UpdateRecord(), because OnUpdateData takes the key from the line edit.
    lineEdit()->setText(key);
    m_showing = false;
    m_link->UpdateRecord();
    showField();
}

void TDBLookupComboBox::typeKey(const QString& key)
{
    if (!m_link->CanModify())
        return;
    m_link->Edit();
    m_link->setModified(true);
    m_showing = true;
    lineEdit()->setText(key);
    m_showing = false;
    m_link->UpdateRecord();
    showField();
}

void TDBLookupComboBox::writeKey(const QString& key)
{
    TField* field = m_link->field();
    if (!field || !m_link->CanModify())
        return;
    if (!m_link->Editing())
        m_link->Edit();
    // Blanks around the key are dropped here, so picked and typed keys are stored alike.
    field->setAsString(key.trimmed());
}

void TDBLookupComboBox::showField()
{
    const TField* field = m_link->field();
    TtbTable* table = m_link->table();
    // The field is tested before the table is used. A table without rows still counts as having
    // one while a record is being inserted, so the new record's value shows.
    const bool hasRow = field && (!table->IsEmpty() || table->State() == dsInsert);
    m_showing = true;
    // Dropping the current row empties the line edit, so this must come before the text is set.
    setCurrentIndex(-1);
    lineEdit()->setText(hasRow ? TDBText::displayText(*field) : QString());
    m_showing = false;
    setEnabled(field && m_link->CanModify());
}

void TDBLookupComboBox::showPopup()
{
    tavro::vcl::guarded([this] { refreshList(); });
    QComboBox::showPopup();
}

void TDBLookupComboBox::focusOutEvent(QFocusEvent* event)
{
    TControl<QComboBox>::focusOutEvent(event);
    // Opening a popup also takes the focus, but the operator has not left the field then, so what
    // was typed stays pending.
    if (event->reason() != Qt::PopupFocusReason)
        tavro::vcl::guarded([this] {
            m_link->UpdateRecord();
            showField();
        });
}
