// SaleScreen: the one interface through which the sale's core reaches the sale
// screen: the message and yes/no boxes, the keypad and comment prompts, the
// receipt, the devices, the exception report, and the sale screen's own steps
// that an operation calls in its middle (choice panels, serial entry, questions).
// The sale screen (TForm1) implements it; the core's tests use a scripted one.
// Terminal layer (the sale's core).
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <exception>

class Tdm;

namespace tavro::terminal {

// The colour of the balance line: red while money is due, lime for the change
// of a closed sale.
enum class BalanceColour { Unchanged, Red, Lime };

class SaleScreen
{
public:
    virtual ~SaleScreen() = default;

    // --- what the sale screen shows of the running sale
    // The text of the station box: the station a new sale starts at.
    virtual QString StationEntry() const = 0;
    // A sale has started: the station box is disabled, the balance line reads
    // "Change" over 0.00 in red, the counts are nought and the sale box shows.
    virtual void ShowSaleStarted() = 0;
    // The balance line: its title, its amount ("%11.2m") and its colour.
    virtual void ShowBalance(const QString& Title, double Amount, BalanceColour Colour) = 0;
    // The counts label under the receipt.
    virtual void ShowLineCounts(const QString& Caption) = 0;
    // The sale has ended: the customer and sale boxes hidden, the counts empty,
    // the station box enabled, and the post-sale clearing due.
    virtual void ShowSaleFinished() = 0;

    // --- messages and prompts (the shared services of the sale screen)
    virtual void MessageOk(const QString& Text, const QString& Caption) = 0;
    // 6 for the first button, 7 for the second.
    virtual int MessageYesNo(const QString& Text, const QString& Caption, const QString& YesCaption,
                             const QString& NoCaption)
        = 0;
    // Value is empty unless the keypad closed with OK.
    virtual void TouchpadPrompt(const QString& Caption, bool Numeric, const QString& Initial,
                                QString& Value)
        = 0;
    // Empty unless the keyboard closed with ENTER.
    virtual QString CommentsPrompt(const QString& Prompt, const QString& Caption, int Lines,
                                   int MaxLen)
        = 0;
    // True when the password dialog closed with the expected password.
    virtual bool AskPassword(const QString& Prompt, const QString& Expected) = 0;
    // The platform's plain message box (progress texts, short failure texts).
    virtual void ShowMessage(const QString& Text) = 0;
    // The application's exception report.
    virtual void HandleException(const std::exception& e) = 0;

    // --- the receipt of the running sale (the lines of RichEdit1)
    virtual QStringList ReceiptLines() const = 0;
    virtual void AddReceiptLines(const QStringList& Lines) = 0;
    // Puts Line before line `Index` (0 is the first); past the end it is added.
    virtual void InsertReceiptLine(int Index, const QString& Line) = 0;
    virtual void ClearReceipt() = 0;

    // --- devices
    virtual void PrintLines(const QStringList& Lines, const QString& PrinterName) = 0;
    virtual void OpenCashDrawer() = 0;
    virtual void PoleDisplay(const QString& Line1, const QString& Line2) = 0;

    // --- the sale screen's steps inside an operation (each shows its own form)
    // The student of the sale or line; empty when none was chosen.
    virtual QString StudentLookup(const QString& Caption) = 0;
    // The salesperson (or student) picked; empty when none was picked.
    virtual QString StudentChoicePanel() = 0;
    // The package level picked for an item with these PRICE_QUAN1..10, 1 to 10;
    // 1 when the panel was closed without a pick.
    virtual int PackageChoicePanel(const std::array<double, 10>& PackageSizes) = 0;
    // Quantity serial numbers of item Code into Serials; false: the item must
    // not be sold.
    virtual bool EnterSerials(const QString& Code, double Quantity, QStringList& Serials) = 0;
    // The item's follow-on page, recipe choice and category choice panels, after
    // its line LineRef was stored.
    virtual void CheckRecipes(const QString& Code, double LineRef) = 0;
    // The line questions of the student food-service options for a stored line.
    virtual void AskLineQuestions(double Tran, double LineRef) = 0;
    // The invoice questions of a closed student sale Tran.
    virtual void InvoiceQuestions(double Tran) = 0;
    // The card dialog for a tender of Amount on a slot that asks for card
    // authorisation; true when the card was approved (the dialog has told the
    // operator otherwise).
    virtual bool AuthoriseCard(double Amount) = 0;
    // Shows the open reward points of the sale's customer.
    virtual void ShowPoints() = 0;
    // The station login dialog (function code LI).
    virtual void LoginStation() = 0;

    // --- start-up
    // Binds the screen's data-bound boxes to the data module's sources; the data
    // module calls it when it is made, after the sale screen.
    virtual void ConnectDataSources(Tdm& Module) = 0;
};

} // namespace tavro::terminal
