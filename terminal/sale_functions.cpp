// The sale screen's function-code dispatcher and the small functions the keys and
// function codes reach directly: operator change, purge of deleted sales, the
// password check, help, quantity prompt, about box, dine-in question and catalog
// lookup. Terminal layer.
#include "terminal/function_codes.h"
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
#include "terminal/tillbrookdm.h"
#include "terminal/twabout.h"
#include "terminal/twpassword.h"

#include <array>

namespace tavro::terminal {

FunctionCommand splitFunctionCommand(const QString& command)
{
    if (command.size() > 2)
        return {command.left(2), command.mid(2)};
    return {command, {}};
}

bool functionCodeInRange(const QString& code)
{
    return QString::compare(code, QStringLiteral("AA")) >= 0
           && QString::compare(code, QStringLiteral("ZZ")) <= 0;
}

bool matchWildcard(const QString& s, const QString& pattern)
{
    const qsizetype n = std::min(s.size(), pattern.size());
    if (n == 0)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (pattern.at(i) != QLatin1Char('?') && pattern.at(i) != s.at(i))
            return false;
    }
    return true;
}

} // namespace tavro::terminal

namespace {

const QString kMessageCaption = QStringLiteral("TavroPOS Message");
const QString kSaleStarted = QStringLiteral(
    "There is a sale started.  You can not perform this function at this time.");

struct FunctionEntry
{
    const char* code;
    void (*run)(TForm1& form, const QString& argument);
};

// Every function code and what it runs; only AN uses the argument.
const std::array<FunctionEntry, 39> kFunctions = {{
    {"AN", [](TForm1& f, const QString& a) { f.AddNotesFile(a); }},
    {"AT", [](TForm1& f, const QString&) { f.AddTip(); }},
    {"CO", [](TForm1& f, const QString&) { f.ChangeOperator(); }},
    {"CD", [](TForm1& f, const QString&) { f.ClearDeletedSales(); }},
    {"LI", [](TForm1& f, const QString&) { f.LoginStation(); }},
    {"LO", [](TForm1& f, const QString&) { f.LogoutStation(); }},
    {"NS", [](TForm1& f, const QString&) { f.NoSale(); }},
    {"PA", [](TForm1& f, const QString&) { f.PaymentOnAccount(); }},
    {"PO", [](TForm1& f, const QString&) { f.PaidOut(); }},
    {"RP", [](TForm1& f, const QString&) { f.ReprintSale(); }},
    {"TI", [](TForm1& f, const QString&) { f.ClockIn(); }},
    {"TO", [](TForm1& f, const QString&) { f.ClockOut(); }},
    {"XT", [](TForm1& f, const QString&) { f.XTotals(); }},
    {"ZT", [](TForm1& f, const QString&) { f.ZTotals(); }},
    {"IL", [](TForm1& f, const QString&) { f.bf2Click(); }},
    {"FC", [](TForm1& f, const QString&) { f.AssignCustomer(); }},
    {"GC", [](TForm1& f, const QString&) { f.AddComment(QString()); }},
    {"SO", [](TForm1& f, const QString&) { f.SaveOrder(); }},
    {"CQ", [](TForm1& f, const QString&) { f.SaveOrder(); }},
    {"FU", [](TForm1& f, const QString&) { f.FunctionMenu(); }},
    {"FO", [](TForm1& f, const QString&) { f.FindOrder(); }},
    {"VO", [](TForm1& f, const QString&) { f.VoidSale(); }},
    {"MC", [](TForm1& f, const QString&) { f.MaintainCustomer(QString()); }},
    {"HI", [](TForm1& f, const QString&) { f.HardwareInfo(); }},
    {"RS", [](TForm1& f, const QString&) { f.ResetStations(); }},
    {"DS", [](TForm1& f, const QString&) { f.DeleteSale(); }},
    {"DI", [](TForm1& f, const QString&) { f.DiscountSale(); }},
    {"FX", [](TForm1& f, const QString&) { f.FunctionMenu(); }},
    {"HL", [](TForm1& f, const QString&) { f.ShowHelp(); }},
    {"DL", [](TForm1& f, const QString&) { f.DeleteLine(); }},
    {"VE", [](TForm1& f, const QString&) { f.ShowAbout(); }},
    {"DC", [](TForm1& f, const QString&) { f.DineInCarryOut(1); }},
    {"LP", [](TForm1& f, const QString&) { f.CustomerPurchases(); }},
    {"PE", [](TForm1& f, const QString&) { f.ExitPoleDisplay(); }},
    {"CC", [](TForm1& f, const QString&) { f.ChangeCustomerCode(); }},
    {"QU", [](TForm1& f, const QString&) { f.RunQuestions(); }},
    {"PS", [](TForm1& f, const QString&) { f.StudentQuestionsReport(); }},
    {"PL", [](TForm1& f, const QString&) { f.CatalogLookup(); }},
    {"TA", [](TForm1& f, const QString&) { f.AssignTable(); }},
}};

// Opens the help file at a topic as the desktop's help viewer would; a missing
// file is reported to the operator.
void helpJump(const QString& helpFile, const QString& topic)
{
    Q_UNUSED(topic); // the desktop opener has no way to take a topic
    const QString file = FileExists(helpFile)
                             ? helpFile
                             : IncludeTrailingPathDelimiter(Form1 ? Form1->ExePath : QString())
                                   + helpFile;
    if (!FileExists(file)) {
        ShowMessage(QStringLiteral("Cannot find the help file %1.").arg(helpFile));
        return;
    }
    tavro::os::programStarter().openWithDesktop(file);
}

} // namespace

int TForm1::AcceptedOperatorLevel() const
{
    if (!OperatorValid || !dm || !dm->tbkrcsoper->Active() || dm->tbkrcsoper->IsEmpty())
        return 0;
    return dm->tbkrcsoper->FieldByName(QStringLiteral("SECURITY")).AsInteger();
}

void TForm1::RunFunction(const QString& Command)
{
    const auto [code, argument] = tavro::terminal::splitFunctionCommand(Command);

    // A code without its own row must not borrow the checks of another row.
    TtbTable& menu = *dm->tbKRMNMENU;
    if (!tavro::terminal::functionCodeInRange(code) || !menu.FindKey({code})) {
        MessageOk(QStringLiteral("The function code that you entered was not found."),
                  kMessageCaption);
        return;
    }
    const QString password = menu.FieldByName(QStringLiteral("PASS")).AsString();
    const int level = menu.FieldByName(QStringLiteral("SEC")).AsInteger();

    if (tavro::rtl::FilledBeyondBlanks(password, 5)
        && !AskPassword(QStringLiteral("Enter function password."), password))
        return;
    if (AcceptedOperatorLevel() < level) {
        MessageOk(QStringLiteral("Your security level is too low for this option."),
                  QStringLiteral("Security"));
        return;
    }
    for (const FunctionEntry& entry : kFunctions) {
        if (code == QLatin1String(entry.code)) {
            entry.run(*this, argument);
            return;
        }
    }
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
    if (SaleStarted) {
        MessageOk(kSaleStarted, kMessageCaption);
        eMain->SetFocus();
        return;
    }
    OperatorValid = false;
    eOper->Clear();
    eOper->setPasswordChar(QLatin1Char('*'));
    eOper->SetFocus();
}

void TForm1::ClearDeletedSales()
{
    if (SaleStarted) {
        MessageOk(kSaleStarted, kMessageCaption);
        eMain->SetFocus();
        return;
    }
    TtbTable& head = *dm->tbkrcshead;
    TtbTable& body = *dm->tbkrcsbody;
    head.setFilter(QStringLiteral("hd_type = 'D'"));
    head.setFiltered(true);
    try {
        head.First();
        while (!head.Eof()) {
            // A sale goes whole, its lines with its header, or not at all.
            TtbTransaction transaction(*dm->tbSession1);
            body.First();
            while (!body.IsEmpty()) {
                body.Delete();
                body.First();
            }
            head.Delete();
            transaction.Commit();
            head.First();
        }
    } catch (...) {
        head.setFilter(QString());
        head.setFiltered(false);
        throw;
    }
    head.setFilter(QString());
    head.setFiltered(false);
    MessageOk(QStringLiteral("Operation is complete."), kMessageCaption);
}

void TForm1::ShowHelp()
{
    Application->setHelpFile(QStringLiteral("Tillbrook.hlp"));
    helpJump(Application->HelpFile(), QStringLiteral("CONTEXT"));
}

void TForm1::QuantityPrompt()
{
    if (IniFile && IniFile->ReadBool(QStringLiteral("Options"), QStringLiteral("NoQuantity"), false))
        return;
    QString answer;
    TouchpadPrompt(QStringLiteral("Enter the quantity for the item"), true, QString(), answer);
    if (answer.isEmpty())
        return;
    double quantity = 0;
    eQuan->setText(TryStrToFloat(answer, quantity) ? FloatToStr(quantity)
                                                   : QStringLiteral("1.00"));
}

void TForm1::ShowAbout()
{
    if (!wAbout)
        return;
    wAbout->lDataPath->setCaption(DataPath);
    TStrings& lines = *wAbout->Memo1->Lines();
    lines.Clear();
    lines.Add(QStringLiteral("Printer Name: ") + PrinterName);
    lines.Add(QStringLiteral("Cash Drawer Port: ") + CashDrawerPort);
    lines.Add(QStringLiteral("Cash Drawer Command: ") + CashDrawerCMD);
    lines.Add(QStringLiteral("Pole Display: ") + PoleDisplayPort);
    for (int i = 0; i < static_cast<int>(RemotePrinters.size()); ++i)
        lines.Add(QStringLiteral("Printer %1: ").arg(i + 1) + RemotePrinters[i]);
    wAbout->ShowModal();
}

void TForm1::HardwareInfo()
{
    ShowAbout();
}

void TForm1::DineInCarryOut(int Mode)
{
    // Without a running sale the current header is some earlier sale's.
    if (!SaleStarted)
        return;
    int answer = 0;
    if (Mode == 1)
        answer = MessageYesNo(QStringLiteral("Carry Out or Dine In?"),
                              QStringLiteral("Carry Out or Dine In"), QStringLiteral("&Carry Out"),
                              QStringLiteral("&Dine In"));
    QString flag;
    QString line;
    if (answer == 6 || Mode == 2) {
        flag = QStringLiteral("C");
        line = CenterText(QStringLiteral("* * * Carry Out * * *"), 40);
    } else if (answer == 7 || Mode == 3) {
        flag = QStringLiteral("D");
        line = CenterText(QStringLiteral("Dine In"), 40);
    } else {
        return;
    }
    TtbTable& head = *dm->tbkrcshead;
    head.Edit();
    head.FieldByName(QStringLiteral("HD_DINE_IN")).setAsString(flag);
    head.Post();
    RichEdit1->Lines()->Add(line);
    RichEdit1->Lines()->Add(QString());
}

void TForm1::CatalogLookup()
{
    // The program and its answer file live in the configured folder, else beside
    // the terminal, never in whatever folder happens to be current.
    const QString folder = IncludeTrailingPathDelimiter(
        AHMAppStarter1.DefaultPath.isEmpty() ? ExePath : AHMAppStarter1.DefaultPath);
    QString station;
    if (dm->tbkrcsstat->Active() && !dm->tbkrcsstat->IsEmpty())
        station = dm->tbkrcsstat->FieldByName(QStringLiteral("CODE")).AsString();
    const QString answerFile = folder + station + QStringLiteral(".ans");
    if (FileExists(answerFile))
        DeleteFile(answerFile);
    tavro::os::programStarter().runAndWait(folder + AHMAppStarter1.ExeFile, {answerFile}, folder);
    ShowMessage(QStringLiteral("ok"));
}

namespace {

// Prepares the station dialog for one mode and shows it; on OK the sale
// screen's station box takes the station the dialog located.
void showStationDialog(TForm1& screen, int mode)
{
    if (!krcslgin)
        return;
    const bool login = mode == 0;
    krcslgin->setCaption(login ? QStringLiteral("Login Station") : QStringLiteral("Logout Station"));
    krcslgin->Label2->setCaption(login ? QStringLiteral("Date In:") : QStringLiteral("Date Out:"));
    krcslgin->Label3->setCaption(login ? QStringLiteral("Time In:") : QStringLiteral("Time Out:"));
    krcslgin->Label4->setCaption(login ? QStringLiteral("Starting Cash:")
                                       : QStringLiteral("Ending Cash:"));
    krcslgin->LoginMode = mode;
    krcslgin->eStat->Clear();
    krcslgin->eStartCash->setText(QStringLiteral("0.0"));
    krcslgin->setActiveControl(krcslgin->eStat);
    if (krcslgin->ShowModal() == mrOk)
        screen.eStat->setText(dm->tbkrcsstat->FieldByName(QStringLiteral("CODE")).AsString());
}

} // namespace

void TForm1::LoginStation()
{
    showStationDialog(*this, 0);
}

void TForm1::LogoutStation()
{
    showStationDialog(*this, 1);
}
