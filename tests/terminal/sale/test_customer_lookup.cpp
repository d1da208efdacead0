// Tests of the core's plain customer rules: what a chosen customer's flag says,
// the receipt block of a customer joining a sale, and the new-code checks of the
// customer form.
#include "terminal/sale/customer_lookup.h"
#include "terminal/sale/customer_maintenance.h"
#include "terminal/sale/shared_services.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

using namespace tavro::terminal;

// Checks the customer rules that need no store: the notice for a customer's flag, the receipt
// block and the check of a new code. Each is called with literal values and its result compared
// directly. Where a rule has to know which codes exist, the test passes in a lookup function, so a
// small set takes the place of the customer file.
TEST(CustomerFlag, YShowsAndGoesOnLShowsAndRefusesOthersSayNothing)
{
    struct Case
    {
        const char* flag;
        QStringList messages;
        const char* text; // nullptr: no notice
        const char* caption;
        bool refuses;
    } cases[] = {
        {"Y", {"Call ", "the office", ""}, "Call the office", "Customer Flag", false},
        {"L", {"Account", "on", "hold"}, "Account on hold", "Customer Lock", true},
        {"L", {"", "", ""}, "", "Customer Lock", true},
        {"N", {"Ignored", "", ""}, nullptr, nullptr, false},
        {"y", {"lower case is no flag", "", ""}, nullptr, nullptr, false},
        {"X", {"", "", ""}, nullptr, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flag);
        const auto notice = customerFlagNotice(QString::fromLatin1(c.flag), c.messages[0],
                                               c.messages[1], c.messages[2]);
        // A null text expects no notice, while an empty text expects a notice with nothing in it:
        // L refuses even when its three messages are blank. The assert stops before a null text
        // could be compared.
        ASSERT_EQ(notice.has_value(), c.text != nullptr);
        if (!notice)
            continue;
        EXPECT_EQ(notice->text, c.text);
        EXPECT_EQ(notice->caption, c.caption);
        EXPECT_EQ(notice->refuses, c.refuses);
    }
}

// Five lines come back here, the last one empty; a filled second address adds one and makes six.
// The blank address is dropped rather than printed as a gap.
TEST(CustomerBlock, CentresEachLineAndLeavesOutAnEmptySecondAddress)
{
    const QStringList lines
        = customerBlockLines({"ACME", "Acme Foods", "2 Mill Road", "", "Salem", "OR", "97301"});
    EXPECT_EQ(lines, (QStringList{CenterText("Code: ACME", 40), CenterText("Acme Foods", 40),
                                  CenterText("2 Mill Road", 40), CenterText("Salem, OR 97301", 40),
                                  QString()}));
    EXPECT_EQ(customerBlockLines({"A", "N", "1", "Suite 2", "C", "S", "Z"}).size(), 6);
}

TEST(NewCustomerCode, IsStoredUpperCaseCutAndCheckedAgainstTheFile)
{
    const QSet<QString> onFile{"ACME", "ABCDEFGHIJ"};
    auto check = [&](const char* answer) {
        return checkNewCustomerCode(QString::fromLatin1(answer), 10,
                                    [&](const QString& code) { return onFile.contains(code); });
    };
    EXPECT_EQ(check("bistro").code, "BISTRO");
    EXPECT_EQ(check("bistro").problem, NewCodeProblem::None);
    EXPECT_EQ(check("acme").problem, NewCodeProblem::Exists);
    // Eleven letters become ABCDEFGHIJ, which is on file. The lookup has to see the cut,
    // upper-case code, or a duplicate would pass as new.
    EXPECT_EQ(check("abcdefghijk").problem, NewCodeProblem::Exists); // cut to ten
    // Trailing blanks do not make a different code.
    EXPECT_EQ(check("ACME  ").problem, NewCodeProblem::Exists);
    EXPECT_EQ(check("").problem, NewCodeProblem::Blank);
    EXPECT_EQ(check("   ").problem, NewCodeProblem::Blank);
}

} // namespace
