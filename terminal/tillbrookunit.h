// TForm1, the sale screen: the terminal's main window with its entry boxes,
// function-key column, live receipt and page area. It owns the sale's core
// (terminal/sale/) and implements the SaleScreen interface the core reports
// through; its methods named as the sale's operations are thin adapters over the
// core. Terminal layer.
#pragma once

#include "platform/rtl/inifile.h"
#include "platform/vcl/form.h"
#include "platform/vcl/strings_list.h"
#include "terminal/sale/card_exchange.h"
#include "terminal/sale/card_tips.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class TButton;
class TDBText;
class TfcShapeBtn;
class Tdm;
class TButtonEdit;
class TGroupBox;
class TLabel;
class TPanel;
class TProgressBar;
class TRichEdit;
class TTimer;
class SaleDevices;

namespace tavro::terminal {
struct RecipeRow;
}

// The catalog lookup program as the program starter holds it until the lookup
// function starts it.
struct TAppStarterItem
{
    QString ExeFile;
    QString DefaultPath;
    bool Wait = false;
};

class TForm1 : public TForm, public tavro::terminal::SaleScreen
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // --- the sale's core: settings, the context of the running sale, the
    //     function codes. Operations find their rows by the context's keys.
    tavro::terminal::SaleCore& Core() { return *m_core; }
    tavro::terminal::SaleContext& Context() { return m_core->context(); }
    const tavro::terminal::SaleContext& Context() const { return m_core->context(); }
    const tavro::terminal::TerminalSettings& Settings() const { return m_core->settings(); }

private:
    std::unique_ptr<tavro::terminal::SaleCore> m_core;

public:
    // The settings the reset form reads by these names (they are Settings()').
    const bool& FameExport;
    const bool& GemCorExport;
    const int& EndLines;
    const QString& PrinterName;
    const bool& OrderDesc;

    // --- components
    TPanel* Panel5 = nullptr;
    TPanel* Panel1 = nullptr;
    TLabel* lOperator = nullptr;
    TButtonEdit* eOper = nullptr;
    TLabel* lStation = nullptr;
    TButtonEdit* eStat = nullptr;
    TProgressBar* ProgressBar1 = nullptr;
    TPanel* pnlItem = nullptr;
    TLabel* lItemCode = nullptr;
    TButtonEdit* eMain = nullptr;
    TLabel* lQuantity = nullptr;
    TButtonEdit* eQuan = nullptr;
    TPanel* Panel6 = nullptr;
    TPanel* Panel7 = nullptr;
    TLabel* lTitle = nullptr;
    TLabel* lBalance = nullptr;
    TPanel* Panel3 = nullptr;
    TPanel* Panel8 = nullptr;
    TGroupBox* gbCust = nullptr;
    TDBText* lCustCode = nullptr; // HD_CODE of the sale header
    TDBText* lCustName = nullptr; // HD_BNAME
    TLabel* lCustBalLbl = nullptr;
    TDBText* lCustBal = nullptr; // TotalBal of the customer
    TLabel* lPointslbl = nullptr;
    TLabel* lPoints = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TGroupBox* gbSale = nullptr;
    TLabel* lTranLbl = nullptr;
    TDBText* lTran = nullptr; // HD_TRAN
    TLabel* lTxblLbl = nullptr;
    TDBText* lTxbl = nullptr; // HD_TXBL
    TLabel* lNonTxblLbl = nullptr;
    TDBText* lNonTxbl = nullptr; // HD_NONTXBL
    TLabel* lTaxLbl = nullptr;
    TDBText* lTax = nullptr; // HD_TAX
    TLabel* llines = nullptr;
    TfcShapeBtn* fcShapeBtn1 = nullptr;
    TfcShapeBtn* fcShapeBtn2 = nullptr;
    TPanel* Panel4 = nullptr;
    TButton* bf1 = nullptr;
    TButton* bf2 = nullptr;
    TButton* bF3 = nullptr;
    TButton* bf4 = nullptr;
    TButton* bf5 = nullptr;
    TButton* bf6 = nullptr;
    TButton* bf7 = nullptr;
    TButton* bf8 = nullptr;
    TButton* bf9 = nullptr;
    TButton* bf10 = nullptr;
    TButton* bf11 = nullptr;
    TButton* bf12 = nullptr;
    TTimer* Timer2 = nullptr;
    TTimer* ccTimer = nullptr;
    TAppStarterItem AHMAppStarter1;

    // The twelve F-key buttons, bf1 first.
    std::array<TButton*, 12> FunctionButtons() const;

    // --- state of the screen (the sale's own state is in Context())
    bool DoubleBuffered = false;
    // A sale ended and the post-sale clearing (Timer2) is due.
    bool SaleDone = false;

    // --- where the program and its settings are
    QString DataPath;
    // Kept open for the run: the quantity prompt reads NoQuantity again.
    std::unique_ptr<TIniFile> IniFile;
    std::unique_ptr<TStringList> LoadedPanels;
    // The devices, driven with Settings().
    std::unique_ptr<SaleDevices> Devices;

    // --- what the screen shows of the running sale (SaleScreen)
    QString StationEntry() const override;
    void ShowSaleStarted() override;
    void ShowBalance(const QString& Title, double Amount,
                     tavro::terminal::BalanceColour Colour) override;
    void ShowLineCounts(const QString& Caption) override;
    void ShowSaleFinished() override;

    // --- the SaleScreen services (forwarded to the terminal's one implementation)
    void MessageOk(const QString& Text, const QString& Caption) override;
    int MessageYesNo(const QString& Text, const QString& Caption, const QString& YesCaption,
                     const QString& NoCaption) override;
    void TouchpadPrompt(const QString& Caption, bool Numeric, const QString& Initial,
                        QString& Value) override;
    QString CommentsPrompt(const QString& Prompt, const QString& Caption, int Lines,
                           int MaxLen) override;
    bool AskPassword(const QString& Prompt, const QString& Expected) override;
    void ShowMessage(const QString& Text) override;
    void HandleException(const std::exception& e) override;
    QStringList ReceiptLines() const override;
    void AddReceiptLines(const QStringList& Lines) override;
    void InsertReceiptLine(int Index, const QString& Line) override;
    void ClearReceipt() override;
    void ConnectDataSources(Tdm& module) override;

    QString CenterText(const QString& S, int Width);
    QString FormatDecimals(double Value, int Decimals);
    double Round2(double Value);
    QString TransTypeText(const QString& TypeCode);
    QString ReadFirstLine(const QString& FileName);

    // Lays the twelve F-key buttons out evenly over the column.
    void Panel4Resize();

    // Settings of the ini file and their effects on the screen (steps 7 to 12
    // of FormCreate).
    void ReadSettings();

    // ===== Each section below belongs to one part of the sale screen's work;
    // its methods are declared in its section and defined in the files named
    // there.

    // ----- entry boxes, keys, operator and station, devices
    //       (tillbrookunit.cpp, sale_entry.cpp, sale_devices_form.cpp)
    bool ValidOperator(const QString& Entry);
    bool ValidStation(const QString& Code);
    void PrintLines(const QStringList& Lines, const QString& PrinterName) override;
    void OpenCashDrawer() override;
    void NoSale();
    void PoleDisplay(const QString& Line1, const QString& Line2) override;
    void ExitPoleDisplay();
    QByteArray ControlCodes(const QString& List);
    void LoginStation() override;
    void LogoutStation();

    // Enter moves to the next field (Active, [moEnter]).
    class TDosMove* DosMove1 = nullptr;
    // Drops the accepted operator: the box empty with password echo, focused.
    void ClearOperator();

    void eOperPropertiesValidate(QString& DisplayValue, QString& ErrorText, bool& Error);
    void eOperPropertiesButtonClick();
    void estatPropertiesValidate(QString& DisplayValue, QString& ErrorText, bool& Error);
    void eStatPropertiesButtonClick();
    void emainPropertiesValidate(QString& DisplayValue, QString& ErrorText, bool& Error);
    void eMainPropertiesButtonClick();
    void equanPropertiesValidate(QString& DisplayValue, QString& ErrorText, bool& Error);
    void eQuanPropertiesButtonClick();
    void estatEnter();
    void emainEnter();
    void equanEnter();
    void bf1Click();
    void bF3Click();
    void bf4Click();
    void bf5Click();
    void bf6Click();
    void bf7Click();
    void bf8Click();
    void bf9Click();
    void bf10Click();
    void bf11Click();
    void bf12Click();
    void fcShapeBtn1Click();
    void fcShapeBtn2Click();
    void Timer2Timer();
    // The key map; acts only while the item box has the focus.
    void FormKeyDown(int& Key, TShiftState Shift) override;
    // Text typed into the accepted operator's box, which takes none, is the
    // next entry: it goes to the item box (or the box emainEnter sends it to).
    void FormKeyPress(QChar& Key) override;

private:
    void connectEntryHandlers();
    // The station the last login from the sale screen logged in.
    QString m_loggedInStation;
    // After a refused station entry: the station just logged in, accepted, with
    // the focus on to the item box; otherwise empty, the focus kept.
    QString AcceptLoggedInStation();
    void runSaleCommand(const struct SaleKeyCommand& Command);
    void tenderFromItemBox(const QString& Code);

public:
    // -- end of entry section

    // ----- function codes and small functions (sale_functions.cpp)
    // Checks the code's password, the accepted operator's level and the code's
    // precondition (Core().functions()), then runs it.
    void RunFunction(const QString& Command);
    // RunFunction's checks of one code, for the functions a dialog reaches
    // directly (the customer lookup's New and Edit run MC's); false when refused
    // (the operator has been told).
    bool FunctionAllowed(const QString& code);
    bool MatchWildcard(const QString& S, const QString& Pattern);
    void ChangeOperator();
    void ClearDeletedSales();
    void ShowHelp();
    void QuantityPrompt();
    void ShowAbout();
    void HardwareInfo();
    void DineInCarryOut(int Mode);
    void CatalogLookup();
    // -- end of functions section

    // ----- starting a sale, adding items, totals (sale_start.cpp, sale_item.cpp,
    //       sale_totals.cpp); the states of a sale are drawn in sale_context.h.
    bool StartSale(const QString& Code);
    void AddItem(const QString& Code, const QString& Quantity, const QString& PriceText,
                 const QString& UsePrice, const QString& PrintLine, double ParentRef);
    void ShowTotals();

    // The steps that the core's item and page work asks of the screen.
    QString StudentLookup(const QString& Caption) override;
    QString StudentChoicePanel() override;
    bool EnterSerials(const QString& Code, double Quantity, QStringList& Serials) override;
    void CheckRecipes(const QString& Code, double LineRef) override;
    // The line questions of a stored line (sale_questions.cpp).
    void AskLineQuestions(double Tran, double LineRef) override;
    // The item choice panels of a "?" and a "C" recipe row (sale_recipes.cpp):
    // the picks are sold as lines of ParentRef.
    void RecipeChoicePanel(const tavro::terminal::RecipeRow& Row, double ParentRef);
    void CategoryChoicePanel(const tavro::terminal::RecipeRow& Row, double ParentRef);
    void ChoicePanel(const QString& Title, const QStringList& Items, double ParentRef);
    // -- end of sale section

    // ----- prices and tax (sale_price.cpp, sale_tax.cpp)
    // Puts KRARMAIN on the sale's customer; false for a sale without one or a
    // customer no longer on file, so no other customer's row is ever read.
    bool LocateSaleCustomer();
    double LookupItemPrice();
    void CalcLineTax();
    void CalcSaleTax();
    int PackageChoicePanel(const std::array<double, 10>& PackageSizes) override;
    // -- end of price section

    // ----- tenders and customer totals (sale_tender.cpp, sale_recalc.cpp)
    // Applies one payment to the running sale; closes it when it is paid.
    void Tender(const QString& Code, const QString& AmountText);
    // The card dialog of a tender on a slot that asks for card authorisation
    // (sale_cards.cpp).
    bool AuthoriseCard(double Amount, QString& Approval) override;
    // Posts the running sale's header into the station's shift totals and its
    // customer's period totals.
    void PostZTotals();
    // Rebuilds the running header's totals from its lines (Alt+F6).
    void RecalcTotals();
    // -- end of tender section

    // ----- finishing a sale, receipt, kitchen tickets (sale_finish.cpp,
    //       sale_kitchen.cpp)
    void FinishSale(bool DoPrint, bool ForcePrint);
    void PrintReceipt(bool Force);
    void AddNotesFile(const QString& FileName);
    void KitchenTickets();
    // The invoice questions of a closed student sale: the invoice-questions form
    // is shown when the sale has questions, otherwise HD_DINE_IN is set to "Y"
    // (sale_questions.cpp, with AskLineQuestions).
    void InvoiceQuestions(double Tran) override;
    // -- end of finish section

    // ----- page runtime and comment lines (sale_pages.cpp, sale_comments.cpp)
    void LoadPanel(const QString& FileName);
    void HookPanelButtons();
    void PanelButtonClick(QObject* Sender);
    void AddComment(const QString& Text);
    bool CategoryMessage(const QString& Category);

    // The page reader and run-time designer of Panel6.
    class TDreamDesigner* DreamDesigner1 = nullptr;
    QString CurrentPage;
    // The holder panel being built by LoadPanel.
    TPanel* ActivePanel = nullptr;
    // The holder panel of each entry of LoadedPanels, in the same order.
    QList<TPanel*> LoadedPanelHolders;
    // Item picks that close a choice panel, and the picks made so far.
    int ChoiceLimit = 0;
    int ChoiceCount = 0;

    // The password and level checks of a page button; false when refused (the
    // operator has been told).
    bool PageButtonAllowed(const QString& Password, int Level);
    // Design mode is for operators whose SECURITY reaches every function's SEC.
    bool MayDesignPages() const;
    // Ctrl+F12 on the sale screen: design mode of the pages in Panel6.
    void ToggleDesignMode();
    // The tender of a page button: "CS20.00" tenders 20.00, "CS" asks.
    void TenderPageValue(const QString& Value);
    // Opens a document, folder, URL or program with the desktop's opener.
    void OpenExternal(const QString& Target);
    // -- end of page section

    // ----- the station's shift (sale_shift.cpp): clock in and out, X totals,
    //       Z-out, paid out
    void ClockIn();
    void ClockOut();
    void XTotals();
    void ZTotals();
    void PaidOut();
    // -- end of shift section

    // ----- lookups, customers, corrections, stored sales, payments, tips,
    // food service (each defined in its feature's terminal/sale_<feature>.cpp)
    void bf2Click();
    void FunctionMenu();
    void AssignCustomer();
    void CustomerPurchases();
    void MaintainCustomer(const QString& Code);
    void ChangeCustomerCode();
    void DepartmentSale(const QString& Department, const QString& Quantity);
    void DeleteSale();
    void DiscountSale();
    void DeleteLine();
    void VoidSale();
    void SaveOrder();
    void FindOrder();
    void ReloadSale();
    void ReprintSale();
    // ReloadSale of stored sale Tran (the running sale's, or one chosen to
    // reprint): the receipt, counts and customer box rebuilt; false when the
    // sale is not on file.
    bool ShowStoredSale(double Tran);
    void PaymentOnAccount();
    void ResetStations();
    // The grading hold of the reset and the Z-out: false when they must not go
    // on (the questions are required and are run, or the operator cancels
    // ContinueText's question).
    bool GradingLetsGoOn(const QString& ContinueText);
    void AddTip();
    void RunQuestions();
    void StudentQuestionsReport();
    void AssignTable();
    // The table picked on the plan (sale_tables.cpp): its open sale back on the
    // screen, or a new sale seated there.
    void TakeUpTable(const QString& Code);
    void SeatNewSale(const QString& Code);
    void ShowPage(const QString& PageName, bool ReportMissing);
    // Adapters over the core's steps of the same names
    // (terminal/sale/sale_steps.h).
    void FindCrossReference(const QString& Code, QString& ItemCode);
    void ShowPoints() override;
    // -- end of lookups to food service section

    // ----- lookups and customers (sale_lookups.cpp, sale_customers.cpp): bf2Click,
    //       FunctionMenu, StudentLookup, AssignCustomer, CustomerPurchases,
    //       MaintainCustomer, ChangeCustomerCode and ShowPoints above are theirs.
    // The student lookup of StudentLookup: the one made at start-up, or one made
    // on first use when start-up could not make it.
    class Twkrstlkup* StudentLookupForm = nullptr;
    // The code of the customer the customer form showed when MaintainCustomer
    // last closed it (the running sale's customer is Context()'s, never this).
    QString MaintainedCustomer;
    // The customer lookup's New and Edit: MaintainCustomer(Code) after the checks
    // of function code MC; false when they refused. Shown := MaintainedCustomer.
    bool MaintainCustomerFromLookup(const QString& Code, QString& Shown);
    // -- end of lookups section

    // ----- card requests and tips (sale_tips.cpp; AddTip above)
    // This terminal's card exchange, shared by the card dialog and the tips, so
    // that only one request is out at a time.
    tavro::terminal::CardExchange CardRequests;
    tavro::terminal::CardTips Tips;
    // The poll of a tip's answer (ccTimer, every 250 ms).
    void ccTimerTimer();
    // -- end of card section

protected:
    void FormCreate() override;
    void FormClose(TCloseAction& Action) override;

private:
    void buildComponents();
    // Every function code's row of the one table, feature by feature
    // (terminal/function_codes.h).
    void registerFunctionCodes();
    // The page component classes are registered, and the default page shown, by
    // the page runtime.
    void RegisterPageClasses();
    void ShowDefaultPage();
};

extern TForm1* Form1;

namespace tavro::terminal {

// The program's own file: Application's ExeName unless a test has put another
// path in place (tests keep their Tillbrook.ini in a directory of their own).
QString programFileName();
// Puts `path` in place as the program's file; empty: back to ExeName.
void setProgramFileName(const QString& path);

} // namespace tavro::terminal
