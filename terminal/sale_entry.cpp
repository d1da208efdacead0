// The sale screen's entry: the handlers of the operator, station, item and
// quantity boxes, the F-key buttons and key map, the operator and station checks,
// and the post-sale clearing. Terminal layer; the key table is in sale_key_map.cpp.
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/button.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/timer.h"
#include "terminal/dosmove.h"
#include "terminal/sale/sale_operator_station.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale_key_map.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

namespace {

using tavro::terminal::poleWidth;

const QString messageCaption = QStringLiteral("TavroPOS Message");
const QString yes = QStringLiteral("Y");
constexpr QChar passwordChar = u'*';

// The callers below pass 3 for the operator box and 4 for the station box.
bool filled(const QString& text, int blanks)
{
    return tavro::rtl::FilledBeyondBlanks(text, blanks);
}

} // namespace

// The validate handlers take their arguments by reference, so a handler can replace the entry
// through the first one and refuse it through the other two.
void TForm1::connectEntryHandlers()
{
    DosMove1 = new TDosMove(this, QStringLiteral("DosMove1"));
    DosMove1->setActive(true);
    DosMove1->setOptions(moEnter);

    eOper->OnValidate
        = [this](QString& d, QString& t, bool& e) { eOperPropertiesValidate(d, t, e); };
    eOper->OnButtonClick = [this] { eOperPropertiesButtonClick(); };
    eStat->OnValidate
        = [this](QString& d, QString& t, bool& e) { estatPropertiesValidate(d, t, e); };
    eStat->OnButtonClick = [this] { eStatPropertiesButtonClick(); };
    eStat->OnEnter = [this] { estatEnter(); };
    eMain->OnValidate
        = [this](QString& d, QString& t, bool& e) { emainPropertiesValidate(d, t, e); };
    eMain->OnButtonClick = [this] { eMainPropertiesButtonClick(); };
    eMain->OnEnter = [this] { emainEnter(); };
    eQuan->OnValidate
        = [this](QString& d, QString& t, bool& e) { equanPropertiesValidate(d, t, e); };
    eQuan->OnButtonClick = [this] { eQuanPropertiesButtonClick(); };
    eQuan->OnEnter = [this] { equanEnter(); };

    bf1->OnClick = [this] { bf1Click(); };
    bf2->OnClick = [this] { bf2Click(); };
    bF3->OnClick = [this] { bF3Click(); };
    bf4->OnClick = [this] { bf4Click(); };
    bf5->OnClick = [this] { bf5Click(); };
    bf6->OnClick = [this] { bf6Click(); };
    bf7->OnClick = [this] { bf7Click(); };
    bf8->OnClick = [this] { bf8Click(); };
    bf9->OnClick = [this] { bf9Click(); };
    bf10->OnClick = [this] { bf10Click(); };
    bf11->OnClick = [this] { bf11Click(); };
    bf12->OnClick = [this] { bf12Click(); };
    fcShapeBtn1->OnClick = [this] { fcShapeBtn1Click(); };
    fcShapeBtn2->OnClick = [this] { fcShapeBtn2Click(); };
    Timer2->OnTimer = [this] { Timer2Timer(); };
}

// --- the operator

void TForm1::ClearOperator()
{
    // The context is cleared before the focus moves, because emainEnter and FormKeyPress ask it,
    // not the box, whether an operator is signed on.
    Context().clearOperator();
    eOper->Clear();
    eOper->setPasswordChar(passwordChar);
    eOper->SetFocus();
}

// With an operator already signed on this returns true without looking at Entry, so ClearOperator
// has to run before another one can sign on. A refused entry goes through ClearOperator too, which
// empties and masks the box.
bool TForm1::ValidOperator(const QString& Entry)
{
    if (Context().OperatorValid())
        return true;
    if (!tavro::terminal::ValidOperator(Core(), Entry)) {
        ClearOperator();
        return false;
    }
    // The box now shows the operator's code from the context in place of what was typed under the
    // mask.
    eOper->setPasswordChar(QChar());
    eOper->setText(Context().Operator().code);
    // The station box can be disabled, and the item box is then the next stop. Timer2Timer enables
    // it again when it clears the station.
    if (eStat->Enabled())
        eStat->SetFocus();
    else
        eMain->SetFocus();
    return true;
}

// A refusal is not reported through Error. The operator sees it as an emptied, masked box that has
// the focus again.
void TForm1::eOperPropertiesValidate(QString& DisplayValue, QString& ErrorText, bool& Error)
{
    Q_UNUSED(ErrorText);
    Q_UNUSED(Error);
    if (Context().OperatorValid()) {
        // An edit of the box does not change who is signed on.
        DisplayValue = Context().Operator().code;
        return;
    }
    if (!ValidOperator(DisplayValue)) {
        eOper->setPasswordChar(passwordChar);
        eOper->SetFocus();
    }
    // ValidOperator has rewritten the box either way, with the code or with nothing, so that text
    // is handed back in place of the typed entry.
    DisplayValue = eOper->Text();
}

void TForm1::eOperPropertiesButtonClick()
{
    // The keypad would otherwise overwrite the accepted operator's code.
    if (Context().OperatorValid())
        return;
    QString value;
    ::TouchpadPrompt(QStringLiteral("Enter Operator Code"), false, QString(), value, true);
    if (value.isEmpty()) // the keypad was cancelled
        return;
    eOper->setText(value);
    ValidOperator(eOper->Text());
}

// --- the station

bool TForm1::ValidStation(const QString& Code)
{
    // Only Accepted counts as valid. The focus is moved here just for NotLoggedIn; after any
    // refusal the callers settle it through AcceptLoggedInStation.
    const tavro::terminal::StationCheck check = tavro::terminal::ValidStation(Core(), Code);
    if (check == tavro::terminal::StationCheck::NotLoggedIn)
        eStat->SetFocus();
    return check == tavro::terminal::StationCheck::Accepted;
}

void TForm1::estatPropertiesValidate(QString& DisplayValue, QString& ErrorText, bool& Error)
{
    Q_UNUSED(ErrorText);
    Q_UNUSED(Error);
    // LoginStation fills this member, so it is emptied before the check and afterwards holds only
    // a login made during it. Otherwise a code left from an earlier login could replace a later
    // mistyped station.
    m_loggedInStation.clear();
    if (!ValidStation(DisplayValue))
        DisplayValue = AcceptLoggedInStation();
}

// Called after a refused entry. The result is the text the station box should show: the logged-in
// code once it passes ValidStation itself, or an empty string.
QString TForm1::AcceptLoggedInStation()
{
    // A station the login offer has just logged in is taken as entered, and the
    // next entry is the item: a scan then rings instead of being typed on to the
    // station's code. Any other refused entry is emptied and keeps the focus.
    if (!m_loggedInStation.isEmpty() && ValidStation(m_loggedInStation)) {
        eMain->SetFocus();
        return m_loggedInStation;
    }
    eStat->SetFocus();
    return {};
}

void TForm1::eStatPropertiesButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the Station Code"), false, QString(), value);
    if (value.isEmpty()) // the keypad was cancelled
        return;
    eStat->setText(value);
    m_loggedInStation.clear();
    if (!ValidStation(eStat->Text()))
        eStat->setText(AcceptLoggedInStation());
}

// --- the item and the quantity

void TForm1::emainPropertiesValidate(QString& DisplayValue, QString& ErrorText, bool& Error)
{
    Q_UNUSED(ErrorText);
    Q_UNUSED(Error);
    // Enter on an empty box would otherwise start a sale for no item.
    if (!DisplayValue.trimmed().isEmpty()) {
        // Stays empty unless an override is pending, and AddItem then gets no price text.
        QString priceText;
        tavro::terminal::SaleState& sale = Context().Sale;
        if (sale.PriceOverride) {
            priceText = FloatToStr(sale.OverridePrice);
            // The override is used up before AddItem runs, so it prices one entry and cannot carry
            // over to the next, however AddItem ends.
            sale.PriceOverride = false;
            sale.OverridePrice = 0;
        }
        AddItem(DisplayValue, eQuan->Text(), priceText, yes, yes, 0);
    }
    DisplayValue.clear();
    eMain->Clear();
    eMain->SetFocus();
}

void TForm1::eMainPropertiesButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the Item Code"), false, QString(), value);
    eMain->setText(value);
    if (!eMain->Text().isEmpty())
        AddItem(eMain->Text(), eQuan->Text(), QString(), yes, yes, 0);
    eMain->Clear();
    eMain->SetFocus();
}

void TForm1::equanPropertiesValidate(QString& DisplayValue, QString& ErrorText, bool& Error)
{
    // The number serves only as a test of the text and is dropped; AddItem is later given the
    // box's text.
    double quantity = 0;
    if (TryStrToFloat(DisplayValue, quantity)) {
        eMain->SetFocus();
        return;
    }
    Error = true;
    ErrorText = QStringLiteral("You have entered an invalid quantity.");
}

void TForm1::eQuanPropertiesButtonClick()
{
    QString value;
    TouchpadPrompt(QStringLiteral("Enter the quantity"), true, QString(), value);
    eQuan->setText(value);
    eMain->SetFocus();
}

// --- focus flow: each box sends the focus back to the first one not filled

void TForm1::estatEnter()
{
    if (!filled(eOper->Text(), 3))
        eOper->SetFocus();
}

void TForm1::emainEnter()
{
    // The operator comes before the station, so with both missing the focus goes to the operator
    // box.
    if (!Context().OperatorValid())
        eOper->SetFocus();
    else if (!filled(eStat->Text(), 4))
        eStat->SetFocus();
}

void TForm1::equanEnter()
{
    if (!filled(eOper->Text(), 3))
        eOper->SetFocus();
}

// --- keys and buttons

void TForm1::FormKeyDown(int& Key, TShiftState Shift)
{
    // The base handler runs first and may use up the key by setting it to 0. The focus is tested
    // after that, since sale keys work only from the item box.
    TForm::FormKeyDown(Key, Shift); // DosMove1's Enter
    if (Key == 0 || !eMain->Focused())
        return;
    const SaleKeyCommand command = saleKeyCommand(Key, Shift);
    if (command.action == SaleKeyAction::None)
        return;
    // Marks the key as handled before the command runs, as the command may move the focus. A key
    // without a command keeps its value.
    Key = 0;
    runSaleCommand(command);
}

void TForm1::FormKeyPress(QChar& Key)
{
    TForm::FormKeyPress(Key);
    // With an operator signed on, typing in the operator box is meant for a later box, so the
    // character is passed on instead of being added to the code.
    if (Key.isNull() || !Key.isPrint() || !eOper->Focused() || !Context().OperatorValid())
        return;
    // Entering the item box runs emainEnter, which may send the focus on to the station box, so
    // the loop looks for the box that really has it. With no station filled in, a typed "a" ends
    // up as "A" in the station box. Key is then emptied so the character is not entered twice.
    eMain->SetFocus();
    for (TButtonEdit* next : {eMain, eStat}) {
        if (next->Focused()) {
            next->setText(next->Text() + Key.toUpper());
            Key = QChar();
            return;
        }
    }
}

void TForm1::runSaleCommand(const SaleKeyCommand& Command)
{
    switch (Command.action) {
    case SaleKeyAction::None:
        break;
    case SaleKeyAction::Help:
        ShowHelp();
        break;
    case SaleKeyAction::ItemLookup:
        bf2Click();
        break;
    case SaleKeyAction::QuantityPrompt:
        bF3Click();
        break;
    case SaleKeyAction::RunFunction:
        RunFunction(Command.code);
        break;
    case SaleKeyAction::Tender:
        tenderFromItemBox(Command.code);
        break;
    case SaleKeyAction::PriceOverride:
        // The item box holds the new price here, and text that is not a number counts as 0. With 5
        // in the box, the next item entered there goes to AddItem with the price text "5", and the
        // one after it with none.
        Context().Sale.PriceOverride = true;
        Context().Sale.OverridePrice = StrToFloatDef(eMain->Text(), 0);
        eMain->Clear();
        eMain->SetFocus();
        break;
    case SaleKeyAction::RecalcTotals:
        RecalcTotals();
        break;
    }
}

// Whatever is in the item box goes to Tender along with the code, so the box may be cleared only
// afterwards.
void TForm1::tenderFromItemBox(const QString& Code)
{
    Tender(Code, eMain->Text());
    eMain->Clear();
    eMain->SetFocus();
}

// The numbered buttons take their command from saleButtonCommand and share runSaleCommand with the
// keys, but without the focus test of FormKeyDown.
void TForm1::bf1Click()
{
    runSaleCommand(saleButtonCommand(1));
}

// Does its work directly because runSaleCommand calls it for QuantityPrompt; sending it back
// through runSaleCommand with that action would never end.
void TForm1::bF3Click()
{
    QuantityPrompt();
    eMain->SetFocus();
}

void TForm1::bf4Click()
{
    runSaleCommand(saleButtonCommand(4));
}

void TForm1::bf5Click()
{
    runSaleCommand(saleButtonCommand(5));
}

void TForm1::bf6Click()
{
    runSaleCommand(saleButtonCommand(6));
}

void TForm1::bf7Click()
{
    runSaleCommand(saleButtonCommand(7));
}

void TForm1::bf8Click()
{
    runSaleCommand(saleButtonCommand(8));
}

void TForm1::bf9Click()
{
    runSaleCommand(saleButtonCommand(9));
}

void TForm1::bf10Click()
{
    runSaleCommand(saleButtonCommand(10));
}

void TForm1::bf11Click()
{
    runSaleCommand(saleButtonCommand(11));
}

void TForm1::bf12Click()
{
    runSaleCommand(saleButtonCommand(12));
}

void TForm1::fcShapeBtn1Click()
{
    RichEdit1->ScrollLineUp();
}

void TForm1::fcShapeBtn2Click()
{
    RichEdit1->ScrollLineDown();
}

// --- after a sale

void TForm1::Timer2Timer()
{
    // Switched off first, so each start of the timer gives one pass.
    Timer2->setEnabled(false);
    if (!SaleDone)
        return;
    // Reset before the station is looked up, so a finished sale is cleared up at most once, even
    // when no station is found.
    SaleDone = false;
    // The fields below are read from the station table's current row, so the station must be
    // located first.
    if (!tavro::terminal::locateStation(Core()))
        return;
    TtbTable& stat = *dm->tbkrcsstat;
    if (stat.FieldByName(QStringLiteral("CLEAR_STAT")).AsString() == yes) {
        eStat->Clear();
        eStat->setEnabled(true);
    }
    // Comes last because ClearOperator puts the focus on the operator box. By then a cleared
    // station box is enabled again, and ValidOperator can send the next operator to it.
    if (stat.FieldByName(QStringLiteral("ENT_OPER")).AsString() == yes)
        ClearOperator();
}
