// The sale screen's frame: its components and their layout, its sale's core,
// FormCreate, the close refusal, the F-key column's layout and the SaleScreen
// services it forwards. Terminal layer; the settings are read in sale_settings.cpp.
#include "terminal/tillbrookunit.h"

#include "platform/os/registry.h"
#include "platform/rtl/format.h"
#include "platform/rtl/fileutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/db_text.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/fonts.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/progress_bar.h"
#include "platform/vcl/rich_edit.h"
#include "platform/vcl/timer.h"
#include "terminal/dosmove.h"
#include "terminal/function_codes.h"
#include "terminal/sale_devices.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

#include <QFontMetrics>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>

// Builds the main window of the till, lays it out and gives the sale's core a screen to report
// through. The constructor makes the core, then every component, then the table of function codes;
// FormCreate later reads the data path and the settings and shows the first page. During a sale
// the core calls the Show and receipt methods, which only write to labels, boxes and the receipt,
// while the sale's own state stays in Context(). ConnectDataSources ties the database texts to the
// data module's sources, so those follow the tables without further calls. Most of the remaining
// methods pass straight on to free functions of the same name.
TForm1* Form1 = nullptr;

namespace tavro::terminal {

namespace {
// Holds the path in a function-local static, built on the first call, so it is ready even when
// asked for during static initialisation. It returns a reference because setProgramFileName
// assigns through it.
QString& programFileOverride()
{
    static QString path;
    return path;
}
} // namespace

// Decides on each call, so a path put in place later takes effect from the next call on. Without
// an override it needs Application to exist.
QString programFileName()
{
    const QString& path = programFileOverride();
    return path.isEmpty() ? Application->ExeName() : path;
}

void setProgramFileName(const QString& path)
{
    programFileOverride() = path;
}

} // namespace tavro::terminal

namespace {

TLabel* makeLabel(QWidget* parent, const QString& name, const QString& caption, int left, int top)
{
    auto* label = new TLabel(parent, name, caption);
    label->move(left, top);
    return label;
}

// The text shows no field until ConnectDataSources gives it a field name and a source.
TDBText* makeDBText(QWidget* parent, const QString& name, int left, int top)
{
    auto* text = new TDBText(parent, name);
    text->move(left, top);
    return text;
}

// The receipt is 40 columns wide: the largest fixed-pitch font whose 40
// characters fit the receipt box, so no line is ever cut at the right.
void fitReceiptFont(TRichEdit& receipt, int boxWidth)
{
    // The scroll bar's width is taken off whether or not one is showing, so the text still fits
    // once the receipt grows long enough to need it.
    const int scrollBar = receipt.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // What is left for text. With a 328 pixel box, a 16 pixel scroll bar, a 1 pixel frame and a 4
    // pixel margin it is 328 - 16 - 2 - 8 - 2 = 300, so a character may be at most 7.5 pixels
    // wide.
    const int room = boxWidth - scrollBar - 2 * receipt.frameWidth()
                     - 2 * int(receipt.document()->documentMargin()) - 2;
    QFont font = receipt.font();
    // Tries 16 pixels first and goes down to 7, stopping at the first size that fits. Size 7 is
    // the floor: it is what remains if no size passes the test.
    for (int size = 16; size > 6; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(QString(40, QLatin1Char('W'))) <= room)
            break;
    }
    receipt.setFont(font);
}

// Every entry box shares the upper-case input, the height and the button width set here; only
// position and width differ.
TButtonEdit* makeEntryBox(QWidget* parent, const QString& name, int left, int top, int width)
{
    auto* box = new TButtonEdit(parent, name);
    box->setCharCase(ecUpperCase);
    box->setBounds(left, top, width, 27);
    box->setButtonWidth(40);
    return box;
}

TPanel* makePanel(QWidget* parent, const QString& name, TAlign align, int width, int height,
                  int top = 0)
{
    auto* panel = new TPanel(parent, name);
    // Aligned siblings stack by their tops, as the resource's Top values order them.
    panel->setBounds(0, top, width, height);
    // Set after the bounds, so the panel already has its top and its size when it takes its place
    // among its aligned siblings.
    panel->setAlign(align);
    return panel;
}

} // namespace

// The settings members are references into the core's settings, not copies, so they show whatever
// ReadSettings puts there. m_core must stay declared before them and before Devices: members are
// initialised in order of declaration, and destroyed in reverse, so the core outlives both.
TForm1::TForm1(QWidget* parent)
    : TForm(parent)
    , m_core(std::make_unique<tavro::terminal::SaleCore>(*this))
    , FameExport(m_core->settings().FameExport)
    , GemCorExport(m_core->settings().GemCorExport)
    , EndLines(m_core->settings().EndLines)
    , PrinterName(m_core->settings().PrinterName)
    , OrderDesc(m_core->settings().OrderDesc)
    , Devices(std::make_unique<SaleDevices>(m_core->settings()))
{
    setObjectName(QStringLiteral("Form1"));
    setCaption(QStringLiteral("Tillbrook"));
    setPosition(poScreenCenter);
    setClientSize(1024, 768);
    setWindowState(wsMaximized);
    buildComponents();
    registerFunctionCodes();
}

void TForm1::registerFunctionCodes()
{
    tavro::terminal::addAllFunctionCodes(Core().functions(), *this);
}

// Clears the global pointer only when it points at this form, so destroying another instance
// leaves the one in use reachable.
TForm1::~TForm1()
{
    if (Form1 == this)
        Form1 = nullptr;
}

// Creates the whole component tree in code. Order matters: parents come before children, and
// Panel4's handler and the tab order need components made earlier. The left column's numbers add
// up: Panel1 takes 41, pnlItem 83 from top 41, and Panel6 starts at 124 with the remaining 644 of
// 768.
void TForm1::buildComponents()
{
    // Right part first: aligned siblings take their room in creation order.
    Panel3 = makePanel(this, QStringLiteral("Panel3"), alRight, 459, 768);
    Panel5 = makePanel(this, QStringLiteral("Panel5"), alClient, 565, 768);

    Panel1 = makePanel(Panel5, QStringLiteral("Panel1"), alTop, 565, 41);
    lOperator = makeLabel(Panel1, QStringLiteral("lOperator"), QStringLiteral("Operator:"), 8, 12);
    eOper = makeEntryBox(Panel1, QStringLiteral("eOper"), 72, 7, 150);
    // Operator entries are echoed as asterisks, so the code typed is not readable on the screen.
    eOper->setPasswordChar(QLatin1Char('*'));
    lStation = makeLabel(Panel1, QStringLiteral("lStation"), QStringLiteral("Station:"), 236, 12);
    eStat = makeEntryBox(Panel1, QStringLiteral("eStat"), 292, 7, 120);
    ProgressBar1 = new TProgressBar(Panel1, QStringLiteral("ProgressBar1"));
    ProgressBar1->setBounds(424, 12, 130, 17);
    ProgressBar1->Hide();

    pnlItem = makePanel(Panel5, QStringLiteral("pnlItem"), alTop, 565, 83, 41);
    lItemCode = makeLabel(pnlItem, QStringLiteral("lItemCode"), QStringLiteral("Item Code:"), 8, 8);
    eMain = makeEntryBox(pnlItem, QStringLiteral("eMain"), 8, 28, 345);
    lQuantity
        = makeLabel(pnlItem, QStringLiteral("lQuantity"), QStringLiteral("Quantity:"), 368, 8);
    eQuan = makeEntryBox(pnlItem, QStringLiteral("eQuan"), 368, 28, 121);
    eQuan->setText(QStringLiteral("1.00"));

    Panel6 = makePanel(Panel5, QStringLiteral("Panel6"), alClient, 565, 644, 124);
    Panel7 = makePanel(Panel6, QStringLiteral("Panel7"), alBottom, 565, 39);
    Panel7->setColor(clBlack);
    lTitle = new TLabel(Panel7, QStringLiteral("lTitle"), QStringLiteral("Balance:"));
    lBalance = new TLabel(Panel7, QStringLiteral("lBalance"), QStringLiteral("0.00"));
    for (TLabel* label : {lTitle, lBalance}) {
        // Must come before the measuring below: the widths of both labels and the height of Panel7
        // are derived from this font.
        label->setFont(vclFont(QStringLiteral("Arial"), 32));
        label->setFontColor(clLime);
    }
    // Sized once for the widest text each shows, so that a new balance repaints
    // the label alone and moves nothing around it.
    const QFontMetrics balanceFont(lBalance->font());
    lTitle->setAutoSize(false);
    lTitle->resize(balanceFont.horizontalAdvance(QStringLiteral("Balance:")) + 8,
                   balanceFont.height());
    lBalance->setAutoSize(false);
    lBalance->resize(balanceFont.horizontalAdvance(QStringLiteral("($99,999,999.99)")) + 8,
                     balanceFont.height());
    // The balance line is never lower than its font.
    Panel7->setHeight(std::max(39, std::max(lTitle->height(), lBalance->height())));
    lTitle->setAlign(alLeft);
    lBalance->setAlignment(taRightJustify);
    lBalance->setAlign(alRight);

    Panel8 = makePanel(Panel3, QStringLiteral("Panel8"), alLeft, 328, 768);
    gbCust
        = new TGroupBox(Panel8, QStringLiteral("gbCust"), QStringLiteral(" Customer Information "));
    gbCust->resize(328, 105);
    gbCust->setAlign(alTop);
    // Starts hidden, and ShowSaleFinished hides it again at the end of each sale.
    gbCust->Hide();
    lCustCode = makeDBText(gbCust, QStringLiteral("lCustCode"), 8, 20);
    lCustName = makeDBText(gbCust, QStringLiteral("lCustName"), 8, 40);
    lCustBalLbl
        = makeLabel(gbCust, QStringLiteral("lCustBalLbl"), QStringLiteral("Balance:"), 8, 60);
    lCustBal = makeDBText(gbCust, QStringLiteral("lCustBal"), 72, 60);
    lPointslbl = makeLabel(gbCust, QStringLiteral("lPointslbl"), QStringLiteral("Points:"), 8, 80);
    lPoints = makeLabel(gbCust, QStringLiteral("lPoints"), {}, 72, 80);
    lPointslbl->Hide();
    lPoints->Hide();

    gbSale = new TGroupBox(Panel8, QStringLiteral("gbSale"), QStringLiteral(" Sale Information "));
    gbSale->resize(328, 137);
    gbSale->setAlign(alBottom);
    gbSale->Hide();
    lTranLbl = makeLabel(gbSale, QStringLiteral("lTranLbl"), QStringLiteral("Tran#:"), 8, 20);
    lTran = makeDBText(gbSale, QStringLiteral("lTran"), 80, 20);
    lTxblLbl = makeLabel(gbSale, QStringLiteral("lTxblLbl"), QStringLiteral("Txbl:"), 8, 40);
    lTxbl = makeDBText(gbSale, QStringLiteral("lTxbl"), 80, 40);
    lNonTxblLbl
        = makeLabel(gbSale, QStringLiteral("lNonTxblLbl"), QStringLiteral("Non-Txbl:"), 8, 60);
    lNonTxbl = makeDBText(gbSale, QStringLiteral("lNonTxbl"), 80, 60);
    lTaxLbl = makeLabel(gbSale, QStringLiteral("lTaxLbl"), QStringLiteral("Tax:"), 8, 80);
    lTax = makeDBText(gbSale, QStringLiteral("lTax"), 80, 80);
    llines = makeLabel(gbSale, QStringLiteral("llines"), QStringLiteral("# of Lines:"), 8, 104);
    // Their texts change with every item: a fixed size repaints each label
    // alone and spares measuring its text again (the totals reach to the arrows).
    llines->setAutoSize(false);
    // Starting at 8 and 240 wide, the label ends at 248, short of the arrow buttons at 260.
    llines->resize(240, llines->height());
    for (TDBText* total : {lTran, lTxbl, lNonTxbl, lTax}) {
        total->setAutoSize(false);
        // From left 80 a width of 176 ends at 256, four pixels before the arrow buttons. A wider
        // total would run under them.
        total->resize(176, total->fontMetrics().height());
    }
    fcShapeBtn1 = new TfcShapeBtn(gbSale, QStringLiteral("fcShapeBtn1"));
    fcShapeBtn1->setShape(bsTriangleUp);
    fcShapeBtn1->setBounds(260, 20, 56, 50);
    fcShapeBtn2 = new TfcShapeBtn(gbSale, QStringLiteral("fcShapeBtn2"));
    fcShapeBtn2->setShape(bsTriangleDown);
    fcShapeBtn2->setBounds(260, 76, 56, 50);
    for (TfcShapeBtn* button : {fcShapeBtn1, fcShapeBtn2})
        button->setFocusPolicy(Qt::NoFocus);

    RichEdit1 = new TRichEdit(Panel8, QStringLiteral("RichEdit1"));
    RichEdit1->setAlign(alClient);
    // The receipt is read, never typed into: the keyboard stays with the boxes.
    RichEdit1->setFocusPolicy(Qt::NoFocus);
    // Texts that change with every item paint their own background, so that
    // the boxes they sit in are not painted again under them.
    for (QWidget* text :
         std::initializer_list<QWidget*>{lTran, lTxbl, lNonTxbl, lTax, llines, lTitle, lBalance})
        text->setAutoFillBackground(true);
    // Panel8's width is used because the receipt fills that panel from side to side. The fit is
    // made once, here, so a change of Panel8's width needs another call.
    fitReceiptFont(*RichEdit1, Panel8->Width());

    Panel4 = makePanel(Panel3, QStringLiteral("Panel4"), alClient, 129, 768);
    static const char* const captions[12] = {
        "F1-Help", "F2-Inv.", "F3-Quan",  "F4-Delete", "F5-Funcs", "F6-Disc",
        "F7-AR",   "F8-CC",   "F9-Check", "F10-Cash",  "F11-Save", "F12-Find",
    };
    // Pointers to the members, in the same order as the captions, let one loop create all twelve
    // buttons and store each in its own member.
    TButton** members[12]
        = {&bf1, &bf2, &bF3, &bf4, &bf5, &bf6, &bf7, &bf8, &bf9, &bf10, &bf11, &bf12};
    for (int k = 0; k < 12; ++k) {
        // The third button is spelled bF3 like its member, the others bf1, bf2, bf4 and so on: k =
        // 2 gives bF3, k = 3 gives bf4.
        const QString name = k == 2 ? QStringLiteral("bF3") : QStringLiteral("bf%1").arg(k + 1);
        auto* button = new TButton(Panel4, name, QString::fromLatin1(captions[k]));
        button->setFont(touchFont());
        // Keeps the buttons out of the tab order, so moving between fields stays within the entry
        // boxes.
        button->setTabStop(false);
        // Panel4Resize keeps this left edge and makes the button two pixels narrower than the
        // column, which leaves one pixel free on each side.
        button->setLeft(1);
        *members[k] = button;
    }
    // Assigned only after the loop, because Panel4Resize uses all twelve button pointers and would
    // meet null ones before that.
    Panel4->OnResize = [this] { Panel4Resize(); };

    Timer2 = new TTimer(this, QStringLiteral("Timer2"));
    Timer2->setInterval(150);
    // Both timers are created stopped; building the form starts neither.
    Timer2->setEnabled(false);
    ccTimer = new TTimer(this, QStringLiteral("ccTimer"));
    ccTimer->setInterval(250);
    ccTimer->setEnabled(false);

    // Chains operator, station, item code and quantity. Each call places its second box right
    // after its first, so the calls must stay in this sequence.
    setTabOrder(eOper, eStat);
    setTabOrder(eStat, eMain);
    setTabOrder(eMain, eQuan);
    Panel4Resize();
    connectEntryHandlers();
}

// The order is the order on the screen: Panel4Resize stacks the buttons from the top as they are
// listed here.
std::array<TButton*, 12> TForm1::FunctionButtons() const
{
    return {bf1, bf2, bF3, bf4, bf5, bf6, bf7, bf8, bf9, bf10, bf11, bf12};
}

// Divides the height in whole pixels and leaves any remainder empty at the bottom. A height of 768
// gives 64 each, with tops at 0, 64 and so on to 704; a height of 700 gives 58 each and leaves 4
// pixels over.
void TForm1::Panel4Resize()
{
    const int h = Panel4->Height() / 12;
    int top = 0;
    for (TButton* button : FunctionButtons()) {
        button->setBounds(button->Left(), top, Panel4->Width() - 2, h);
        top += h;
    }
}

// The order counts: the page classes are registered and LoadedPanels exists before
// ShowDefaultPage, and DataPath is filled before both the page and the settings are read.
void TForm1::FormCreate()
{
    DoubleBuffered = true; // Qt paints every widget through a back buffer already
    RegisterPageClasses();
    LoadedPanels = std::make_unique<TStringList>();
    // The data directory comes from the machine-wide database alias, not from the ini file.
    DataPath
        = tavro::os::readMachineValue(QStringLiteral("\\Software\\Titan\\Btrieve\\Aliases\\Tavro"),
                                      QStringLiteral("PhysicalName"));
    ShowDefaultPage();
    Context().Sale.FollowOnItems.clear();
    ReadSettings();
    Context().Sale.TableAssigned = false;
    // The first entry of a run is the operator's: the cursor waits in its box.
    setActiveControl(eOper);
}

// Refuses to close while a sale is started, otherwise lets go of what the run held. After an
// accepted close IniFile and LoadedPanels are null, so nothing may read settings or load pages
// through them.
void TForm1::FormClose(TCloseAction& Action)
{
    if (Context().SaleStarted()) {
        MessageOk(
            QStringLiteral("There is a sale started.  Complete the transaction and then close."),
            QStringLiteral("TavroPOS Message"));
        // Puts the cursor back in the item box, so the operator can go on with the sale at once.
        eMain->SetFocus();
        // caNone cancels the close; the early return leaves the ini file and the page list in
        // place for the sale that goes on.
        Action = caNone;
        return;
    }
    Context().Sale.FollowOnItems.clear();
    IniFile.reset();
    LoadedPanels.reset();
}

QString TForm1::StationEntry() const
{
    return eStat->Text();
}

// Sets the screen for a new sale and is undone by ShowSaleFinished. Clearing SaleDone withdraws a
// clearing still due from the sale before, which would otherwise be taken as due during this one.
void TForm1::ShowSaleStarted()
{
    SaleDone = false;
    ShowBalance(QStringLiteral("Change"), 0, tavro::terminal::BalanceColour::Red);
    ShowLineCounts(QStringLiteral("# Lines: 0    # Units: 0"));
    // The station cannot be changed while a sale runs; ShowSaleFinished enables the box again.
    eStat->setEnabled(false);
    gbSale->Show();
}

void TForm1::ShowBalance(const QString& Title, double Amount, tavro::terminal::BalanceColour Colour)
{
    // Unchanged keeps the colours of the last call. Of the other values, Red gives red and
    // anything else lime, and title and amount always take the same colour.
    if (Colour != tavro::terminal::BalanceColour::Unchanged) {
        const QColor colour = Colour == tavro::terminal::BalanceColour::Red ? clRed : clLime;
        lTitle->setFontColor(colour);
        lBalance->setFontColor(colour);
    }
    lTitle->setCaption(Title);
    // Formats as money with two decimals, padded on the left to 11 characters: with a dollar sign,
    // 12.5 becomes $12.50 after five spaces. The label was sized for amounts up to
    // ($99,999,999.99).
    lBalance->setCaption(Format(QStringLiteral("%11.2m"), Amount));
}

void TForm1::ShowLineCounts(const QString& Caption)
{
    llines->setCaption(Caption);
}

// Leaves the balance line and the receipt as they are, so the operator can still read the change
// due. SaleDone marks that their clearing is still to come.
void TForm1::ShowSaleFinished()
{
    gbCust->Hide();
    gbSale->Hide();
    llines->setCaption(QString());
    SaleDone = true;
    eStat->setEnabled(true);
}

// The leading :: here and in the forwarding methods below picks the free function. Without it the
// name would find this member, which would then call itself without end.
void TForm1::MessageOk(const QString& Text, const QString& Caption)
{
    ::MessageOk(Text, Caption);
}

int TForm1::MessageYesNo(const QString& Text, const QString& Caption, const QString& YesCaption,
                         const QString& NoCaption)
{
    return ::MessageYesNo(Text, Caption, YesCaption, NoCaption);
}

void TForm1::TouchpadPrompt(const QString& Caption, bool Numeric, const QString& Initial,
                            QString& Value)
{
    ::TouchpadPrompt(Caption, Numeric, Initial, Value);
}

QString TForm1::CommentsPrompt(const QString& Prompt, const QString& Caption, int Lines, int MaxLen)
{
    return ::CommentsPrompt(Prompt, Caption, Lines, MaxLen);
}

void TForm1::ShowMessage(const QString& Text)
{
    ::ShowMessage(Text);
}

void TForm1::HandleException(const std::exception& e)
{
    Application->HandleException(e);
}

// Returns a copy of the lines, so changing the result does not change the receipt on the screen.
QStringList TForm1::ReceiptLines() const
{
    return RichEdit1->Lines()->toStringList();
}

void TForm1::AddReceiptLines(const QStringList& Lines)
{
    RichEdit1->AppendLines(Lines);
}

// Puts the line before the one now at Index; an index outside the receipt appends instead. With
// five lines, 2 makes it the third line, while 5 or -1 adds it at the end.
void TForm1::InsertReceiptLine(int Index, const QString& Line)
{
    TStrings& receipt = *RichEdit1->Lines();
    if (Index < 0 || Index >= receipt.Count())
        receipt.Add(Line);
    else
        receipt.Insert(Index, Line);
}

void TForm1::ClearReceipt()
{
    RichEdit1->Clear();
}

QString TForm1::CenterText(const QString& S, int Width)
{
    return ::CenterText(S, Width);
}

QString TForm1::FormatDecimals(double Value, int Decimals)
{
    return ::FormatDecimals(Value, Decimals);
}

double TForm1::Round2(double Value)
{
    return ::Round2(Value);
}

QString TForm1::TransTypeText(const QString& TypeCode)
{
    return ::TransTypeText(TypeCode);
}

QString TForm1::ReadFirstLine(const QString& FileName)
{
    return ::ReadFirstLine(FileName);
}

// Works through a table with one row for each database text. The customer's balance comes from the
// customer table, the other fields from the sale header, so the balance follows whichever customer
// row is current there. The module's data sources must already be created.
void TForm1::ConnectDataSources(Tdm& module)
{
    const struct
    {
        TDBText* text;
        TDataSource* source;
        const char* field;
        const char* format;
    } bindings[] = {
        {lCustCode, module.dsKRCSHEAD, "HD_CODE", nullptr},
        {lCustName, module.dsKRCSHEAD, "HD_BNAME", nullptr},
        {lCustBal, module.dsKRARMAIN, "TotalBal", "%m"},
        {lTran, module.dsKRCSHEAD, "HD_TRAN", nullptr},
        {lTxbl, module.dsKRCSHEAD, "HD_TXBL", nullptr},
        {lNonTxbl, module.dsKRCSHEAD, "HD_NONTXBL", nullptr},
        {lTax, module.dsKRCSHEAD, "HD_TAX", "%m"},
    };
    for (const auto& b : bindings) {
        // A null format leaves the text's own display format alone; only the balance and the tax
        // are given the money format.
        if (b.format)
            b.text->setDisplayFormat(QString::fromLatin1(b.format));
        // The field name is set before the source, so the text already knows which field to show
        // when the source is attached.
        b.text->setDataField(QString::fromLatin1(b.field));
        b.text->setDataSource(b.source);
    }
}
