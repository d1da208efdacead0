// The sale screen's function-code dispatcher and the small functions the keys and
// function codes reach directly: operator change, purge of deleted sales, the
// password check, help, quantity prompt, about box, dine-in question and catalog
// lookup. Terminal layer.
#include "terminal/sale/function_table.h"
#include "terminal/sale/outside_programs.h"
#include "terminal/sale/sale_deleted.h"
#include "terminal/sale/sale_dine_in.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/os/program_starter.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/label.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/dialogs/krcslgin_form.h"
#include "terminal/sale/function_table.h"
#include "terminal/sale/outside_programs.h"
#include "terminal/sale/sale_deleted.h"
#include "terminal/sale/sale_dine_in.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/wildcard.h"
#include "terminal/tillbrookdm.h"
#include "terminal/twabout.h"
#include "terminal/twpassword.h"

#include <array>

namespace {

const QString kMessageCaption = QStringLiteral("TavroPOS Message");

// Opens the help file at a topic as the desktop's help viewer would; a missing
// file is reported to the operator.
void helpJump(const QString& helpFile, const QString& topic)
{
    Q_UNUSED(topic); // the desktop opener has no way to take a topic
    const QString file
        = FileExists(helpFile)
              ? helpFile
              : IncludeTrailingPathDelimiter(Form1 ? Form1->Settings().ExePath : QString())
                    + helpFile;
    if (!FileExists(file)) {
        ShowMessage(QStringLiteral("Cannot find the help file %1.").arg(helpFile));
        return;
    }
    tavro::os::programStarter().openWithDesktop(file);
}

} // namespace

void TForm1::RunFunction(const QString& Command)
{
    const auto [code, argument] = tavro::terminal::splitFunctionCommand(Command);
    if (!FunctionAllowed(code))
        return;
    // A code of the menu table that runs no function does nothing after the checks.
    if (const tavro::terminal::FunctionEntry* entry = Core().functions().find(code))
        entry->run(argument);
}

bool TForm1::FunctionAllowed(const QString& code)
{
    // A code without its own row must not borrow the checks of another row.
    TtbTable& menu = *dm->tbKRMNMENU;
    if (!tavro::terminal::functionCodeInRange(code) || !menu.FindKey({code})) {
        MessageOk(QStringLiteral("The function code that you entered was not found."),
                  kMessageCaption);
        return false;
    }
    const QString password = menu.FieldByName(QStringLiteral("PASS")).AsString();
    const int level = menu.FieldByName(QStringLiteral("SEC")).AsInteger();

    if (tavro::rtl::FilledBeyondBlanks(password, 5)
        && !AskPassword(QStringLiteral("Enter function password."), password))
        return false;
    if (Context().OperatorLevel() < level) {
        MessageOk(QStringLiteral("Your security level is too low for this option."),
                  QStringLiteral("Security"));
        return false;
    }
    const tavro::terminal::FunctionEntry* entry = Core().functions().find(code);
    if (!entry)
        return true;
    const QString refusal
        = tavro::terminal::FunctionTable::refusalOf(*entry, Context().SaleStarted());
    if (!refusal.isEmpty()) {
        MessageOk(refusal, kMessageCaption);
        eMain->SetFocus();
        return false;
    }
    return true;
}

bool TForm1::AskPassword(const QString& Prompt, const QString& Expected)
{
    if (!wPassword)
        return false;
    wPassword->ePass->Clear();
    wPassword->setActiveControl(wPassword->ePass);
    wPassword->Label1->setCaption(Prompt);
    wPassword->ExpectedPassword = Expected;
    const int result = wPassword->ShowModal();
    return result == mrOk && !wPassword->Cancelled && wPassword->ePass->Text() == Expected;
}

bool TForm1::MatchWildcard(const QString& S, const QString& Pattern)
{
    return tavro::terminal::matchWildcard(S, Pattern);
}

void TForm1::ChangeOperator()
{
    ClearOperator();
}

void TForm1::ClearDeletedSales()
{
    tavro::terminal::ClearDeletedSales(Core());
}

void TForm1::ShowHelp()
{
    Application->setHelpFile(QStringLiteral("Tillbrook.hlp"));
    helpJump(Application->HelpFile(), QStringLiteral("CONTEXT"));
}

void TForm1::QuantityPrompt()
{
    if (IniFile
        && IniFile->ReadBool(QStringLiteral("Options"), QStringLiteral("NoQuantity"), false))
        return;
    QString answer;
    TouchpadPrompt(QStringLiteral("Enter the quantity for the item"), true, QString(), answer);
    if (answer.isEmpty())
        return;
    double quantity = 0;
    eQuan->setText(TryStrToFloat(answer, quantity) ? FloatToStr(quantity) : QStringLiteral("1.00"));
}

void TForm1::ShowAbout()
{
    if (!wAbout)
        return;
    const tavro::terminal::TerminalSettings& settings = Settings();
    wAbout->lDataPath->setCaption(DataPath);
    TStrings& lines = *wAbout->Memo1->Lines();
    lines.Clear();
    lines.Add(QStringLiteral("Printer Name: ") + settings.PrinterName);
    lines.Add(QStringLiteral("Cash Drawer Port: ") + settings.CashDrawerPort);
    lines.Add(QStringLiteral("Cash Drawer Command: ") + settings.CashDrawerCMD);
    lines.Add(QStringLiteral("Pole Display: ") + settings.PoleDisplayPort);
    for (int i = 0; i < static_cast<int>(settings.RemotePrinters.size()); ++i)
        lines.Add(QStringLiteral("Printer %1: ").arg(i + 1) + settings.RemotePrinters[i]);
    wAbout->ShowModal();
}

void TForm1::HardwareInfo()
{
    ShowAbout();
}

void TForm1::DineInCarryOut(int Mode)
{
    tavro::terminal::DineInCarryOut(Core(), Mode);
}

void TForm1::CatalogLookup()
{
    // The program and its answer file live in the configured folder, else beside
    // the terminal, never in whatever folder happens to be current.
    const QString folder = IncludeTrailingPathDelimiter(
        AHMAppStarter1.DefaultPath.isEmpty() ? Settings().ExePath : AHMAppStarter1.DefaultPath);
    const QString station = Context().StationCode();
    // The station's code names a file in the catalog folder, and only there.
    if (!tavro::terminal::usableInFileName(station)) {
        MessageOk(QStringLiteral("The station code \"%1\" can not name the catalog's answer file.")
                      .arg(station),
                  kMessageCaption);
        return;
    }
    const QString answerFile = folder + station + QStringLiteral(".ans");
    if (FileExists(answerFile))
        DeleteFile(answerFile);
    tavro::os::programStarter().runAndWait(folder + AHMAppStarter1.ExeFile, {answerFile}, folder);
    ShowMessage(QStringLiteral("ok"));
}

namespace {

// Prepares the station dialog for one mode and shows it; on OK the sale
// screen's station box takes the station the dialog located, which is returned.
QString showStationDialog(TForm1& screen, int mode)
{
    if (!krcslgin)
        return {};
    const bool login = mode == 0;
    krcslgin->setCaption(login ? QStringLiteral("Login Station")
                               : QStringLiteral("Logout Station"));
    krcslgin->Label2->setCaption(login ? QStringLiteral("Date In:") : QStringLiteral("Date Out:"));
    krcslgin->Label3->setCaption(login ? QStringLiteral("Time In:") : QStringLiteral("Time Out:"));
    krcslgin->Label4->setCaption(login ? QStringLiteral("Starting Cash:")
                                       : QStringLiteral("Ending Cash:"));
    krcslgin->LoginMode = mode;
    krcslgin->eStat->Clear();
    krcslgin->eStartCash->setText(QStringLiteral("0.0"));
    krcslgin->setActiveControl(krcslgin->eStat);
    if (krcslgin->ShowModal() != mrOk)
        return {};
    const QString code = dm->tbkrcsstat->FieldByName(QStringLiteral("CODE")).AsString();
    screen.eStat->setText(code);
    return code;
}

} // namespace

void TForm1::LoginStation()
{
    m_loggedInStation = showStationDialog(*this, 0);
}

void TForm1::LogoutStation()
{
    showStationDialog(*this, 1);
}

namespace tavro::terminal {

void addSmallFunctionCodes(FunctionTable& table, TForm1& form)
{
    auto add = [&table](const char* code, FunctionNeeds needs, std::function<void()> run) {
        table.add(QString::fromLatin1(code), needs,
                  [run = std::move(run)](const QString&) { run(); });
    };
    add("CO", FunctionNeeds::NoSale, [&form] { form.ChangeOperator(); });
    add("CD", FunctionNeeds::NoSale, [&form] { form.ClearDeletedSales(); });
    add("HL", FunctionNeeds::Anything, [&form] { form.ShowHelp(); });
    add("VE", FunctionNeeds::Anything, [&form] { form.ShowAbout(); });
    add("HI", FunctionNeeds::Anything, [&form] { form.HardwareInfo(); });
    // DC asks whatever text follows the code.
    add("DC", FunctionNeeds::Anything, [&form] { form.DineInCarryOut(1); });
    add("PL", FunctionNeeds::Anything, [&form] { form.CatalogLookup(); });
}

void addStationFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(QStringLiteral("LI"), FunctionNeeds::Anything,
              [&form](const QString&) { form.LoginStation(); });
    table.add(QStringLiteral("LO"), FunctionNeeds::Anything,
              [&form](const QString&) { form.LogoutStation(); });
}

} // namespace tavro::terminal
