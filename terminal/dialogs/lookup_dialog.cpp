// The search dialogs' common part. Terminal layer (dialogs).
#include "terminal/dialogs/lookup_dialog.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/db/tfield.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/button.h"
#include "platform/vcl/db_grid.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/incremental_search.h"
#include "platform/vcl/key_combo.h"
#include "platform/vcl/label.h"
#include "terminal/sale_services.h"

namespace {

// Builds the frame that the lookup dialogs share: a search box, an optional sort chooser, a grid
// and the two closing buttons. A derived dialog adds its columns and calls bindSource, after which
// search box, grid and chooser work on the same data source and so on the same current row. The
// helpers below reach the data through table(), which gives null unless an open table is bound.
constexpr int formWidth = 860;
constexpr int formHeight = 580;
constexpr int buttonWidth = 150;
constexpr int buttonHeight = 56;
// 580 - 56 - 12 puts the button row at 512, leaving 12 pixels below it.
constexpr int buttonTop = formHeight - buttonHeight - 12;

} // namespace

TLookupDialog::TLookupDialog(const Names& names, QWidget* parent)
    : TForm(parent)
{
    setObjectName(names.form);
    setCaption(names.caption);
    setBorderStyle(bsDialog);
    setPosition(poScreenCenter);
    setFont(touchFont());
    setClientSize(formWidth, formHeight);

    Label1 = new TLabel(this, QStringLiteral("Label1"), QStringLiteral("Search:"));
    Label1->setBounds(12, 20, 84, 28);
    wwIncrementalSearch1 = new TwwIncrementalSearch(this, QStringLiteral("wwIncrementalSearch1"));
    // Without the sort chooser the search box takes its room: it ends at 780 instead of 480, and
    // the "..." button follows 6 pixels later in both cases.
    wwIncrementalSearch1->setBounds(100, 12, names.sortBy ? 380 : 680, 44);
    cxButton1 = new TButton(this, QStringLiteral("cxButton1"), QStringLiteral("..."));
    cxButton1->setTabStop(false);
    cxButton1->setAutoDefault(false);
    cxButton1->setBounds(names.sortBy ? 486 : 786, 12, 60, 44);
    if (names.sortBy) {
        Label2 = new TLabel(this, QStringLiteral("Label2"), QStringLiteral("Sort By:"));
        Label2->setBounds(562, 20, 84, 28);
        wwKeyCombo1 = new TwwKeyCombo(this, QStringLiteral("wwKeyCombo1"));
        wwKeyCombo1->setBounds(650, 12, 198, 44);
    }
    cxGrid1 = new TDBGrid(this, QStringLiteral("cxGrid1"));
    cxGrid1->setFont(vclFont(QStringLiteral("Arial"), 17));
    // The height is 512 - 80 = 432, so the grid runs from 68 to 500 and ends 12 pixels above the
    // buttons.
    cxGrid1->setBounds(12, 68, formWidth - 24, buttonTop - 80);

    OkButton = new TButton(this, names.okName, names.okCaption);
    OkButton->setDefault(true);
    OkButton->setModalResult(mrOk);
    OkButton->setBounds(formWidth - 2 * (buttonWidth + 12), buttonTop, buttonWidth, buttonHeight);
    CancelButton = new TButton(this, names.cancelName, names.cancelCaption);
    CancelButton->setCancel(true);
    CancelButton->setModalResult(mrCancel);
    CancelButton->setBounds(formWidth - buttonWidth - 12, buttonTop, buttonWidth, buttonHeight);

    setTabOrder(wwIncrementalSearch1, cxGrid1);
    setActiveControl(wwIncrementalSearch1);
}

// Places extra buttons from the left at 12, 174 and 336. A fourth would start at 498 and reach
// under OK, which starts at 536.
void TLookupDialog::addBottomButton(TButton* button)
{
    button->setBounds(12 + m_leftButtons * (buttonWidth + 12), buttonTop, buttonWidth,
                      buttonHeight);
    ++m_leftButtons;
}

void TLookupDialog::bindSource(TDataSource* source)
{
    cxGrid1->setDataSource(source);
    wwIncrementalSearch1->setDataSource(source);
    if (wwKeyCombo1)
        wwKeyCombo1->setDataSource(source);
}

TDataSource* TLookupDialog::boundSource() const
{
    return cxGrid1->DataSource();
}

// Empties the search and gives it the focus. The chooser's items are read again, as the source may
// have been bound since.
void TLookupDialog::prepareSearch()
{
    wwIncrementalSearch1->Clear();
    setActiveControl(wwIncrementalSearch1);
    if (wwKeyCombo1)
        wwKeyCombo1->refreshItems();
}

// Folds three cases into null: no source, a source without a table, and a closed table. Callers
// need one test only.
TtbTable* TLookupDialog::table() const
{
    TDataSource* source = boundSource();
    TtbTable* t = source ? source->DataSet() : nullptr;
    return t && t->Active() ? t : nullptr;
}

// Also true when there is no row or no sort field, so false means that a value can be read.
bool TLookupDialog::currentSortIsNull() const
{
    TtbTable* t = table();
    const QString field = wwIncrementalSearch1->SortField();
    if (!t || t->IsEmpty() || field.isEmpty())
        return true;
    return t->FieldByName(field).IsNull();
}

QString TLookupDialog::currentSortText() const
{
    if (currentSortIsNull())
        return {};
    // The check above has already made sure that table() is not null and that a sort field is set.
    return TDBText::displayText(table()->FieldByName(wwIncrementalSearch1->SortField()));
}

// Moves to the row whose sort field equals the typed text, and returns false if there is none.
bool TLookupDialog::locateSearchText()
{
    TtbTable* t = table();
    if (!t || wwIncrementalSearch1->SortField().isEmpty())
        return false;
    try {
        return t->FindKey({wwIncrementalSearch1->Text()});
    } catch (const EConvertError&) {
        return false; // not a value of the sort field: no row has it
    }
}

void TLookupDialog::askSearchText(const QString& caption)
{
    QString value;
    TouchpadPrompt(caption, false, QString(), value);
    wwIncrementalSearch1->setText(value);
    wwIncrementalSearch1->FindValue();
}

// Finds a row by a field without changing the order the operator sees. It returns false, with the
// table's cursor where it was, when the clone finds no such value.
bool TLookupDialog::locateKeepingOrder(TtbTable& table, const QString& field, const QVariant& value)
{
    if (!table.Active())
        return false;
    const QStringList order = table.currentIndexFields();
    // If the table is already sorted by this field first, it can be searched directly.
    if (!order.isEmpty() && order.first().compare(field, Qt::CaseInsensitive) == 0)
        return table.FindKey({value});
    // Otherwise a second cursor on the same data takes the other index. With a grid sorted by
    // ACCT_DESC and a search for ACCT_NUM, only the clone is sorted by number, and its bookmark
    // then brings the table to the row found.
    TtbTable finder;
    finder.CloneCursor(table);
    finder.setIndexFieldNames(field);
    if (!finder.FindKey({value}))
        return false;
    return table.GotoBookmark(finder.GetBookmark());
}
