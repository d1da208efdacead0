// Test support for the sale's core without any GUI.
#include "tests/support/terminal/core/scripted_sale_screen.h"

#include "platform/db/dictionary.h"
#include "platform/db/tbtable.h"
#include "terminal/tillbrookdm.h"

namespace tavro::test {

void ScriptedSaleScreen::ShowBalance(const QString& Title, double Amount,
                                     tavro::terminal::BalanceColour)
{
    balance = Title + QLatin1Char(' ') + QString::number(Amount, 'f', 2);
}

void ScriptedSaleScreen::MessageOk(const QString& Text, const QString& Caption)
{
    shown << Caption + QStringLiteral(": ") + Text;
}

int ScriptedSaleScreen::MessageYesNo(const QString& Text, const QString& Caption, const QString&,
                                     const QString&)
{
    shown << Caption + QStringLiteral(": ") + Text;
    return yesNoAnswers.isEmpty() ? 7 : yesNoAnswers.takeFirst();
}

void ScriptedSaleScreen::TouchpadPrompt(const QString& Caption, bool, const QString&,
                                        QString& Value)
{
    shown << QStringLiteral("keypad: ") + Caption;
    Value = promptAnswers.isEmpty() ? QString() : promptAnswers.takeFirst();
}

QString ScriptedSaleScreen::CommentsPrompt(const QString& Prompt, const QString&, int, int)
{
    shown << QStringLiteral("keyboard: ") + Prompt;
    return promptAnswers.isEmpty() ? QString() : promptAnswers.takeFirst();
}

bool ScriptedSaleScreen::AskPassword(const QString& Prompt, const QString& Expected)
{
    shown << QStringLiteral("password: ") + Prompt;
    return !promptAnswers.isEmpty() && promptAnswers.takeFirst() == Expected;
}

void ScriptedSaleScreen::ShowMessage(const QString& Text)
{
    shown << Text;
}

void ScriptedSaleScreen::HandleException(const std::exception& e)
{
    shown << QStringLiteral("exception: ") + QString::fromUtf8(e.what());
}

void ScriptedSaleScreen::InsertReceiptLine(int Index, const QString& Line)
{
    if (Index < 0 || Index >= receipt.size())
        receipt << Line;
    else
        receipt.insert(Index, Line);
}

void ScriptedSaleScreen::PrintLines(const QStringList& Lines, const QString& PrinterName)
{
    printed << PrintJob{PrinterName, Lines};
}

void ScriptedSaleScreen::PoleDisplay(const QString& Line1, const QString& Line2)
{
    pole << Line1 + QLatin1Char('|') + Line2;
}

CoreFixture::CoreFixture()
    : m_store(std::make_unique<StoreFixture>(tavro::db::storeDictionary()))
    , m_core(std::make_unique<tavro::terminal::SaleCore>(m_screen))
{}

CoreFixture::~CoreFixture()
{
    delete dm;
    dm = nullptr;
}

void CoreFixture::addRow(const QString& table, const QVariantMap& fields)
{
    TtbTable t;
    t.setTableName(table);
    t.Open();
    t.Append();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        t.FieldByName(it.key()).setValue(it.value());
    t.Post();
    t.Close();
}

void CoreFixture::createDataModule()
{
    dm = new Tdm;
    dm->runCreate();
}

} // namespace tavro::test
