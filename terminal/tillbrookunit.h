// TForm1, the sale screen: the terminal's main window with its entry boxes,
// function-key column, live receipt and page area, and the settings every other
// form reads through the global Form1. Terminal layer.
#pragma once

#include "platform/rtl/inifile.h"
#include "platform/vcl/form.h"
#include "platform/vcl/strings_list.h"

#include <QString>

#include <array>
#include <memory>

class TButton;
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
    TLabel* lCustCode = nullptr; // HD_CODE of the sale header
    TLabel* lCustName = nullptr; // HD_BNAME
    TLabel* lCustBalLbl = nullptr;
    TLabel* lCustBal = nullptr; // TotalBal of the customer
    TLabel* lPointslbl = nullptr;
    TLabel* lPoints = nullptr;
    TRichEdit* RichEdit1 = nullptr;
    TGroupBox* gbSale = nullptr;
    TLabel* lTranLbl = nullptr;
    TLabel* lTran = nullptr; // HD_TRAN
    TLabel* lTxblLbl = nullptr;
    TLabel* lTxbl = nullptr; // HD_TXBL
    TLabel* lNonTxblLbl = nullptr;
    TLabel* lNonTxbl = nullptr; // HD_NONTXBL
    TLabel* lTaxLbl = nullptr;
    TLabel* lTax = nullptr; // HD_TAX
    TLabel* llines = nullptr;
    TButton* fcShapeBtn1 = nullptr;
    TButton* fcShapeBtn2 = nullptr;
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

    // Lays the twelve F-key buttons out evenly over the column.
    void Panel4Resize();

    // Settings of the ini file and their effects on the screen (steps 7 to 12
    // of FormCreate).
    void ReadSettings();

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
