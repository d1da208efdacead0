// TLookupDialog: what the terminal's search dialogs share: a "Search:" box that
// moves the table as the operator types, a "..." button for the keypad, a
// read-only grid of whole rows, an optional "Sort By:" index selector and the OK
// and Cancel buttons; plus locating a typed value on the table's current order.
// Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

#include <QString>
#include <QVariant>

class TButton;
class TDBGrid;
class TDataSource;
class TLabel;
class TtbTable;
class TwwIncrementalSearch;
class TwwKeyCombo;

class TLookupDialog : public TForm
{
    Q_OBJECT

public:
    struct Names
    {
        QString form;    // object name of the form ("wItemLookup")
        QString caption; // "Item Lookup"
        bool sortBy = false;
        QString okName = QStringLiteral("dxButton1");
        QString okCaption = QStringLiteral("OK");
        QString cancelName = QStringLiteral("dxButton2");
        QString cancelCaption = QStringLiteral("Cancel");
    };
    explicit TLookupDialog(const Names& names, QWidget* parent = nullptr);

    TLabel* Label1;                             // "Search:"
    TwwIncrementalSearch* wwIncrementalSearch1; // the search box
    TButton* cxButton1;                         // "..."
    TLabel* Label2 = nullptr;                   // "Sort By:"
    TwwKeyCombo* wwKeyCombo1 = nullptr;
    TDBGrid* cxGrid1;
    TButton* OkButton;
    TButton* CancelButton;

    // Binds the grid, the search box and the selector (nullptr unbinds them).
    void bindSource(TDataSource* source);
    TDataSource* boundSource() const;
    // Empties the search box and makes it the active control.
    void prepareSearch();
    // The table the dialog browses; nullptr while unbound or closed.
    TtbTable* table() const;

    // The current row's sort field (the leading field of the current index) as
    // it is shown; empty when null or when there is no row.
    QString currentSortText() const;
    bool currentSortIsNull() const;
    // Locates the search box's text on the table's current order: the first row
    // whose sort field equals it. False (the row kept) when there is none or the
    // text is no value of that field.
    bool locateSearchText();
    // Asks the keypad for the search text, puts it into the box and searches.
    void askSearchText(const QString& caption);

    // Puts `table` on the first row whose `field` equals `value`, keeping its
    // order (through a second view when the order is another field's). False
    // leaves the row where it was.
    static bool locateKeepingOrder(TtbTable& table, const QString& field, const QVariant& value);

protected:
    // Places extra buttons at the bottom left, in the order added.
    void addBottomButton(TButton* button);

private:
    int m_leftButtons = 0;
};
