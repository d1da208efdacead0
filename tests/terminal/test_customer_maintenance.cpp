// Tests of customer maintenance through the real customer form and the scripted
// modal host on a fresh store: opening on a code, creating a customer with the
// KRARCENT defaults, the new-code question and its refusals, the record buttons
// with their questions, the customer lookup's New, and start-up stopping when the
// form cannot be built.
#include "tests/terminal/sale_fixture.h"

#include "platform/vcl/button.h"
#include "platform/vcl/db_edit.h"
#include "platform/vcl/db_navigator.h"
#include "platform/vcl/filter_dialog.h"
#include "platform/vcl/incremental_search.h"
#include "platform/vcl/page_control.h"
#include "platform/vcl/search_dialog.h"
#include "terminal/dialogs/krarmcst_form.h"
#include "terminal/dialogs/krstlkup_form.h"
#include "terminal/dialogs/twcustlookup.h"
#include "terminal/startup.h"
#include "tests/support/gui/gui_actions.h"

using namespace saletest;
using tavro::test::clickButton;
using tavro::test::pressKey;
using tavro::test::typeText;

namespace {

// The form asks this when it is closed with a row still pending. Answered No it stays open,
// answered Yes it closes without storing the row.
const QString kUnsaved = QStringLiteral(
    "The changes to this record have not been saved.  Are you sure that you want to exit?");

// Each test adds its rows, calls start(), scripts the forms and questions it expects, and only
// then makes the Form1 call that opens the form. The script has to come first because that call is
// modal: it returns only when the form has closed, and the expectForm callback runs in between.
class CustomerForm : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        // Each default is a non-blank value, so a field that was not filled in shows up. The
        // columns have other names in KRARMAIN: Def_price arrives in LEVEL, Def_stmt in STATEMENT
        // and Def_int in INT_RATE.
        fixture.addRow("KRARCENT", {{"Def_Terms", 30},
                                    {"Def_Txbl", "N"},
                                    {"Def_Tax", "CITY"},
                                    {"Def_price", 3},
                                    {"Def_credit", 750.0},
                                    {"Def_stmt", "Y"},
                                    {"Def_int", 2},
                                    {"Def_slsp", "SP1"}});
        fixture.addRow("KRARMAIN", {{"CODE", "ACME"}, {"NAME", "Acme Foods"}, {"TYPE", "RET"}});
        // The question belongs to ACME through INFO_CUST and to its TYPE through INFO_CODE. The
        // answer typed for QUESTIONS1 is stored in INFO_FLD1 of this same row.
        fixture.addRow(
            "KRARINFO",
            {{"INFO_CODE", "RET"}, {"INFO_CUST", "ACME"}, {"QUESTIONS1", "Delivery day?"}});
        // RunFunction("MC") in the new-code test runs this function.
        fixture.addRow("KRMNMENU", {{"FUNC", "MC"}, {"NAME", "Maintain"}, {"SEC", 0}});
        fixture.addRow("KRMNMENU", {{"FUNC", "FC"}, {"NAME", "Find"}, {"SEC", 0}});
    }
    // The cast is unchecked, so call this only inside a callback for an expected TKrarmcst.
    static TKrarmcst& form(TForm& f) { return static_cast<TKrarmcst&>(f); }
    static void type(TForm& f, const QString& field, const QString& text)
    {
        // A failed ASSERT returns from this helper only, and the calling test goes on. Selecting
        // everything first makes the typed text replace the old value instead of adding to it.
        TDBEdit* e = form(f).edit(field);
        ASSERT_NE(e, nullptr) << field.toStdString();
        e->selectAll();
        typeText(e, text);
    }
    // Reads the stored row, so a row still pending in the form is not seen and gives an empty map.
    QVariantMap customer(const QString& code) { return storedRow("KRARMAIN", "CODE", {code}); }
};

TEST_F(CustomerForm, OnACodeOnFileShowsItAndSavingClosesWithTheCode)
{
    start();
    fixture.host().expectForm(QStringLiteral("TKrarmcst"), [](TForm& f) {
        EXPECT_EQ(f.Caption(), "Maintain Customers");
        EXPECT_EQ(form(f).edit("NAME")->Text(), "Acme Foods");
        EXPECT_TRUE(form(f).edit("CODE")->isReadOnly()); // renamed only by Change Customer Code
        // isVisibleTo asks whether the bar would show whenever the form does, so the check does
        // not depend on the form being on screen.
        EXPECT_FALSE(form(f).dxBarManager1Bar2->isVisibleTo(&f));
        type(f, "NAME", "Acme Foods Ltd");
        type(f, "FLAG_MESS1", "Pays late");
        // The answer is a field of KRARINFO, not of the customer row, so its box is looked up by
        // component name.
        auto* answer = f.FindComponent<TDBEdit>("edINFO_FLD1");
        ASSERT_NE(answer, nullptr);
        typeText(answer, "Tuesday");
        // F10 saves the customer and the answer together, and because the form was opened on a
        // code it then closes.
        pressKey(&f, VK_F10);
        EXPECT_TRUE(f.ModalCloseAccepted());
    });
    Form1->MaintainCustomer("ACME");
    fixture.host().verify();
    EXPECT_EQ(Form1->MaintainedCustomer, "ACME");
    EXPECT_EQ(customer("ACME").value("NAME").toString(), "Acme Foods Ltd");
    EXPECT_EQ(customer("ACME").value("FLAG_MESS1").toString(), "Pays late");
    EXPECT_EQ(storedRow("KRARINFO", "INFO_CODE;INFO_CUST", {"RET", "ACME"}).value("INFO_FLD1"),
              "Tuesday");
    EXPECT_TRUE(Form1->Context().CustomerCode().isEmpty()); // no sale's customer changed
}

TEST_F(CustomerForm, ACodeNotOnFileBecomesANewCustomerWithTheDefaults)
{
    start();
    fixture.host().expectForm(QStringLiteral("TKrarmcst"), [this](TForm& f) {
        TKrarmcst& c = form(f);
        // The new row exists only as a pending insert, and nothing reaches the store until it is
        // saved.
        EXPECT_EQ(c.MainTable->State(), dsInsert);
        EXPECT_EQ(c.MainTable->FieldByName("CODE").AsString(), "new1"); // as given
        // The values set up in KRARCENT, listed under their KRARMAIN names.
        const QList<std::pair<const char*, QVariant>> defaults{
            {"TERMS", 30},     {"TXBL", "N"},      {"TAX_AUTH", "CITY"}, {"LEVEL", 3},
            {"CREDIT", 750.0}, {"STATEMENT", "Y"}, {"INT_RATE", 2},      {"SLSP", "SP1"}};
        for (const auto& [field, value] : defaults)
            EXPECT_EQ(c.MainTable->FieldByName(field).Value(), value) << field;
        EXPECT_EQ(c.ActiveControl(), c.edit("NAME"));
        EXPECT_EQ(c.edit("CODE")->Text(), "new1"); // the form shows what was set
        EXPECT_EQ(c.edit("TAX_AUTH")->Text(), "CITY");
        EXPECT_FALSE(c.edit("CODE")->isReadOnly());
        // One scripted message answers one question, so each click on bClose needs its own, queued
        // before the click.
        fixture.host().expectMessage(kUnsaved, mrNo);
        clickButton(f, "bClose");
        EXPECT_FALSE(f.ModalCloseAccepted());
        fixture.host().expectMessage(kUnsaved, mrYes);
        clickButton(f, "bClose");
    });
    Form1->MaintainCustomer("new1");
    fixture.host().verify();
    // The caller still gets the code although the row was abandoned, so a code in
    // MaintainedCustomer does not prove that the customer exists.
    EXPECT_EQ(Form1->MaintainedCustomer, "new1");
    EXPECT_TRUE(customer("new1").isEmpty());

    // The row left pending is dropped at the next showing.
    fixture.host().expectForm(QStringLiteral("TKrarmcst"), [](TForm& f) {
        EXPECT_EQ(form(f).MainTable->State(), dsBrowse);
        EXPECT_EQ(form(f).edit("NAME")->Text(), "Acme Foods");
        // With the pending row gone there is nothing unsaved, and the form closes without a
        // question.
        clickButton(f, "bClose");
    });
    Form1->MaintainCustomer("ACME");
    fixture.host().verify();
    // Only ACME is left: moving to it did not post new1 on the way.
    EXPECT_EQ(rowCount("KRARMAIN"), 1);
}

TEST_F(CustomerForm, WithoutACodeItAsksForOneAndRefusesDuplicatesAndBlanks)
{
    start();
    struct Case
    {
        const char* answer;
        const char* message; // empty: accepted
        const char* stored;
    };
    // A code typed into the question is upper-cased before the duplicate check, so acme collides
    // with ACME and bistro is stored as BISTRO. A code passed to MaintainCustomer keeps its case,
    // as new1 shows.
    const Case cases[] = {
        {"acme", "The value that you have entered already exists and there can not be duplicates",
         nullptr},
        {"  ", "You must enter a value.", nullptr},
        // Cut to the code's ten characters and its blanks, it would be ACME's again.
        {"ACME      X",
         "The value that you have entered already exists and there can not be "
         "duplicates",
         nullptr},
        {"bistro", "", "BISTRO"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // By the time this callback runs the code question has been answered, so the table state
        // already shows whether the code was accepted. Capturing c by reference is sound because
        // the form closes within the same pass of the loop.
        fixture.host().expectForm(QStringLiteral("TKrarmcst"), [&](TForm& f) {
            if (c.stored) {
                EXPECT_EQ(form(f).MainTable->FieldByName("CODE").AsString(), c.stored);
                // The KRARCENT credit limit shows that this way of adding a customer takes the
                // defaults too.
                EXPECT_EQ(form(f).MainTable->FieldByName("CREDIT").AsFloat(), 750);
                type(f, "NAME", "Bistro");
                clickButton(f, "bSave");
                EXPECT_FALSE(f.ModalCloseAccepted()); // opened on no code: stays open
            } else {
                // A refusal starts no insert and leaves the form open on the existing customers.
                EXPECT_EQ(form(f).MainTable->State(), dsBrowse);
            }
            clickButton(f, "bClose");
        });
        fixture.host().expectInput("New Customer Code", QString::fromLatin1(c.answer));
        if (*c.message)
            fixture.host().expectMessage(QString::fromLatin1(c.message));
        Form1->RunFunction("MC");
        fixture.host().verify();
    }
    EXPECT_EQ(customer("BISTRO").value("NAME").toString(), "Bistro");
    // ACME and BISTRO: the three refused codes stored nothing.
    EXPECT_EQ(rowCount("KRARMAIN"), 2);
}

TEST_F(CustomerForm, AddDeleteAndTheirQuestions)
{
    start();
    fixture.host().expectForm(QStringLiteral("TKrarmcst"), [this](TForm& f) {
        // Opened on a code, Add asks nothing and takes no defaults.
        pressKey(&f, VK_F3);
        EXPECT_EQ(form(f).MainTable->State(), dsInsert);
        EXPECT_EQ(form(f).MainTable->FieldByName("CREDIT").AsFloat(), 0);
        // Leaves insert mode through the table itself, so that F4 below acts on ACME and not on
        // the pending row.
        form(f).MainTable->Cancel();
        // Answering No must keep the record, both in the form and in the store.
        fixture.host().expectMessage("Are you sure that you want to delete the selected record?",
                                     mrNo);
        pressKey(&f, VK_F4);
        EXPECT_EQ(form(f).MainTable->RecordCount(), 1);
        clickButton(f, "bClose");
    });
    Form1->MaintainCustomer("ACME");
    fixture.host().verify();
    EXPECT_FALSE(customer("ACME").isEmpty());
}

TEST_F(CustomerForm, FilterAndSearchWorkOnTheFormsCustomers)
{
    // The apostrophe matters: the filter value below ends in one, so it must reach the filter as
    // plain text and not end a quoted string.
    fixture.addRow("KRARMAIN", {{"CODE", "BAKER"}, {"NAME", "Baker's Dozen"}, {"CITY", "Dover"}});
    fixture.addRow("KRARMAIN", {{"CODE", "CAFE"}, {"NAME", "Cafe Blue"}, {"CITY", "Salem"}});
    start();
    fixture.host().expectForm(QStringLiteral("TKrarmcst"), [this](TForm& f) {
        // The dialog opens while the customer form is still modal, so it is scripted from inside
        // that form's callback.
        fixture.host().expectForm("wwFilterDialog1", [](TForm& d) {
            static_cast<TwwFilterDialog&>(d).setValue("NAME", "Baker'");
            clickButton(d, "bOk");
        });
        pressKey(&f, VK_F11);
        EXPECT_EQ(form(f).MainTable->RecordCount(), 1);
        EXPECT_EQ(form(f).edit("NAME")->Text(), "Baker's Dozen");
        // An emptied filter brings back all three customers.
        fixture.host().expectForm("wwFilterDialog1", [](TForm& d) {
            clickButton(d, "bClear");
            clickButton(d, "bOk");
        });
        pressKey(&f, VK_F11);
        EXPECT_EQ(form(f).MainTable->RecordCount(), 3);

        // Unlike the filter, the search moves to the first match and hides nothing: Caf in NAME
        // lands on CAFE.
        fixture.host().expectForm("wwSearchDialog1", [](TForm& d) {
            auto& search = static_cast<TwwSearchDialog&>(d);
            search.selectField("NAME");
            typeText(search.eSearch, "Caf");
            clickButton(d, "bOk");
        });
        pressKey(&f, VK_F9);
        EXPECT_EQ(form(f).edit("CODE")->Text(), "CAFE");
        clickButton(f, "bClose");
    });
    Form1->MaintainCustomer("ACME");
    fixture.host().verify();
}

TEST_F(CustomerForm, NewInTheCustomerLookupCreatesTheTypedCodeAndReturnsOnIt)
{
    start();
    fixture.host().expectForm(QStringLiteral("TwCustLookup"), [this](TForm& f) {
        auto& lookup = static_cast<TwCustLookup&>(f);
        typeText(lookup.wwIncrementalSearch1, "DELI");
        clickButton(f, "dxButton1");
        EXPECT_FALSE(f.ModalCloseAccepted()); // no such customer yet
        // The typed code is not on file, so the form opens inserting it. Saving closes the form
        // again, since it was opened on a code, and control returns to the lookup.
        fixture.host().expectForm(QStringLiteral("TKrarmcst"), [](TForm& c) {
            type(c, "NAME", "Corner Deli");
            clickButton(c, "bSave");
        });
        clickButton(f, "dxButton3");
        // The lookup's table must stand on the new row, because the next click accepts the current
        // customer.
        EXPECT_EQ(dm->tbKRARMAIN->FieldByName("CODE").AsString(), "DELI");
        clickButton(f, "dxButton1");
        EXPECT_TRUE(f.ModalCloseAccepted());
    });
    Form1->AssignCustomer();
    fixture.host().verify();
    // AssignCustomer starts a sale for the chosen customer, whereas MaintainCustomer leaves the
    // sale's customer alone.
    ASSERT_TRUE(Form1->Context().SaleStarted());
    EXPECT_EQ(Form1->Context().CustomerCode(), "DELI");
    EXPECT_EQ(customer("DELI").value("NAME").toString(), "Corner Deli");
}

TEST(CustomerFormStartup, AFormThatCannotBeBuiltStopsStartUp)
{
    // The tables named here are left out of the store, and without KRARCLAS the customer form
    // cannot be built. Start-up is run by the test itself so that its exception can be caught.
    TerminalFixture fixture({QStringLiteral("KRARCLAS")});
    fixture.writeIni(QString());
    fixture.host().expectMessage(QStringLiteral("Error creating customer form."));
    EXPECT_ANY_THROW(tavro::terminal::runStartup());
    fixture.host().verify();
    // The form pointers show how far start-up came before it stopped.
    EXPECT_EQ(Krarmcst, nullptr);
    EXPECT_NE(wCustLookup, nullptr); // made before it
    EXPECT_EQ(wkrstlkup, nullptr);   // and nothing after it
}

} // namespace
