// Tests of the change of a customer code through the real dialog on a fresh
// store: the refusals with their texts, the new code in every table that holds
// a customer code, and a change interrupted by an error at any write leaving
// every table exactly as it was.
#include "tests/terminal/sale_fixture.h"

#include "platform/db/fault_injector.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/guard.h"
#include "terminal/sale/customer_code_change.h"
#include "tests/support/gui/gui_actions.h"

using namespace saletest;

namespace {

// Every table and field of a customer code, the customer file's own included.
QList<std::pair<QString, QString>> codePlaces()
{
    QList<std::pair<QString, QString>> places{{"KRARMAIN", "CODE"}};
    for (const tavro::terminal::CustomerCodeColumn& c : tavro::terminal::customerCodeColumns())
        places.append({QString::fromLatin1(c.table), QString::fromLatin1(c.field)});
    return places;
}

// "TABLE: code code ..." for every table, in a fixed order: the store's codes.
QStringList storedCodes()
{
    QStringList all;
    for (const auto& [table, field] : codePlaces()) {
        TtbTable t;
        t.setTableName(table);
        t.Open();
        QStringList codes;
        for (t.First(); !t.Eof(); t.Next())
            codes << t.FieldByName(field).AsString();
        codes.sort();
        all << table + ": " + codes.join(' ');
    }
    return all;
}

class CodeChange : public SaleTest
{
protected:
    void SetUp() override
    {
        SaleTest::SetUp();
        fixture.addRow("KRMNMENU", {{"FUNC", "CC"}, {"NAME", "Change code"}, {"SEC", 0}});
        for (const char* code : {"OLD", "OTHER"}) {
            fixture.addRow("KRARMAIN", {{"CODE", code}, {"NAME", "Customer"}});
            // Two rows of the code in every other table, so a rename must walk them.
            for (const auto& [table, field] : codePlaces()) {
                if (table == "KRARMAIN")
                    continue;
                for (int i = 0; i < 2; ++i) {
                    QVariantMap row{{field, code}};
                    if (table == "KRCSHEAD" || table == "KRCSHHST" || table == "KRRMHEAD")
                        row["HD_TRAN"] = double(std::strlen(code) * 10 + i);
                    fixture.addRow(table, row);
                }
            }
        }
    }
    // Answers the dialog with two codes and OK, then runs CC.
    void change(const QString& from, const QString& to)
    {
        fixture.host().expectForm(QStringLiteral("Twkrarccod"), [from, to](TForm& f) {
            EXPECT_EQ(f.Caption(), "Change Customer Code");
            tavro::test::setText(f, "txtFrom", from);
            tavro::test::setText(f, "txtTo", to);
            tavro::test::clickButton(f, "bYes");
        });
        messages();
        // As the sale screen's key or button runs it: inside the event guard.
        tavro::vcl::guarded([] { Form1->RunFunction(QStringLiteral("CC")); });
        fixture.host().verify();
    }
};

TEST_F(CodeChange, RefusesCodesThatCannotBeTheNewOneAndChangesNothing)
{
    start();
    const QStringList before = storedCodes();
    struct Case
    {
        const char* from;
        const char* to;
        const char* message;
    };
    const Case cases[] = {
        {"OLD", "", "Error changing code.: You must enter a value."},
        {"OLD", "   ", "Error changing code.: You must enter a value."},
        {"OLD", "OTHER", "Error changing code.: The new customer code already exists."},
        {"OLD", "OLD", "Error changing code.: The new customer code already exists."},
        {"NOSUCH", "NEW",
         "Customer not found.: The customer code that you have entered does "
         "not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        change(c.from, c.to);
        EXPECT_EQ(messages().mid(1),
                  QStringList{QString::fromLatin1(c.message)}); // after the dialog
        EXPECT_EQ(storedCodes(), before);
    }
}

TEST_F(CodeChange, TheNewCodeIsInEveryTableThatHoldsTheOldOne)
{
    start();
    change("OLD", "NEWCODE");
    EXPECT_EQ(messages().size(), 1); // the dialog: no message reports success
    for (const QString& line : storedCodes()) {
        SCOPED_TRACE(line.toStdString());
        EXPECT_TRUE(line.endsWith(": NEWCODE NEWCODE OTHER OTHER")
                    || line == "KRARMAIN: NEWCODE OTHER");
    }
    // The sale screen's own views read the change.
    EXPECT_TRUE(dm->tbKRARMAIN->FindKey({"NEWCODE"}));
    EXPECT_FALSE(dm->tbKRARMAIN->FindKey({"OLD"}));
    EXPECT_EQ(dm->tbkrcshead->currentIndexFields(), QStringList{"HD_TRAN"});
}

TEST_F(CodeChange, AnErrorAtAnyWriteLeavesEveryTableAsItWas)
{
    start();
    const QStringList before = storedCodes();
    fixture.host().setDefaultMessageAnswer(mrOk);
    for (int n = 0;; ++n) {
        SCOPED_TRACE(n);
        tavro::db::FaultInjector::setFailAfter(n);
        change("OLD", "NEWCODE");
        const bool fired = tavro::db::FaultInjector::fired();
        tavro::db::FaultInjector::reset();
        if (!fired)
            break;
        EXPECT_EQ(storedCodes(), before);
        ASSERT_LT(n, 100);
    }
    EXPECT_NE(storedCodes(), before); // the sweep ends with a change that went through
}

TEST_F(CodeChange, IsRefusedWhileASaleRuns)
{
    start();
    Form1->AddItem("COLA", "1", QString(), "Y", "Y", 0);
    messages();
    Form1->RunFunction(QStringLiteral("CC"));
    EXPECT_EQ(messages(), QStringList{"TavroPOS Message: There is a sale started.  You can not "
                                      "perform this function at this time."});
}

} // namespace
