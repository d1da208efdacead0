// Tests of sales tax: the plain computations of codes, line tax, its minimum
// and cap, and TForm1's CalcLineTax and CalcSaleTax over a fresh store, each
// case run both line by line and as a whole-sale rebuild.
#include "terminal/sale/sales_tax.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/format.h"
#include "platform/vcl/label.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"
#include "tests/support/terminal/terminal_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <vector>

using namespace tavro::terminal;

namespace {

// Positions count from 1, two characters each: code 5 of "0102030405" is its ninth and tenth
// characters, "05". Past the end the code is empty, and a half pair such as the end of "06 " comes
// back as one blank; neither counts as used. One nonblank character is enough, as in "A ".
TEST(TaxCode, TakesTwoCharactersPerCodeAndSkipsBlanks)
{
    const struct
    {
        const char* auth;
        int i;
        const char* code;
        bool used;
    } cases[] = {
        {"0601", 1, "06", true},       {"0601", 2, "01", true}, {"0601", 3, "", false},
        {"  01", 1, "  ", false},      {"  01", 2, "01", true}, {"", 1, "", false},
        {"0102030405", 5, "05", true}, {"06 ", 2, " ", false},  {"A ", 1, "A ", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.auth) + " #" + std::to_string(c.i));
        const QString code = taxCode(QString::fromLatin1(c.auth), c.i);
        EXPECT_EQ(code, QString::fromLatin1(c.code));
        EXPECT_EQ(taxCodeUsed(code), c.used);
    }
}

TEST(LineTax, AppliesTheRateTheCapAndTheCategoryMinimum)
{
    // The rate's members are percent, minimum and maximum, in that order. A maximum of 0 means no
    // cap: 1000.00 at 10 percent gives 100.00, but 50.00 under a cap of 50. The minimum is
    // compared with the size of the extension and must be exceeded, so at a minimum of 1, 1.00
    // pays nothing while -2.00 at 5 percent gives -0.10.
    const struct
    {
        const char* name;
        double extension;
        TaxRate rate;
        bool applyMinimum;
        // No value means that the rate does not apply to the line, which is kept distinct from a
        // tax of zero.
        std::optional<double> expected;
    } cases[] = {
        {"six percent of 10.00", 10.00, {6, 0, 0}, false, 0.60},
        {"return capped keeping its sign", -1000.00, {10, 0, 50}, false, -50.00},
        {"sale capped", 1000.00, {10, 0, 50}, false, 50.00},
        {"under the cap", 400.00, {10, 0, 50}, false, 40.00},
        {"no maximum", 1000.00, {10, 0, 0}, false, 100.00},
        {"minimum ignored by code rates", 1.00, {5, 2, 0}, false, 0.05},
        {"at the minimum pays nothing", 1.00, {5, 1, 0}, true, std::nullopt},
        {"above the minimum", 2.00, {5, 1, 0}, true, 0.10},
        {"return above the minimum in size", -2.00, {5, 1, 0}, true, -0.10},
        {"unrounded", 0.35, {6, 0, 0}, false, 0.021},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<double> tax = lineTax(c.extension, c.rate, c.applyMinimum);
        // Both sides must agree on having a value before they are dereferenced below.
        ASSERT_EQ(tax.has_value(), c.expected.has_value());
        if (tax) {
            EXPECT_NEAR(*tax, *c.expected, 1e-9);
        }
    }
}

// The "N" flag counts only together with a customer code; a cash sale without one is taxed.
TEST(TaxExempt, OnlyACustomerWhoseTxblIsN)
{
    EXPECT_TRUE(taxExempt("C1", "N"));
    EXPECT_FALSE(taxExempt("C1", "Y"));
    EXPECT_FALSE(taxExempt("", "N"));
}

// By default a line is taxable and has no category, so most cases give only the extension.
struct Line
{
    double extension;
    const char* txbl = "Y";
    const char* cat = "";
};

// One row of KRCSTAXS. A category of five blanks is the default row for its code, used when the
// line's category has no row of its own.
struct TaxRow
{
    const char* code;
    const char* category;
    double rate;
    double min = 0;
    double max = 0;
};

// The expectations hold for both methods, except where saleTotal gives the rebuild a different
// total.
struct TaxCase
{
    const char* name;
    const char* taxAuth;
    std::vector<TaxRow> rows;
    std::vector<Line> lines;
    // Slots follow the position of a code in taxAuth and not the code itself: "XX06" leaves slot 1
    // at 0 and puts the 0.60 of code 06 in slot 2.
    std::array<double, 5> taxes{};
    // With "L" the rates are looked up by line category, the minimum applies and the line keeps a
    // tax in BD_TAX. Left empty, the code's default row is used and BD_TAX stays 0.
    const char* taxType = "";
    const char* customer = "";
    std::vector<double> lineTaxes = {}; // BD_TAX of each line; empty: all 0
    double saleTotal = -1;              // HD_TOTAL of the rebuild when it differs
};

// GoogleTest finds this function by argument lookup and prints the case name in failures instead
// of the raw bytes of the struct.
void PrintTo(const TaxCase& c, std::ostream* os)
{
    *os << c.name;
}

const TaxRow six{"06", "     ", 6};
const TaxRow one{"01", "     ", 1};

const TaxCase taxCases[] = {
    {"TwoCodes", "0601", {six, one}, {{10.00}}, {0.60, 0.10}},
    {"ReturnCappedAtMax", "10", {{"10", "     ", 10, 0, 50}}, {{-1000.00}}, {-50.00}},
    {"SaleCappedAtMax", "10", {{"10", "     ", 10, 0, 50}}, {{1000.00}}, {50.00}},
    {"MissingCodeTaxesNothing", "06XX", {six}, {{10.00}}, {0.60, 0}},
    {"MissingFirstCodeTaxesNothing", "XX06", {six}, {{10.00}}, {0, 0.60}},
    {"BlankCodeSkipped", "  01", {six, one}, {{10.00}}, {0, 0.10}},
    {"EmptyTaxAuthPaysNoTax", "", {six}, {{10.00}}, {}},
    {"NonTaxableLineNeverTaxed", "06", {six}, {{10.00, "N"}}, {}},
    {"OnlyTaxableLines", "06", {six}, {{10.00}, {5.00, "N"}, {20.00}}, {1.80}},
    {"ExemptCustomer", "06", {six}, {{10.00}}, {}, "", "EXEMPT"},
    {"TaxableCustomer", "06", {six}, {{10.00}}, {0.60}, "", "TAXED"},
    {"CustomerNoLongerOnFileIsTaxed", "06", {six}, {{10.00}}, {0.60}, "", "GONE"},
    {"TaxSumUnroundedRebuildTotal",
     "06",
     {six},
     {{0.35}, {0.35}, {0.35}},
     {0.063},
     "",
     "",
     {},
     1.113},
    {"CategoryRowOrDefault",
     "06",
     {{"06", "BEV", 8}, {"06", "     ", 5}},
     {{10.00, "Y", "BEV"}, {10.00, "Y", "FOOD"}},
     {1.30},
     "L",
     "",
     {0.80, 0.50}},
    {"CategoryMinimum",
     "06",
     {{"06", "     ", 5, 1.00}},
     {{1.00, "Y", "FOOD"}, {2.00, "Y", "FOOD"}, {-3.00, "Y", "FOOD"}},
     {-0.05},
     "L",
     "",
     {0, 0.10, -0.15}},
    {"CategoryWithoutRowOrDefault",
     "0706",
     {{"07", "BEV", 8}, six},
     {{10.00, "Y", "FOOD"}},
     {0, 0.60},
     "L",
     "",
     {0.60}},
    {"LastCodeKeptInLineTax",
     "0601",
     {six, one},
     {{10.00, "Y", "FOOD"}},
     {0.60, 0.10},
     "L",
     "",
     {0.10}},
};

enum class Method { LineByLine, WholeSale };

// The test calls build itself, not through SetUp, because each case needs two stores, one for each
// method.
class CalcTax : public ::testing::TestWithParam<TaxCase>
{
protected:
    void build(Method method)
    {
        const TaxCase& c = GetParam();
        // Assigning the new fixture directly would construct it before destroying the old one,
        // leaving two stores alive at once.
        fixture.reset(); // one store at a time: each points the registry at itself
        fixture = std::make_unique<TerminalFixture>();
        fixture->writeIni(QString());
        fixture->addRow("KRCSSTAT", {{"CODE", "01"}, {"TAX_TYPE", c.taxType}});
        fixture->addRow("KRARMAIN", {{"CODE", "EXEMPT"}, {"TXBL", "N"}});
        fixture->addRow("KRARMAIN", {{"CODE", "TAXED"}, {"TXBL", "Y"}});
        // The customer view is later parked on this exempt row. Code that read it without a
        // successful lookup would exempt the sale, which would show in the TAXED and GONE cases.
        fixture->addRow("KRARMAIN", {{"CODE", "OTHER"}, {"TXBL", "N"}});
        // A row no code names, to stand on, so a lookup that reads it is caught.
        fixture->addRow("KRCSTAXS", {{"CODE", "ZZ"}, {"CATEGORY", "     "}, {"RATE", 50}});
        for (const TaxRow& r : c.rows)
            fixture->addRow("KRCSTAXS", {{"CODE", r.code},
                                         {"CATEGORY", r.category},
                                         {"RATE", r.rate},
                                         {"MIN", r.min},
                                         {"MAX", r.max}});
        double taxable = 0, nonTaxable = 0;
        for (const Line& l : c.lines) {
            (QLatin1String(l.txbl) == QLatin1String("Y") ? taxable : nonTaxable) += l.extension;
            fixture->addRow(
                "KRCSBODY",
                {{"BD_TRAN", 1}, {"BD_EXT", l.extension}, {"BD_TXBL", l.txbl}, {"BD_CAT", l.cat}});
        }
        QVariantMap head{{"HD_TRAN", 1},
                         {"HD_TAX_AUTH", c.taxAuth},
                         {"HD_TXBL", taxable},
                         {"HD_NONTXBL", nonTaxable}};
        if (method == Method::WholeSale) {
            // Left over from before a discount: the rebuild starts from 0.
            head.insert("HD_TAX", 7.0);
            // CalcLineTax adds to these fields, so a rebuild that failed to clear them would end
            // at 7.60 where 0.60 is due.
            head.insert("HD_TAXES1", 7.0);
            head.insert("HD_TOTAL", taxable + nonTaxable + 7.0);
            head.insert("HD_BAL", taxable + nonTaxable + 7.0);
        }
        fixture->addRow("KRCSHEAD", head);
        fixture->startTerminal();
        tavro::test::runSale(1, "01", QString::fromLatin1(c.customer));
        // Views standing on other rows, so a step that reads them unlocated is caught.
        ASSERT_TRUE(dm->tbKRARMAIN->FindKey({"OTHER"}));
        ASSERT_TRUE(dm->tbKRCSTAXS->FindKey({"ZZ"}));
    }

    void run(Method method)
    {
        TtbTable& lines = *dm->tbkrcsbody;
        if (method == Method::WholeSale) {
            lines.Last(); // the rebuild goes from the first line whatever is current
            Form1->CalcSaleTax();
            return;
        }
        // CalcLineTax works on the current line, so moving the cursor is what selects the line to
        // tax.
        for (lines.First(); !lines.Eof(); lines.Next())
            Form1->CalcLineTax();
    }

    std::unique_ptr<TerminalFixture> fixture;
};

TEST_P(CalcTax, AddsEachCodesTaxToTheHeader)
{
    const TaxCase& c = GetParam();
    const bool exempt = QLatin1String(c.customer) == QLatin1String("EXEMPT");
    for (Method method : {Method::LineByLine, Method::WholeSale}) {
        SCOPED_TRACE(method == Method::LineByLine ? "CalcLineTax" : "CalcSaleTax");
        build(method);
        // A failed assertion inside build returns only from build, so the test has to stop itself
        // before using a half-built store.
        if (HasFatalFailure())
            return;
        const TtbTable& head = *dm->tbkrcshead;
        // Taken before the run, because the rebuild for an exempt customer moves the taxable
        // amount to the nontaxable field.
        const double taxableBefore = head.FieldByName("HD_TXBL").AsFloat();
        const double nonTaxableBefore = head.FieldByName("HD_NONTXBL").AsFloat();
        run(method);

        double sum = 0;
        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(i);
            EXPECT_NEAR(head.FieldByName("HD_TAXES" + QString::number(i)).AsFloat(), c.taxes[i - 1],
                        1e-9);
            sum += c.taxes[i - 1];
        }
        EXPECT_NEAR(head.FieldByName("HD_TAX").AsFloat(), sum, 1e-9);

        TtbTable& lines = *dm->tbkrcsbody;
        int n = 0;
        for (lines.First(); !lines.Eof(); lines.Next(), ++n) {
            SCOPED_TRACE(n);
            // Lines beyond the end of lineTaxes are expected to hold 0, which lets the cases
            // without line tax leave the list out.
            const double expected = n < int(c.lineTaxes.size()) ? c.lineTaxes[n] : 0;
            EXPECT_NEAR(lines.FieldByName("BD_TAX").AsFloat(), expected, 1e-9);
        }

        // Only the rebuild reclassifies an exempt sale: 10.00 moves from HD_TXBL to HD_NONTXBL,
        // and the total falls from 17.00, with the old tax, to 10.00. Line by line, HD_TXBL stays
        // as it was.
        if (exempt && method == Method::WholeSale) {
            EXPECT_DOUBLE_EQ(head.FieldByName("HD_TXBL").AsFloat(), 0);
            EXPECT_DOUBLE_EQ(head.FieldByName("HD_NONTXBL").AsFloat(),
                             taxableBefore + nonTaxableBefore);
            EXPECT_DOUBLE_EQ(head.FieldByName("HD_TOTAL").AsFloat(),
                             taxableBefore + nonTaxableBefore);
            EXPECT_EQ(Form1->lTitle->Caption(), "Balance:");
            // The taxable amount alone equals the balance here because the exempt case has no
            // nontaxable line.
            EXPECT_EQ(Form1->lBalance->Caption(), Format("%11.2m", taxableBefore));
            continue;
        }
        EXPECT_DOUBLE_EQ(head.FieldByName("HD_TXBL").AsFloat(), taxableBefore);
        // The exact comparison with 0 works because untaxed cases add up literal zeros. Here the
        // header was built without HD_TOTAL, so there is no total to compare.
        if (sum == 0 && method == Method::LineByLine)
            continue; // nothing taxed: the header totals are AddItem's
        // Line by line, the tax is rounded before it joins the total; the rebuild keeps the
        // fraction. Three lines of 0.35 at 6 percent give 0.063, hence 1.05 + 0.06 = 1.11 one way
        // and 1.113 the other.
        const double total = method == Method::WholeSale && c.saleTotal >= 0
                                 ? c.saleTotal
                                 : taxableBefore + nonTaxableBefore + Round2(sum);
        EXPECT_NEAR(head.FieldByName("HD_TOTAL").AsFloat(), total, 1e-9);
        // The balance is rounded even when the total is not, so 1.113 leaves 1.11 to pay.
        EXPECT_NEAR(head.FieldByName("HD_BAL").AsFloat(), Round2(total), 1e-9);
    }
}

// The case names become part of the test names, so they must be unique and use only letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Cases, CalcTax, ::testing::ValuesIn(taxCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
