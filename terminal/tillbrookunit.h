// TForm1, the sale screen: the terminal's main window with its entry boxes,
// function-key column, live receipt and page area, and the settings every other
// form reads through the global Form1. Terminal layer.
#pragma once

#include "platform/rtl/inifile.h"
#include "platform/vcl/form.h"
#include "platform/vcl/strings_list.h"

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

// The catalog lookup program as the program starter holds it until the lookup
// function starts it.
struct TAppStarterItem
{
    QString ExeFile;
    QString DefaultPath;
    bool Wait = false;
};

class TForm1 : public TForm
{
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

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

    // --- state of the screen
    bool DoubleBuffered = false;
    bool OperatorValid = false;
    bool SaleStarted = false;
    bool SaleDone = false;
    bool PriceOverride = false;
    double OverridePrice = 0;
    bool TableAssigned = false;
    // Written by the data module while it is created.
    double MaxQuantity = 0;
    bool UseTables = false;
    bool CustomerRewards = false;

    // --- where the program and its settings are
    QString ExePath;
    QString DataPath;
    std::unique_ptr<TIniFile> IniFile;
    std::unique_ptr<TStringList> LoadedPanels;
    std::unique_ptr<TStringList> FollowOnItems;
    std::unique_ptr<TStringList> DrawerCodes;
    std::unique_ptr<TStringList> CutCodes;

    // --- settings read from Tillbrook.ini
    // [Hardware]
    QString CashDrawerPort = QStringLiteral("NONE");
    QString PrinterName;
    bool UseScale = true;
    std::array<QString, 5> RemotePrinters; // kitchen group k at [k - 1]
    QString CashDrawerCMD;
    QString CutCMD = QStringLiteral("NONE");
    QString PoleDisplayPort = QStringLiteral("NONE");
    QString PoleDisplayInit;
    QString PoleDisplayExit;
    // [Options]
    bool DebugLines = false;
    bool AllowDelete = false;
    bool SaveReceipts = false;
    bool PrintManuf = false;
    bool FameExport = false;
    bool FameGrade = false;
    bool FameStudent = true;
    bool GemCorExport = false;
    bool GemCorGrade = false;
    bool GemCorStudent = true;
    bool PrintStudent = false;
    bool UseKDS = false;
    bool Recalc = false;
    bool OrderDesc = false;
    bool UseNutrition = false;
    bool NoCode = false;
    bool CatMessages = false;
    bool CrossReference = false;
    QString ScreenMode = QStringLiteral("Y");
    int AskDineIn = 0;
    int EndLines = 5;
    QString CatalogPath;
    bool UseWIC = false;
    // [Printing]
    QString TaxLabel = QStringLiteral("Tax");
    QString AskDepositReceipt = QStringLiteral("Y");
    QString AskPrintDelete = QStringLiteral("Y");
    QString AskPrintReceipt = QStringLiteral("Y");
    bool PrintPoints = true;
    bool CustomerNotes = false;
    int PAReceipts = 1;
    // [Inventory]
    QString LookupSort = QStringLiteral("Code");
    // [WeighandGo]
    bool WeighAndGo = false;
    int PriceStart = 8;
    int PriceChars = 4;
    // [CreditCard]
    QString CCPath;
    QString CCTerminal;
    bool CCFood = false;
    QString CCMM;
    int CCTimeOut = 45;
    QString CCType = QStringLiteral("IC");
    bool CCLog = false;
    bool CCDebug = false;
    QString CCMID;

    // --- shared services (forwarded to the terminal's one implementation)
    void MessageOk(const QString& Text, const QString& Caption);
    int MessageYesNo(const QString& Text, const QString& Caption, const QString& YesCaption,
                     const QString& NoCaption);
    void TouchpadPrompt(const QString& Caption, bool Numeric, const QString& Initial,
                        QString& Value);
    QString CommentsPrompt(const QString& Prompt, const QString& Caption, int Lines, int MaxLen);
    QString CenterText(const QString& S, int Width);
    QString FormatDecimals(double Value, int Decimals);
    double Round2(double Value);
    QString TransTypeText(const QString& TypeCode);
    QString ReadFirstLine(const QString& FileName);

    // Binds the customer and sale boxes to the data module's sources; the data
    // module calls it when it is made, after the sale screen.
    void ConnectDataSources(Tdm& module);

    // Lays the twelve F-key buttons out evenly over the column.
    void Panel4Resize();

    // Settings of the ini file and their effects on the screen (steps 7 to 12
    // of FormCreate).
    void ReadSettings();

    // ===== Each section below belongs to one part of the sale screen's work;
    // its fields and methods are declared in its section and defined in the
    // files named there. Methods of work not built yet are defined empty in
    // sale_pending.cpp until their section's files take them over.

    // ----- entry boxes, keys, operator and station, devices
    //       (tillbrookunit.cpp, sale_entry.cpp, sale_devices_form.cpp)
    bool ValidOperator(const QString& Entry);
    bool ValidStation(const QString& Code);
    void PrintLines(const QStringList& Lines, const QString& PrinterName);
    void OpenCashDrawer();
    void NoSale();
    void PoleDisplay(const QString& Line1, const QString& Line2);
    void ExitPoleDisplay();
    QByteArray ControlCodes(const QString& List);
    void LoginStation();
    void LogoutStation();

    // Enter moves to the next field (Active, [moEnter]).
    class TDosMove* DosMove1 = nullptr;
    // The one place the devices' settings live while they are driven; filled
    // from the fields above after ReadSettings.
    std::unique_ptr<class SaleDevices> Devices;
    // NUM_COPIES of the station ValidStation accepted.
    int ReceiptCopies = 1;
    // The accepted operator, kept from ValidOperator so that level checks never
    // depend on whichever KRCSOPER row another lookup left current.
    QString OperatorCode;
    QString OperatorSlsp;
    int OperatorLevel = 0;
    // SECURITY of the accepted operator; 0 while none is accepted.
    int CurrentOperatorLevel() const;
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

private:
    void connectEntryHandlers();
    void runSaleCommand(const struct SaleKeyCommand& Command);
    void tenderFromItemBox(const QString& Code);
    void applyDeviceSettings();
    void syncDevicesBefore();
    void syncDevicesAfter();

public:
    // -- end of entry section

    // ----- function codes and small functions (sale_functions.cpp)
    void RunFunction(const QString& Command);
    bool AskPassword(const QString& Prompt, const QString& Expected);
    bool MatchWildcard(const QString& S, const QString& Pattern);
    void ChangeOperator();
    void ClearDeletedSales();
    void ShowHelp();
    void QuantityPrompt();
    void ShowAbout();
    void HardwareInfo();
    void DineInCarryOut(int Mode);
    void CatalogLookup();
    // The SECURITY of the operator that ValidOperator accepted; 0 while none is,
    // so that only functions of level 0 or less run before an operator is known.
    int AcceptedOperatorLevel() const;
    // -- end of functions section

    // ----- starting a sale, adding items, totals (sale_start.cpp, sale_item.cpp,
    //       sale_totals.cpp)
    //
    // The sale's states and the functions that move it between them:
    //
    //          StartSale              Tender (paid in full)       FinishSale
    //   idle ------------> items -------------------> tendering ----------> closed
    //    ^  (AddItem starts  | ^  AddItem, ShowTotals      |                    |
    //    |   one when idle)  +-+                           |                    |
    //    +------------------------ FinishSale -------------+--------------------+
    //        (a saved order or a deleted sale also ends through FinishSale)
    //
    // SaleStarted is True from a posted header (StartSale) until FinishSale.
    bool StartSale(const QString& Code);
    void AddItem(const QString& Code, const QString& Quantity, const QString& PriceText,
                 const QString& UsePrice, const QString& PrintLine, double ParentRef);
    void ShowTotals();

    // Per-sale state.
    std::array<double, 15> NutritionTotals{};
    int LineCount = 0;
    int UnitCount = 0;
    int ExtraCopies = 0;
    QString LastStudentCode;
    QString CustomerCode;
    int PriceLevel = 1;
    // The alternating flag of the header recalculation; cleared by StartSale.
    bool RecalcToggle = false;
    // The serial numbers EnterSerials collected for the line being added.
    QStringList EnteredSerials;

    // Entry points of work built later: each does nothing (or answers "none")
    // until that work fills it in (defined empty in sale_pending.cpp).
    // The student of the sale; empty when none was chosen.
    QString StudentLookup(const QString& Caption);
    // The salesperson or student chosen on the choice panel; empty: none.
    QString StudentChoicePanel();
    // Collects Quantity serial numbers of Code into EnteredSerials; False: the
    // item must not be sold.
    bool EnterSerials(const QString& Code, double Quantity);
    // The scale and tare rule on the line being added (Quantity as typed).
    void WeighLine(double Quantity);
    // A random-weight label: True when it sold the label's item itself.
    bool RandomWeightLabel(const QString& Code);
    // Queues the item's follow-on items into FollowOnItems.
    void QueueFollowOnItems(const QString& Code);
    // The item's follow-on page, recipe choice and category choice panels.
    void CheckRecipes(const QString& Code, double LineRef);
    // The line questions of the student food-service options for the line.
    void AskLineQuestions(double Tran, double LineRef);
    // Takes the last queued follow-on item off FollowOnItems and adds it.
    void AddNextFollowOnItem();
    // -- end of sale section

    // ----- prices and tax (sale_price.cpp, sale_tax.cpp)
    // The sale's customer as prices and tax read it (PriceLevel and
    // CustomerCode are the sale section's).
    QString saleCustomerCode() const { return CustomerCode; }
    // Puts KRARMAIN on the sale's customer; false for a sale without one or a
    // customer no longer on file, so no other customer's row is ever read.
    bool LocateSaleCustomer();
    double LookupItemPrice();
    void CalcLineTax();
    void CalcSaleTax();
    // The package level picked on a touch panel, 1 to 10. The choice panels are
    // built later; until then this returns 1, as a panel closed without a pick.
    int PackageChoicePanel();
    // -- end of price section

    // ----- tenders and customer totals (sale_tender.cpp, sale_recalc.cpp)
    // Applies one payment to the running sale; closes it when it is paid.
    void Tender(const QString& Code, const QString& AmountText);
    // Posts the header tbkrcshead stands on into the station's shift totals and
    // its customer's period totals.
    void PostZTotals();
    // Rebuilds the running header's totals from its lines (Alt+F6).
    void RecalcTotals();
    // The food-stamp category mode of the recalculation; StartSale clears it.
    bool FSMode = false;
    // -- end of tender section

    // ----- finishing a sale, receipt, kitchen tickets (sale_finish.cpp,
    //       sale_kitchen.cpp)
    void FinishSale(bool DoPrint, bool ForcePrint);
    void PrintReceipt(bool Force);
    void AddNotesFile(const QString& FileName);
    void KitchenTickets();
    // The invoice questions of a closed student sale (the header's current row):
    // the invoice-questions form is shown when the sale has questions, otherwise
    // HD_DINE_IN is set to "Y". Built with that form; does nothing until then.
    void InvoiceQuestions();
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
    // SECURITY of the accepted operator; 0 while none is accepted.
    int PageOperatorLevel() const;
    // Design mode is for operators whose SECURITY reaches every function's SEC.
    bool MayDesignPages() const;
    // Ctrl+F12 on the sale screen: design mode of the pages in Panel6.
    void ToggleDesignMode();
    // The tender of a page button: "CS20.00" tenders 20.00, "CS" asks.
    void TenderPageValue(const QString& Value);
    // Opens a document, folder, URL or program with the desktop's opener.
    void OpenExternal(const QString& Target);
    // -- end of page section

    // ----- work built later (defined empty in sale_pending.cpp)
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
    void PaymentOnAccount();
    void PaidOut();
    void ClockIn();
    void ClockOut();
    void XTotals();
    void ZTotals();
    void ResetStations();
    void AddTip();
    void RunQuestions();
    void StudentQuestionsReport();
    void AssignTable();
    void ShowPage(const QString& PageName, bool ReportMissing);
    void FindCrossReference(const QString& Code, QString& ItemCode);
    void UpdateRewards();
    void ShowPoints();
    // -- end of later section

protected:
    void FormCreate() override;
    void FormClose(TCloseAction& Action) override;

private:
    void buildComponents();
    // The page component classes are registered, and the default page shown, by
    // the page runtime; until it exists these do nothing.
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
