// Tillbrook's start-up sequence and the table of the forms it creates. Terminal
// layer.
#include "terminal/startup.h"

#include "platform/vcl/application.h"
#include "platform/vcl/dialogs.h"
#include "terminal/dialogs/krarlurp_form.h"
#include "terminal/dialogs/krarmcst_form.h"
#include "terminal/dialogs/krcsford_form.h"
#include "terminal/dialogs/krcslgin_form.h"
#include "terminal/dialogs/krcsmpos_form.h"
#include "terminal/dialogs/krcsrset_form.h"
#include "terminal/dialogs/krcsxtee_form.h"
#include "terminal/dialogs/krcsztee_form.h"
#include "terminal/dialogs/krgllkup_form.h"
#include "terminal/dialogs/krstlkup_form.h"
#include "terminal/dialogs/krtcclki_form.h"
#include "terminal/dialogs/twcustlookup.h"
#include "terminal/dialogs/twfuncmenu.h"
#include "terminal/dialogs/twitemlookup.h"
#include "terminal/tillbrookdm.h"
#include "terminal/twabout.h"
#include "terminal/twcomments.h"
#include "terminal/twdeleteline.h"
#include "terminal/twmessageok.h"
#include "terminal/twmessageyesno.h"
#include "terminal/twpassword.h"
#include "terminal/twtouchpad.h"
#include "terminal/tillbrookunit.h"

#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <exception>

namespace tavro::terminal {

namespace {

StartupForm row(const char* className, const char* failureText, std::function<void()> create = {})
{
    return {QString::fromLatin1(className), QString::fromLatin1(failureText), std::move(create)};
}

// Set in the environment, the program closes its sale screen as soon as it is
// shown and prints how long start-up took: a clean way for a test to start and
// quit the real program.
constexpr char quitWhenShownVariable[] = "TILLBROOK_QUIT_WHEN_SHOWN";

} // namespace

QList<StartupForm> startupForms()
{
    // A row without a factory is a form that is not built yet.
    QList<StartupForm> forms;
    StartupForm saleScreen = row("TForm1", "", [] { Application->CreateForm(Form1); });
    saleScreen.guarded = false;
    forms.append(saleScreen);
    forms.append(row("Tdm", "Error creating data module.", [] {
        auto* module = new Tdm;
        dm = module;
        module->runCreate();
        // A terminal without its store cannot sell: start-up ends after its messages.
        if (!module->StoreOpened())
            throw EStoreNotOpened();
    }));
    forms.append(row("TwPassword", "Error creating password form.",
                     [] { Application->CreateForm(wPassword); }));
    forms.append(row("TwMessageOk", "Error creating message form.",
                     [] { Application->CreateForm(wMessageOk); }));
    forms.append(row("TwItemLookup", "Error creating item lookup form.",
                     [] { Application->CreateForm(wItemLookup); }));
    forms.append(row("TwFuncMenu", "Error creating menu function form.",
                     [] { Application->CreateForm(wFuncMenu); }));
    forms.append(row("TwCustLookup", "Error creating customer lookup form.", [] {
        Application->CreateForm(wCustLookup);
        // New and Edit reach customer maintenance through the sale screen.
        wCustLookup->MaintainCustomer = [](const QString& code, QString& shown) {
            return Form1 && Form1->MaintainCustomerFromLookup(code, shown);
        };
    }));
    forms.append(row("TwMessageYesNo", "Error creating message form.",
                     [] { Application->CreateForm(wMessageYesNo); }));
    forms.append(row("Tkrcslgin", "Error creating login form.",
                     [] { Application->CreateForm(krcslgin); }));
    forms.append(row("TKRCSMPOS", "Error creating paid out form.",
                     [] { Application->CreateForm(KRCSMPOS); }));
    forms.append(row("Tkrgllkup", "Error creating gl lookup form.",
                     [] { Application->CreateForm(krgllkup); }));
    forms.append(row("Tkrtcclki", "Error creating clock in form.",
                     [] { Application->CreateForm(krtcclki); }));
    forms.append(row("Tkrcsford", "Error creating find order form.",
                     [] { Application->CreateForm(krcsford); }));
    forms.append(row("TwTouchpad", "Error creating touchpad form.",
                     [] { Application->CreateForm(wTouchpad); }));
    forms.append(row("Tkrcsxtee", "Error creating XT form.",
                     [] { Application->CreateForm(krcsxtee); }));
    forms.append(row("Tkrcsztee", "Error creating ZT form.",
                     [] { Application->CreateForm(krcsztee); }));
    forms.append(row("TwComments", "Error creating comments form.",
                     [] { Application->CreateForm(wComments); }));
    forms.append(
        row("TwAbout", "Error creating about form.", [] { Application->CreateForm(wAbout); }));
    forms.append(row("Twkrarmpay", "Error creating payment on account form."));
    forms.append(row("TwSerial", "Error creating serial number form."));
    StartupForm customers = row("TKrarmcst", "Error creating customer form.",
                                [] { Application->CreateForm(Krarmcst); });
    customers.stopsStartup = true;
    forms.append(customers);
    forms.append(row("TwCreditCard", "Error creating credit card form."));
    forms.append(row("TwKRCSRSET", "Error creating reset form.",
                     [] { Application->CreateForm(wKRCSRSET); }));
    forms.append(row("TwDeleteLine", "Error creating delete line form.",
                     [] { Application->CreateForm(wDeleteLine); }));
    forms.append(row("Twkrarlurp", "Error creating customer lookup form.",
                     [] { Application->CreateForm(wkrarlurp); }));
    forms.append(row("Twkrstlkup", "Error creating station lookup form.",
                     [] { Application->CreateForm(wkrstlkup); }));
    forms.append(row("TwManual", "Error creating manual credit card form."));
    forms.append(row("TwGetTran", "Error creating get transaction form."));
    return forms;
}

void runStartup(const QList<StartupForm>& forms)
{
    Application->Initialize();
    Application->setHelpFile(QStringLiteral("Tillbrook.hlp"));
    for (const StartupForm& form : forms) {
        if (!form.create)
            continue;
        if (!form.guarded) {
            form.create();
            continue;
        }
        try {
            form.create();
        } catch (const EStoreNotOpened&) {
            throw;
        } catch (...) {
            ShowMessage(form.failureText);
            if (form.stopsStartup)
                throw;
        }
    }
}

void endRun()
{
    delete dm;
    dm = nullptr;
    Application->DestroyForms();
    // The forms are gone; their globals must not point at them any more.
    Form1 = nullptr;
    wPassword = nullptr;
    wMessageOk = nullptr;
    wMessageYesNo = nullptr;
    wTouchpad = nullptr;
    wComments = nullptr;
    wAbout = nullptr;
    wDeleteLine = nullptr;
}

int runTillbrook()
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    try {
        runStartup();
    } catch (const EStoreNotOpened&) {
        endRun();
        return 1;
    } catch (const std::exception& e) {
        Application->ShowException(e);
        endRun();
        return 1;
    } catch (...) {
        endRun();
        return 1;
    }
    if (qEnvironmentVariableIsSet(quitWhenShownVariable)) {
        // Queued before the loop runs, so it fires once the sale screen is up.
        QTimer::singleShot(0, [sinceStart] {
            QTextStream(stdout) << "sale screen shown after " << sinceStart.elapsed() << " ms\n";
            if (Form1)
                Form1->Close();
        });
    }
    Application->Run();
    endRun();
    return 0;
}

} // namespace tavro::terminal
