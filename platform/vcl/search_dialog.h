// TwwSearchDialog: the search dialog of the customer form: the operator picks a
// field to search by (the fields the table has an index on), types, and the
// table moves to the first row whose field starts with the text; OK keeps that
// row, Cancel goes back to the row before. The table's own order is restored
// afterwards. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/db/tdatasource.h"
#include "platform/vcl/form.h"

#include <QPointer>

class TButton;
class TComboBox;
class TDBGrid;
class TLabel;
class TwwIncrementalSearch;

class TwwSearchDialog : public TForm
{
    Q_OBJECT

public:
    explicit TwwSearchDialog(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source) { m_source = source; }

    // Shows the dialog; true when it closed with OK (the table on the row found).
    bool Execute();

    // The fields offered: the leading field of each of the table's indexes.
    QStringList searchFields() const;
    // Searches by that field from now on, as choosing it does.
    void selectField(const QString& field);

    TLabel* lSearchBy;
    TComboBox* cbField;
    TLabel* lSearch;
    TwwIncrementalSearch* eSearch;
    TDBGrid* grid;
    TButton* bOk;
    TButton* bCancel;

private:
    QPointer<TDataSource> m_source;
};
