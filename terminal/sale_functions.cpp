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

namespace {

enum class Passes { Nothing, CommandArgument, EmptyText, AskMode };

struct CodeEntry
{
    const char* code;
    const char* method;
    Passes passes = Passes::Nothing;
};

// Every function code, the method it runs and what that method receives.
constexpr CodeEntry kCodes[] = {
    {"AN", "AddNotesFile", Passes::CommandArgument},
    {"AT", "AddTip"},
    {"CO", "ChangeOperator"},
    {"CD", "ClearDeletedSales"},
    {"LI", "LoginStation"},
    {"LO", "LogoutStation"},
    {"NS", "NoSale"},
    {"PA", "PaymentOnAccount"},
    {"PO", "PaidOut"},
    {"RP", "ReprintSale"},
    {"TI", "ClockIn"},
    {"TO", "ClockOut"},
    {"XT", "XTotals"},
    {"ZT", "ZTotals"},
    {"IL", "bf2Click"},
    {"FC", "AssignCustomer"},
    {"GC", "AddComment", Passes::EmptyText},
    {"SO", "SaveOrder"},
    {"CQ", "SaveOrder"},
    {"FU", "FunctionMenu"},
    {"FO", "FindOrder"},
    {"VO", "VoidSale"},
    {"MC", "MaintainCustomer", Passes::EmptyText},
    {"HI", "HardwareInfo"},
    {"RS", "ResetStations"},
    {"DS", "DeleteSale"},
    {"DI", "DiscountSale"},
    {"FX", "bf5Click"},
    {"HL", "ShowHelp"},
    {"DL", "DeleteLine"},
    {"VE", "ShowAbout"},
    {"DC", "DineInCarryOut", Passes::AskMode},
    {"LP", "CustomerPurchases"},
    {"PE", "ExitPoleDisplay"},
    {"CC", "ChangeCustomerCode"},
    {"QU", "RunQuestions"},
    {"PS", "StudentQuestionsReport"},
    {"PL", "CatalogLookup"},
    {"TA", "AssignTable"},
};

} // namespace

std::optional<FunctionCall> functionCallFor(const QString& code, const QString& argument)
{
    for (const CodeEntry& entry : kCodes) {
        if (code != QLatin1String(entry.code))
            continue;
        FunctionCall call{QString::fromLatin1(entry.method), {}, 0};
        if (entry.passes == Passes::CommandArgument)
            call.argument = argument;
        else if (entry.passes == Passes::AskMode)
            call.mode = 1;
        return call;
    }
    return std::nullopt;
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
const QString kSaleStarted
    = QStringLiteral("There is a sale started.  You can not perform this function at this time.");

using MethodRun = void (*)(TForm1& form, const tavro::terminal::FunctionCall& call);

struct FunctionMethod
{
    const char* name;
    MethodRun run;
};

// The sale screen's methods that function codes reach, by name.
const std::array<FunctionMethod, 38> kMethods = {{
    {"AddNotesFile", [](TForm1& f, const auto& c) { f.AddNotesFile(c.argument); }},
    {"AddTip", [](TForm1& f, const auto&) { f.AddTip(); }},
    {"ChangeOperator", [](TForm1& f, const auto&) { f.ChangeOperator(); }},
    {"ClearDeletedSales", [](TForm1& f, const auto&) { f.ClearDeletedSales(); }},
    {"LoginStation", [](TForm1& f, const auto&) { f.LoginStation(); }},
    {"LogoutStation", [](TForm1& f, const auto&) { f.LogoutStation(); }},
    {"NoSale", [](TForm1& f, const auto&) { f.NoSale(); }},
    {"PaymentOnAccount", [](TForm1& f, const auto&) { f.PaymentOnAccount(); }},
    {"PaidOut", [](TForm1& f, const auto&) { f.PaidOut(); }},
    {"ReprintSale", [](TForm1& f, const auto&) { f.ReprintSale(); }},
    {"ClockIn", [](TForm1& f, const auto&) { f.ClockIn(); }},
    {"ClockOut", [](TForm1& f, const auto&) { f.ClockOut(); }},
    {"XTotals", [](TForm1& f, const auto&) { f.XTotals(); }},
    {"ZTotals", [](TForm1& f, const auto&) { f.ZTotals(); }},
    {"bf2Click", [](TForm1& f, const auto&) { f.bf2Click(); }},
    {"AssignCustomer", [](TForm1& f, const auto&) { f.AssignCustomer(); }},
    {"AddComment", [](TForm1& f, const auto& c) { f.AddComment(c.argument); }},
    {"SaveOrder", [](TForm1& f, const auto&) { f.SaveOrder(); }},
    {"FunctionMenu", [](TForm1& f, const auto&) { f.FunctionMenu(); }},
    {"FindOrder", [](TForm1& f, const auto&) { f.FindOrder(); }},
    {"VoidSale", [](TForm1& f, const auto&) { f.VoidSale(); }},
    {"MaintainCustomer", [](TForm1& f, const auto& c) { f.MaintainCustomer(c.argument); }},
    {"HardwareInfo", [](TForm1& f, const auto&) { f.HardwareInfo(); }},
    {"ResetStations", [](TForm1& f, const auto&) { f.ResetStations(); }},
    {"DeleteSale", [](TForm1& f, const auto&) { f.DeleteSale(); }},
    {"DiscountSale", [](TForm1& f, const auto&) { f.DiscountSale(); }},
    {"ShowHelp", [](TForm1& f, const auto&) { f.ShowHelp(); }},
    {"DeleteLine", [](TForm1& f, const auto&) { f.DeleteLine(); }},
    {"ShowAbout", [](TForm1& f, const auto&) { f.ShowAbout(); }},
    {"DineInCarryOut", [](TForm1& f, const auto& c) { f.DineInCarryOut(c.mode); }},
    {"CustomerPurchases", [](TForm1& f, const auto&) { f.CustomerPurchases(); }},
    {"ExitPoleDisplay", [](TForm1& f, const auto&) { f.ExitPoleDisplay(); }},
    {"ChangeCustomerCode", [](TForm1& f, const auto&) { f.ChangeCustomerCode(); }},
    {"RunQuestions", [](TForm1& f, const auto&) { f.RunQuestions(); }},
    {"StudentQuestionsReport", [](TForm1& f, const auto&) { f.StudentQuestionsReport(); }},
    {"CatalogLookup", [](TForm1& f, const auto&) { f.CatalogLookup(); }},
    {"AssignTable", [](TForm1& f, const auto&) { f.AssignTable(); }},
    {"bf5Click", [](TForm1& f, const auto&) { f.FunctionMenu(); }},
}};

// Opens the help file at a topic as the desktop's help viewer would; a missing
// file is reported to the operator.
void helpJump(const QString& helpFile, const QString& topic)
{
    Q_UNUSED(topic); // the desktop opener has no way to take a topic
    const QString file
        = FileExists(helpFile)
              ? helpFile
              : IncludeTrailingPathDelimiter(Form1 ? Form1->ExePath : QString()) + helpFile;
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
    const std::optional<tavro::terminal::FunctionCall> call
        = tavro::terminal::functionCallFor(code, argument);
    if (!call)
        return;
    for (const FunctionMethod& method : kMethods) {
        if (call->method == QLatin1String(method.name)) {
            method.run(*this, *call);
            return;
        }
    }
    Q_ASSERT_X(false, "RunFunction", "a function code names no method");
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
