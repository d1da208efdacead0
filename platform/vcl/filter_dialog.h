// TwwFilterDialog: the filter dialog of the customer form: a value for any of its
// table's fields (listed in field order) limits the table to the rows whose field
// starts with that text (numbers and dates: equals it). The values typed become a
// filter text through the table layer's quoting, never pasted into it. Part of
// the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/db/tdatasource.h"
#include "platform/vcl/form.h"

#include <QMap>
#include <QPointer>

class QTableWidget;
class TButton;
class TLabel;

class TwwFilterDialog : public TForm
{
    Q_OBJECT

public:
    explicit TwwFilterDialog(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source) { m_source = source; }

    // Shows the dialog; on OK filters the table by the values given (none: the
    // filter is removed). True when it closed with OK.
    bool Execute();

    // The value typed for a field (any case); empty when none.
    QString value(const QString& field) const;
    void setValue(const QString& field, const QString& value);
    // The filter text the values stand for; raises EConvertError naming the
    // field when a value cannot be one of its field.
    QString filterText() const;

    QTableWidget* fieldList() const { return m_list; }
    TButton* bOk;
    TButton* bCancel;
    TButton* bClear;

protected:
    bool CanCloseForm() override;

private:
    void fillList();
    void applyFilter();

    QPointer<TDataSource> m_source;
    QTableWidget* m_list;
    TLabel* m_hint;
    QMap<QString, QString> m_values; // by upper-case field name, kept between showings
};
