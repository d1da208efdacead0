// TwwDataInspector: rows of a caption and an edit, each edit bound to one field
// of the inspector's data source; a row's caption is either a fixed text or the
// value of a field (the customer form's information questions label their
// answers). Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/vcl/control.h"

#include <QList>
#include <QWidget>

class QGridLayout;
class TDBEdit;
class TDBText;
class TDataSource;
class TLabel;

class TwwDataInspector : public TControl<QWidget>
{
    Q_OBJECT

public:
    explicit TwwDataInspector(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source);

    // A row captioned `caption` whose edit `editName` is bound to `dataField`.
    TDBEdit* addRow(const QString& editName, const QString& caption, const QString& dataField);
    // A row captioned by the value of `captionField` of the same source.
    TDBEdit* addFieldCaptionRow(const QString& editName, const QString& captionField,
                                const QString& dataField);
    int RowCount() const { return int(m_rows.size()); }
    TDBEdit* editor(int row) const;
    // The caption row `row` shows now.
    QString caption(int row) const;

private:
    struct Row
    {
        TLabel* label = nullptr;
        TDBText* fieldLabel = nullptr;
        TDBEdit* edit = nullptr;
    };
    TDBEdit* addEditRow(const QString& editName, const QString& dataField, Row row);

    TDataSource* m_source = nullptr;
    QGridLayout* m_layout;
    QList<Row> m_rows;
};
