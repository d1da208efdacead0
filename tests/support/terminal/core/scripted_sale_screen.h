// Test support for the sale's core without any GUI: a SaleScreen that records
// what the core shows (messages, receipt lines, print jobs, pole texts) and
// answers its prompts from a script, and a core made on it over a fresh store.
#pragma once

#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"
#include "tests/support/store_fixture.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tavro::test {

class ScriptedSaleScreen : public tavro::terminal::SaleScreen
{
public:
    struct PrintJob
    {
        QString printer;
        QStringList lines;
    };

    QString stationEntry; // the station box
    QString balance;      // "title amount" of the balance line
    QString lineCounts;
    int salesStarted = 0;
    int salesFinished = 0;

    // "caption: text" of every message box, plain box ("text") and exception
    // report ("exception: text"), in order.
    QStringList shown;
    QStringList receipt;
    QList<PrintJob> printed;
    QStringList pole; // "line1|line2"
    int drawerOpenings = 0;
    // Answers: yes/no results and keypad or keyboard texts, taken in order;
    // when they run out, yes/no answers 7 and prompts are cancelled.
    QList<int> yesNoAnswers;
    QStringList promptAnswers;

    QString StationEntry() const override { return stationEntry; }
    void ShowSaleStarted() override { ++salesStarted; }
    void ShowBalance(const QString& Title, double Amount, tavro::terminal::BalanceColour) override;
    void ShowLineCounts(const QString& Caption) override { lineCounts = Caption; }
    void ShowSaleFinished() override { ++salesFinished; }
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
    QStringList ReceiptLines() const override { return receipt; }
    void AddReceiptLines(const QStringList& Lines) override { receipt << Lines; }
    void InsertReceiptLine(int Index, const QString& Line) override;
    void ClearReceipt() override { receipt.clear(); }
    void PrintLines(const QStringList& Lines, const QString& PrinterName) override;
    void OpenCashDrawer() override { ++drawerOpenings; }
    void PoleDisplay(const QString& Line1, const QString& Line2) override;
    QString StudentLookup(const QString&) override { return {}; }
    QString StudentChoicePanel() override { return {}; }
    int PackageChoicePanel(const std::array<double, 10>&) override { return 1; }
    bool EnterSerials(const QString&, double, QStringList&) override { return false; }
    void CheckRecipes(const QString&, double) override {}
    void AskLineQuestions(double, double) override {}
    void InvoiceQuestions(double) override {}
    bool AuthoriseCard(double) override { return false; }
    void ShowPoints() override {}
    void LoginStation() override {}
    void ConnectDataSources(Tdm&) override {}
};

// A fresh store with every table of the dictionary, the core on a scripted
// screen with default settings, and the data module made on them.
class CoreFixture
{
public:
    CoreFixture();
    ~CoreFixture();
    CoreFixture(const CoreFixture&) = delete;
    CoreFixture& operator=(const CoreFixture&) = delete;

    // Appends one row to a table of the store (fields by name; others default).
    void addRow(const QString& table, const QVariantMap& fields);
    // Makes the data module (DataModuleCreate runs with the core's settings).
    void createDataModule();

    StoreFixture& store() { return *m_store; }
    ScriptedSaleScreen& screen() { return m_screen; }
    tavro::terminal::SaleCore& core() { return *m_core; }

private:
    std::unique_ptr<StoreFixture> m_store;
    ScriptedSaleScreen m_screen;
    std::unique_ptr<tavro::terminal::SaleCore> m_core;
};

} // namespace tavro::test
