// Tests of the grading checks: one sale judged by its flags under each setting,
// and every stored sale judged at once on a fresh store.
#include "terminal/sale/grading.h"

#include "terminal/sale/terminal_settings.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// Checks whether grading questions still hold up the day, first for one sale given as plain values
// and then for all sales in the store. Both levels turn the same three switches into settings, so
// a case can be read as switches, sale and verdict. The store tests add header and line rows, set
// the settings on the core and ask for a single answer, which one open sale is enough to make
// false.
struct Options
{
    bool fame, fameStudent, gemCor;
};

TerminalSettings settingsOf(const Options& options)
{
    TerminalSettings settings;
    settings.FameExport = options.fame;
    settings.FameStudent = options.fameStudent;
    settings.GemCorExport = options.gemCor;
    return settings;
}

// With an export on, an invoice for a student is held by an open item line. An open header counts
// with FameStudent or GemCor; with FameExport alone it is passed over, as the "FameStudent off"
// case shows. D and N in the header both leave it open.
TEST(SaleGradingAnswered, JudgesAStudentInvoiceByItsFlags)
{
    const GradedLine openItem{"I", ""};
    const GradedLine answeredItem{"I", "Y"};
    // Its answer is blank like that of the open item, so only the type T can keep it from holding
    // the sale.
    const GradedLine tender{"T", ""};
    const struct
    {
        const char* name;
        Options options;
        GradedSale sale;
        bool answered;
    } cases[] = {
        {"no export", {false, true, false}, {"I", "10001", "", {openItem}}, true},
        {"a sale for NONE", {true, true, false}, {"I", "NONE", "", {openItem}}, true},
        {"an open order", {true, true, false}, {"O", "10001", "", {openItem}}, true},
        {"a void", {true, true, false}, {"V", "10001", "", {openItem}}, true},
        {"header open with FameStudent", {true, true, false}, {"I", "10001", "", {}}, false},
        {"header open, FameStudent off",
         {true, false, false},
         {"I", "10001", "", {answeredItem}},
         true},
        {"header open with GemCor", {false, false, true}, {"I", "10001", "N", {}}, false},
        {"a dine-in letter is no answer", {true, true, false}, {"I", "10001", "D", {}}, false},
        {"an item line open",
         {true, false, false},
         {"I", "10001", "", {answeredItem, openItem}},
         false},
        {"only tender lines open", {true, true, false}, {"I", "10001", "Y", {tender}}, true},
        {"a blank student is a student", {true, true, false}, {"I", "", "", {}}, false},
        {"all answered", {true, true, true}, {"I", "10001", "Y", {answeredItem}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(saleGradingAnswered(settingsOf(c.options), c.sale), c.answered);
    }
}

class GradingAnsweredTest : public ::testing::Test
{
protected:
    void sale(double tran, const QString& type, const QString& student, const QString& dineIn)
    {
        fx.addRow(
            "KRCSHEAD",
            {{"HD_TRAN", tran}, {"HD_TYPE", type}, {"HD_SLSP", student}, {"HD_DINE_IN", dineIn}});
    }
    void line(double tran, double ref, const QString& type, const QString& answered)
    {
        fx.addRow("KRCSBODY",
                  {{"BD_TRAN", tran}, {"BD_REF", ref}, {"BD_TYPE", type}, {"BD_IPR", answered}});
    }
    // Sets the settings anew on each call, so the same stored rows can be judged under several
    // switches within one test.
    bool judge(const Options& options)
    {
        fx.core().setSettings(settingsOf(options));
        return gradingAnswered(fx.core());
    }

    tavro::test::CoreFixture fx;
};

// The first three sales pass for different reasons: 1 and 2 have open lines but are excused by
// their headers, and 3 is answered, its open line being a tender.
TEST_F(GradingAnsweredTest, EveryStoredSaleMustPass)
{
    sale(1, "I", "NONE", "");   // no student
    sale(2, "O", "10001", "");  // not an invoice
    sale(3, "I", "10001", "Y"); // answered
    line(1, 5, "I", "");
    line(2, 5, "I", "");
    line(3, 5, "I", "Y");
    line(3, 10, "T", "");
    // No header says that this is a student's invoice, so the open line must not hold the day.
    line(99, 5, "I", ""); // a line without its header
    fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
    fx.createDataModule();
    EXPECT_TRUE(judge({true, true, false}));

    // Added after the data module was created, so the verdict has to take in rows stored later.
    // The line is answered, which leaves the header as the only cause of the refusal.
    sale(4, "I", "10002", ""); // its header is open
    line(4, 5, "I", "Y");
    EXPECT_FALSE(judge({true, true, false}));
    EXPECT_TRUE(judge({true, false, false})); // only its lines count
    EXPECT_TRUE(judge({false, true, false})); // no export: nothing is held

    // With FameExport alone the same sale passed a moment ago; the open line now turns that
    // verdict.
    line(4, 10, "I", ""); // and now a line is open too
    EXPECT_FALSE(judge({true, false, false}));
}

// With no sales there is nothing left open, so the day passes even with all three switches on.
TEST_F(GradingAnsweredTest, AnEmptyDayPasses)
{
    fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
    fx.createDataModule();
    EXPECT_TRUE(judge({true, true, true}));
}

} // namespace
