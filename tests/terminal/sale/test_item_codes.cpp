// Tests of the codes that are not item codes: random-weight labels decoded with
// the label settings, and manufacturer's and cross-reference codes resolved to
// the item code, on a fresh store.
#include "terminal/sale/item_codes.h"

#include "platform/db/tbtable.h"
#include "terminal/sale/sale_steps.h"
#include "terminal/sale/terminal_settings.h"
#include "terminal/tillbrookdm.h"
#include "tests/support/terminal/core/scripted_sale_screen.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

// Checks the two ways in which a scanned code that is not an item code leads to an item. A
// random-weight label is taken apart by character positions from the settings, without a store.
// Other codes are looked up in stored rows, first as a manufacturer's code and then, if the
// setting is on, in the cross-reference table. The lookup tests also check that a search leaves
// the shared item view where it stood.
TEST(RandomWeightLabel, NamesTheItemAndCarriesTheAmount)
{
    // Positions count from one. In 212345005992 characters 2 to 6 give the item 12345, and four
    // characters from position 8 give 0599. A start of 7 with five characters takes in one more
    // zero, 00599. A code that ends early gives what it has, so 21234 names item 1234 with no
    // price.
    const struct
    {
        const char* name;
        bool weighAndGo;
        int priceStart, priceChars;
        const char* code;
        bool label;
        const char* item;
        const char* price;
    } cases[] = {
        {"TwelveDigitLabel", true, 8, 4, "212345005992", true, "12345", "0599"},
        {"ThirteenDigitsReadTheSame", true, 8, 4, "2123450059923", true, "12345", "0599"},
        {"OtherPriceColumns", true, 7, 5, "2123450059923", true, "12345", "00599"},
        {"ShortCodeGivesWhatIsThere", true, 8, 4, "21234", true, "1234", ""},
        {"PriceStartBelowOneStartsAtOne", true, 0, 3, "299999", true, "99999", "299"},
        {"NoPriceChars", true, 8, 0, "212345005992", true, "12345", ""},
        {"SwitchedOff", false, 8, 4, "212345005992", false, "", ""},
        {"NotStartingWithTwo", true, 8, 4, "0200000000034", false, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalSettings settings;
        settings.WeighAndGo = c.weighAndGo;
        settings.PriceStart = c.priceStart;
        settings.PriceChars = c.priceChars;
        const std::optional<LabelItem> label
            = RandomWeightLabel(settings, QString::fromLatin1(c.code));
        ASSERT_EQ(label.has_value(), c.label);
        if (!label)
            continue;
        EXPECT_EQ(label->code, QString::fromLatin1(c.item));
        EXPECT_EQ(label->quantity, QStringLiteral("1.0"));
        EXPECT_EQ(label->priceText, QString::fromLatin1(c.price));
    }
    // The defaults are the columns that the twelve-digit case uses.
    EXPECT_EQ(TerminalSettings().PriceStart, 8);
    EXPECT_EQ(TerminalSettings().PriceChars, 4);
}

class CrossReferenceTest : public ::testing::Test
{
protected:
    // The settings go in before the data module is created, since they decide whether the
    // cross-reference table is opened. The rows hold deliberate clashes: SHARED stands under two
    // items, and COLA's manufacturer's code is also a cross-reference of MUFFIN.
    void start(bool crossReference)
    {
        TerminalSettings settings;
        settings.CrossReference = crossReference;
        fx.core().setSettings(settings);
        fx.addRow("KRINCENT", {{"DEF_MAX", 0.0}});
        fx.addRow("KRINMAIN", {{"CODE", "MUFFIN"}, {"MANF_CODE", "0200000000034"}});
        fx.addRow("KRINMAIN", {{"CODE", "BAGEL"}, {"MANF_CODE", ""}});
        fx.addRow("KRINMAIN", {{"CODE", "COLA"}, {"MANF_CODE", "049000050103"}});
        fx.addRow("KRINCROS", {{"CODE", "COLA"}, {"CODE1", "C1"}, {"CODE3", "SHARED"}});
        fx.addRow("KRINCROS", {{"CODE", "BAGEL"}, {"CODE2", "SHARED"}, {"CODE6", "B6"}});
        fx.addRow("KRINCROS", {{"CODE", "MUFFIN"}, {"CODE1", "049000050103"}});
        fx.createDataModule();
    }
    QString find(const QString& code) { return FindCrossReference(fx.core(), code); }

    tavro::test::CoreFixture fx;
};

TEST_F(CrossReferenceTest, AManufacturersCodeComesFirstThenTheCodesInTheirOrder)
{
    start(true);
    // The item view stands on another row; the search must not move it.
    ASSERT_TRUE(dm->tbkrinmain->FindKey({"BAGEL"}));
    // The column decides before the row does: SHARED is in COLA's CODE3 and BAGEL's CODE2, so
    // BAGEL wins although COLA was added first. Case counts, and a blank code finds nothing even
    // though BAGEL's manufacturer's code is blank.
    const struct
    {
        const char* code;
        const char* item;
    } cases[] = {
        {"0200000000034", "MUFFIN"},
        {"049000050103", "COLA"}, // the manufacturer's code wins
        {"C1", "COLA"},
        {"SHARED", "BAGEL"}, // CODE2 before CODE3
        {"B6", "BAGEL"},
        {"c1", ""},
        {"NOPE", ""},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(find(QString::fromLatin1(c.code)), QString::fromLatin1(c.item));
    }
    // Both the row and the index order must survive the searches, because other code reads the
    // item from this same view.
    EXPECT_EQ(dm->tbkrinmain->FieldByName("CODE").AsString(), QStringLiteral("BAGEL"));
    EXPECT_EQ(dm->tbkrinmain->currentIndexFields().value(0), QStringLiteral("CODE"));
}

// C1 is stored here too, so only the closed table keeps it from being found; the manufacturer's
// code does not depend on that table.
TEST_F(CrossReferenceTest, WithoutTheCrossReferenceTableOnlyManufacturersCodesAreFound)
{
    start(false);
    ASSERT_FALSE(dm->tbKRINCROS->Active());
    EXPECT_EQ(find(QStringLiteral("0200000000034")), QStringLiteral("MUFFIN"));
    EXPECT_EQ(find(QStringLiteral("C1")), QString());
}

} // namespace
