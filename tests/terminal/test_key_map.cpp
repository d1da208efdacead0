// Tests of the sale screen's key map: which keys give which command, that the
// modifiers are exact, and that each F-key button does what its key does.
#include "terminal/sale_key_map.h"

#include <gtest/gtest.h>

namespace {

struct KeyCase
{
    const char* name;
    int vk;
    unsigned shift;
    SaleKeyAction action;
    const char* code;
};

const KeyCase keyCases[] = {
    {"F1 is left to the help key", VK_F1, 0, SaleKeyAction::None, ""},
    {"F2 looks up an item", VK_F2, 0, SaleKeyAction::ItemLookup, ""},
    {"F3 asks the quantity", VK_F3, 0, SaleKeyAction::QuantityPrompt, ""},
    {"F4 deletes the sale through DS", VK_F4, 0, SaleKeyAction::RunFunction, "DS"},
    {"F5 opens the menu through FU", VK_F5, 0, SaleKeyAction::RunFunction, "FU"},
    {"F6 discounts through DI", VK_F6, 0, SaleKeyAction::RunFunction, "DI"},
    {"F7 tenders AR", VK_F7, 0, SaleKeyAction::Tender, "AR"},
    {"F8 tenders CC", VK_F8, 0, SaleKeyAction::Tender, "CC"},
    {"F9 tenders CK", VK_F9, 0, SaleKeyAction::Tender, "CK"},
    {"F10 tenders CS", VK_F10, 0, SaleKeyAction::Tender, "CS"},
    {"F11 saves the order through SO", VK_F11, 0, SaleKeyAction::RunFunction, "SO"},
    {"F12 finds an order through FO", VK_F12, 0, SaleKeyAction::RunFunction, "FO"},
    {"Alt+F1 shows the about box through HI", VK_F1, ssAlt, SaleKeyAction::RunFunction, "HI"},
    {"Alt+F2 assigns a customer through FC", VK_F2, ssAlt, SaleKeyAction::RunFunction, "FC"},
    {"Alt+F3 overrides the price", VK_F3, ssAlt, SaleKeyAction::PriceOverride, ""},
    {"Alt+F4 reaches the window", VK_F4, ssAlt, SaleKeyAction::None, ""},
    {"Alt+F5 adds a comment through GC", VK_F5, ssAlt, SaleKeyAction::RunFunction, "GC"},
    {"Alt+F6 recalculates", VK_F6, ssAlt, SaleKeyAction::RecalcTotals, ""},
    {"Alt+F7 is nothing", VK_F7, ssAlt, SaleKeyAction::None, ""},
    {"Shift+F10 is nothing", VK_F10, ssShift, SaleKeyAction::None, ""},
    {"Ctrl+F7 is nothing", VK_F7, ssCtrl, SaleKeyAction::None, ""},
    {"Ctrl+F12 is left to the page designer", VK_F12, ssCtrl, SaleKeyAction::None, ""},
    {"Alt+Shift+F3 is nothing", VK_F3, ssAlt | ssShift, SaleKeyAction::None, ""},
    {"Ctrl+Alt+F6 is nothing", VK_F6, ssAlt | ssCtrl, SaleKeyAction::None, ""},
    {"Enter is left to the box", VK_RETURN, 0, SaleKeyAction::None, ""},
    {"a letter is left to the box", 'A', 0, SaleKeyAction::None, ""},
};

} // namespace

TEST(SaleKeyMap, EachKeyGivesItsCommand)
{
    for (const KeyCase& c : keyCases) {
        SCOPED_TRACE(c.name);
        const SaleKeyCommand command = saleKeyCommand(c.vk, TShiftState(c.shift));
        EXPECT_EQ(command.action, c.action);
        EXPECT_EQ(command.code, QString::fromLatin1(c.code));
    }
}

TEST(SaleKeyMap, EachButtonDoesWhatItsPlainKeyDoes)
{
    EXPECT_EQ(saleButtonCommand(1), (SaleKeyCommand{SaleKeyAction::Help, {}}));
    for (int k = 2; k <= 12; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(saleButtonCommand(k), saleKeyCommand(VK_F1 + k - 1, {}));
        EXPECT_NE(saleButtonCommand(k).action, SaleKeyAction::None);
    }
    EXPECT_EQ(saleButtonCommand(0).action, SaleKeyAction::None);
    EXPECT_EQ(saleButtonCommand(13).action, SaleKeyAction::None);
}
