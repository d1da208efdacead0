// The data inspector.
#include "platform/vcl/db_inspector.h"

#include "platform/vcl/db_edit.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/label.h"

#include <QGridLayout>

// Lays out rows on a two-column grid, captions in column 0 and edits in column 1, with the spare
// width going to the edits. Both public add methods make one kind of caption and hand the row to
// addEditRow, which makes the edit, binds it and records the row. The recorded rows let a later
// change of data source reach every edit and field caption, so rows may be added before or after
// the source is set.
TwwDataInspector::TwwDataInspector(QWidget* parent, const QString& name)
    : TControl<QWidget>(parent)
    , m_layout(new QGridLayout(this))
{
    setObjectName(name);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setHorizontalSpacing(8);
    m_layout->setColumnStretch(1, 1);
}

void TwwDataInspector::setDataSource(TDataSource* source)
{
    m_source = source;
    for (const Row& row : std::as_const(m_rows)) {
        if (row.fieldLabel)
            row.fieldLabel->setDataSource(source);
        row.edit->setDataSource(source);
    }
}

TDBEdit* TwwDataInspector::addRow(const QString& editName, const QString& caption,
                                  const QString& dataField)
{
    Row row;
    row.label = new TLabel(this, editName + QStringLiteral("Caption"), caption);
    return addEditRow(editName, dataField, row);
}

TDBEdit* TwwDataInspector::addFieldCaptionRow(const QString& editName, const QString& captionField,
                                              const QString& dataField)
{
    Row row;
    row.fieldLabel = new TDBText(this, editName + QStringLiteral("Caption"));
    row.fieldLabel->setDataSource(m_source);
    row.fieldLabel->setDataField(captionField);
    return addEditRow(editName, dataField, row);
}

TDBEdit* TwwDataInspector::addEditRow(const QString& editName, const QString& dataField, Row row)
{
    row.edit = new TDBEdit(this, editName);
    row.edit->setDataSource(m_source);
    row.edit->setDataField(dataField);
    const int index = int(m_rows.size());
    // One of the two caption pointers is set; the cast gives both branches of the conditional a
    // common type.
    m_layout->addWidget(row.label ? static_cast<QWidget*>(row.label) : row.fieldLabel, index, 0);
    m_layout->addWidget(row.edit, index, 1);
    m_layout->setRowStretch(index, 0);
    // The empty grid row below the last one takes the spare height, which keeps the rows packed at
    // the top. The next row added sets its own stretch back to 0 and moves the spare height down
    // by one.
    m_layout->setRowStretch(index + 1, 1);
    m_rows.append(row);
    return row.edit;
}

TDBEdit* TwwDataInspector::editor(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row].edit : nullptr;
}

QString TwwDataInspector::caption(int row) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].label ? m_rows[row].label->Caption() : m_rows[row].fieldLabel->Caption();
}
