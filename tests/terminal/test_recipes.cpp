// Tests of recipes through the real sale screen: follow-on items added last-in
// first-out through nested sales and linked to the line that started them, the
// follow-on page, the recipe and category choice panels with their limits, and
// the package and salesperson panels built in code in the page window.
#include "platform/vcl/component_io.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "terminal/buttons/page_button_action.h"
#include "terminal/buttons/tavrobutton.h"
#include "terminal/tavropanel.h"
#include "tests/support/gui/gui_actions.h"
#include "tests/terminal/sale_fixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>

namespace {

using saletest::rowCount;
using saletest::PageSaleTest;

// The code-built buttons of a choice panel, in the order they were made.
QList<TTavroButton*> buttonsOf(const TForm& form)
{
    // Qt lists children in the order they were added to their parent, and the search stops at
    // direct children, so buttons inside a page's nested panels are left out. Tests may therefore
    // use an index as a position on the panel.
    return form.findChildren<TTavroButton*>(QString(), Qt::FindDirectChildrenOnly);
}

TTavroButton* buttonCaptioned(const TForm& form, const QString& caption)
{
    for (TTavroButton* button : buttonsOf(form)) {
        if (button->Caption() == caption)
            return button;
    }
    // A fatal assertion cannot be used in a function that returns a value, so the failure is
    // recorded here and the function still returns.
    ADD_FAILURE() << "no button " << caption.toStdString();
    return nullptr;
}

QString titleOf(const TForm& form)
{
    // The label is found by its object name at any depth. Without one the title comes back as an
    // empty string, so the caller's comparison fails with both texts shown.
    auto* label = form.findChild<TLabel*>(QStringLiteral("lTitle"));
    return label ? label->Caption() : QString();
}

QStringList captionsOf(const TForm& form)
{
    QStringList captions;
    for (TTavroButton* button : buttonsOf(form))
        captions << button->Caption();
    return captions;
}

// Each test stores its items and recipes first, opens the sale screen with start(), sells through
// Form1->AddItem and then reads the outcome from the stored lines. Panels open inside AddItem, so
// their handlers are registered with expectForm before the call.
class RecipesTest : public PageSaleTest
{
protected:
    void SetUp() override
    {
        PageSaleTest::SetUp();
    }
    void addItem(const QString& code, double price, const QString& category = QString())
    {
        // An item takes two rows under one code, in KRINMAIN and in KRINSTOR. The description is
        // the code in lower case plus " desc", so SIDE1 becomes "side1 desc", the caption by which
        // the panel tests find its button.
        fixture.addRow("KRINMAIN", {{"CODE", code},
                                    {"DESC", code.toLower() + " desc"},
                                    {"PRICE_LVLS1", price},
                                    {"PRICE_HOW", "F"},
                                    {"TYPE", "I"},
                                    {"CAT", category}});
        fixture.addRow("KRINSTOR", {{"CODE", code}, {"NUM", "     "}});
    }
    // A recipe row; items given as (code, use price, print, quantity).
    struct Pos
    {
        // In a recipe of type C this holds a category, and in one of type P a page file, instead
        // of an item code.
        const char* code;
        // With N the item is added free of charge: I1 costs 1.00, yet its line in the follow-on
        // test has an extension of 0.
        const char* usePrice = "Y";
        // With N the line is still stored but gets the tender code NO, which lines() reports as
        // unprinted.
        const char* print = "Y";
        // The amount for one unit of the item that starts the recipe. Three PARENT with 2 of I2
        // each give 6 of I2.
        double quantity = 1;
    };
    void addRecipe(const QString& code, const QString& type, const QList<Pos>& items,
                   const QString& desc = QString(), double picks = 0)
    {
        // QUANTITY30 holds the number of picks a choice panel allows. The item list must stay
        // shorter than 30 entries, because the loop would replace that value with the quantity of
        // a thirtieth item.
        QVariantMap row{{"CODE", code}, {"TYPE", type}, {"DESC", desc}, {"QUANTITY30", picks}};
        for (int i = 0; i < items.size(); ++i) {
            // The numbered columns start at 1 while the list starts at 0, so the first item goes
            // to ITEMS1, USE_PRICE1, PRINT1 and QUANTITY1.
            const QString n = QString::number(i + 1);
            row.insert("ITEMS" + n, items.at(i).code);
            row.insert("USE_PRICE" + n, items.at(i).usePrice);
            row.insert("PRINT" + n, items.at(i).print);
            row.insert("QUANTITY" + n, items.at(i).quantity);
        }
        fixture.addRow("KRINRECI", row);
    }
    // Builds a page in memory, an outer panel around a surface with one button, and saves it under
    // pageDir. Clicking the button sells COLA, whatever name it was given. The member hides the
    // free function of the same name, hence the leading :: on the call that saves the file.
    void writePage(const QString& file, const QString& buttonName)
    {
        TPanel outer(nullptr, QStringLiteral("Panel2"));
        outer.resize(400, 300);
        auto* surface = new TPanel(&outer, QStringLiteral("TavroPOS_Panel"));
        surface->setAlign(alClient);
        auto* button = new TTavroButton(surface, buttonName);
        button->setCaption(buttonName);
        button->SetTavroPOSFunction(tpInventory);
        button->TavroPOSFunctionValue = QStringLiteral("COLA");
        button->setBounds(0, 0, 60, 40);
        ::writePage(QDir(pageDir).filePath(file), outer);
    }
    // "code quantity ext shipped2 printed" of the sale's lines in line order.
    QStringList lines()
    {
        // The lines are read through a table of their own, so the position of the sale screen's
        // tables is left alone.
        QStringList out;
        TtbTable body;
        body.setTableName(QStringLiteral("KRCSBODY"));
        // References grow by 5 with each line, so this index gives the order in which the lines
        // were added. BD_SHIPPED2 holds the reference of the line that started a follow-on item,
        // or 0 for an item sold directly.
        body.setIndexFieldNames(QStringLiteral("BD_TRAN;BD_REF"));
        body.Open();
        for (body.First(); !body.Eof(); body.Next())
            out << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(body.FieldByName("BD_ITEM").AsString().trimmed())
                       .arg(body.FieldByName("BD_QUAN").AsFloat())
                       .arg(body.FieldByName("BD_EXT").AsFloat())
                       .arg(body.FieldByName("BD_SHIPPED2").AsFloat())
                       .arg(body.FieldByName("BD_TCODE").AsString() == "NO" ? "unprinted"
                                                                            : "printed");
        return out;
    }

};

// PARENT puts I1, I2 and I3 on the list and the last one is taken first. I3 is sold, then I2,
// whose own recipe adds X on top, so X comes before I1. X is linked to reference 5, the PARENT
// line, and not to I2. Its quantity runs through both levels: 3 * 2 * 0.5 = 3.
TEST_F(RecipesTest, FollowOnItemsComeLastInFirstOutAndHangOnTheTopLine)
{
    for (const char* code : {"I1", "I2", "I3", "X"})
        addItem(QString::fromLatin1(code), 1.00);
    addItem("PARENT", 5.00);
    addRecipe("PARENT", "F", {{"I1", "N", "N", 1}, {"I2", "Y", "Y", 2}, {"I3"}});
    addRecipe("I2", "F", {{"X", "Y", "Y", 0.5}});
    start();
    // The code is given in lower case and the stored line still reads PARENT.
    Form1->AddItem("parent", "3", "", "Y", "Y", 0);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(lines(), (QStringList{"PARENT 3 15 0 printed", "I3 3 3 5 printed", "I2 6 6 5 printed",
                                    "X 3 3 5 printed", "I1 3 0 5 unprinted"}));
    // The nested sales must use up the whole list, or items left on it could be added to a later
    // sale.
    EXPECT_TRUE(Form1->Context().Sale.FollowOnItems.isEmpty());
    // The unprinted line is neither on the receipt nor counted.
    EXPECT_EQ(Form1->Context().Sale.LineCount, 4);
    EXPECT_FALSE(receipt().contains(QStringLiteral("i1 desc")));

    // The second item of the sale gives its own reference to its chain.
    Form1->AddItem("I2", "1", "", "Y", "Y", 0);
    // The first five lines belong to PARENT. I2 is now the sixth line, with reference 6 * 5 = 30,
    // and X carries that number because this time I2 itself started the chain.
    EXPECT_EQ(lines().mid(5), (QStringList{"I2 1 1 0 printed", "X 0.5 0.5 30 printed"}));
}

// A recipe of type ? opens a panel with one button per item. Each click sells at once, and the
// panel closes itself when the number of picks reaches the limit of 2.
TEST_F(RecipesTest, AChoicePanelClosesAfterItsLimitWithPicksLinkedToTheItem)
{
    addItem("SIDE1", 1.00);
    addItem("SIDE2", 2.00);
    addItem("COMBO", 6.00);
    // The blank entry is skipped without ending the list, since SIDE2 behind it still gets a
    // button. GONE has no KRINMAIN row.
    addRecipe("COMBO", "?", {{"SIDE1"}, {"    "}, {"SIDE2"}, {"GONE"}}, "Choose two sides", 2);
    start();
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) {
        auto& window = static_cast<TwTavroPanel&>(f);
        EXPECT_EQ(titleOf(f), QStringLiteral("Choose two sides"));
        // This is the reference of the COMBO line, the first of the sale. It ends up in
        // BD_SHIPPED2 of both picks.
        EXPECT_DOUBLE_EQ(window.ParentRef, 5);
        // A code that names no item shows itself.
        EXPECT_EQ(captionsOf(f), (QStringList{"side1 desc", "side2 desc", "GONE"}));
        for (TTavroButton* button : buttonsOf(f)) {
            EXPECT_EQ(button->parentWidget(), &f);
            EXPECT_EQ(button->Height(), 60);
            EXPECT_EQ(button->Width(), buttonsOf(f).first()->Width());
        }
        buttonCaptioned(f, "side1 desc")->Click();
        // One pick of two leaves the panel open, and only the second gives it a modal result.
        EXPECT_EQ(f.ModalResult(), mrNone);
        buttonCaptioned(f, "side2 desc")->Click();
        EXPECT_NE(f.ModalResult(), mrNone);
    });
    Form1->AddItem("COMBO", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    EXPECT_EQ(lines(),
              (QStringList{"COMBO 1 6 0 printed", "SIDE1 1 1 5 printed", "SIDE2 1 2 5 printed"}));
    // Limit and count are kept on the sale screen and still hold their last values after the panel
    // has closed.
    EXPECT_EQ(Form1->ChoiceLimit, 2);
    EXPECT_EQ(Form1->ChoiceCount, 2);
    // The panel frees itself once it has closed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Form1->findChildren<TwTavroPanel*>().isEmpty());
}

// A limit of 0 does not mean unlimited picks: the first click closes the panel, which leaves two
// stored lines, COMBO and SIDE1.
TEST_F(RecipesTest, AChoicePanelWithoutALimitClosesOnTheFirstPick)
{
    addItem("SIDE1", 1.00);
    addItem("COMBO", 6.00);
    addRecipe("COMBO", "?", {{"SIDE1"}}, "Choose", 0);
    start();
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) {
        buttonCaptioned(f, "side1 desc")->Click();
        EXPECT_NE(f.ModalResult(), mrNone);
    });
    Form1->AddItem("COMBO", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    EXPECT_EQ(rowCount("KRCSBODY"), 2);
}

// PEAR is stored before APPLE, so the expected captions tell code order from the order of entry.
// NUT belongs to another category and must not appear.
TEST_F(RecipesTest, ACategoryPanelListsTheCategoryInCodeOrder)
{
    addItem("PEAR", 0.80, "FRUIT");
    addItem("APPLE", 0.70, "FRUIT");
    addItem("NUT", 0.10, "NUTS");
    addItem("BASKET", 3.00);
    addItem("EMPTY", 3.00);
    // For type C the first entry names the category whose items become buttons, so FRUIT needs no
    // item row of its own.
    addRecipe("BASKET", "C", {{"FRUIT"}}, "Pick a fruit");
    addRecipe("EMPTY", "C", {{"NONE"}}, "Nothing here");
    start();
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) {
        EXPECT_EQ(titleOf(f), QStringLiteral("Pick a fruit"));
        EXPECT_EQ(captionsOf(f), (QStringList{"apple desc", "pear desc"}));
        buttonCaptioned(f, "pear desc")->Click();
    });
    Form1->AddItem("BASKET", "1", "", "Y", "Y", 0);
    // A category without items shows its title alone; closing it adds nothing.
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) {
        EXPECT_EQ(titleOf(f), QStringLiteral("Nothing here"));
        EXPECT_TRUE(buttonsOf(f).isEmpty());
        // EMPTY has been sold before its panel opens, so closing the panel leaves that line in the
        // sale and adds no other.
        f.Close();
    });
    Form1->AddItem("EMPTY", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    EXPECT_EQ(lines(),
              (QStringList{"BASKET 1 3 0 printed", "PEAR 1 0.8 5 printed", "EMPTY 1 3 0 printed"}));
}

// The same recipe type is run in both screen modes. With Screenmode=Y the page opens in its own
// window, and with N it takes the place of the page on the sale screen.
TEST_F(RecipesTest, TheFollowOnPageShowsInAWindowOrOnTheSaleScreen)
{
    addItem("MEAL", 5.00);
    addItem("TREAT", 1.00);
    addItem("LAST", 1.00);
    addItem("AWAY", 1.00);
    addRecipe("MEAL", "P", {{"drinks.tpp"}});
    addRecipe("TREAT", "P", {{"missing.tpp"}});
    addRecipe("LAST", "P", {{"last"}});
    addRecipe("AWAY", "P", {{"../drinks.tpp"}});
    writePage(QStringLiteral("drinks.tpp"), QStringLiteral("cola"));
    // This file really exists one folder above pageDir, so the refusal of AWAY later on comes from
    // its path and not from a missing file.
    writePage(QStringLiteral("../drinks.tpp"), QStringLiteral("elsewhere"));
    start(QStringLiteral("[Options]\nScreenmode=Y\n"));
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) {
        EXPECT_EQ(static_cast<TwTavroPanel&>(f).CurPage, QStringLiteral("drinks.tpp"));
        f.findChild<TTavroButton*>(QStringLiteral("cola"))->Click();
    });
    Form1->AddItem("MEAL", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    EXPECT_EQ(lines().size(), 2);                        // the meal and the cola of its page
    // messages() hands over what was shown since its last call, which is why the next check lists
    // the two new messages alone.
    EXPECT_EQ(messages(), QStringList{"Tavro Panel: "}); // the window, no message

    // A page the store names outside its folder is no page of the store's.
    Form1->AddItem("TREAT", "1", "", "Y", "Y", 0);
    Form1->AddItem("AWAY", "1", "", "Y", "Y", 0);
    EXPECT_EQ(messages(),
              (QStringList{"TavroPOS Message: The Page missing.tpp could not be found.",
                           "TavroPOS Message: The Page ../drinks.tpp could not be found."}));

    // On the sale screen the page replaces the one shown and becomes the current.
    tavro::test::changeSettings([](tavro::terminal::TerminalSettings& s) { s.ScreenMode = "N"; });
    // The name is cleared first so that the check below proves ShowPage set it.
    Form1->CurrentPage.clear();
    Form1->ShowPage(QStringLiteral("drinks.tpp"), true);
    EXPECT_EQ(Form1->CurrentPage, QStringLiteral("drinks.tpp"));
    EXPECT_EQ(Form1->LoadedPanels->Count(), 1);
    // "last" stands for the page now on the sale screen.
    Form1->AddItem("LAST", "1", "", "Y", "Y", 0);
    EXPECT_EQ(messages(), QStringList());
    EXPECT_EQ(Form1->CurrentPage, QStringLiteral("drinks.tpp"));
    // The count stays at 1, so showing the current page again does not pile up a second copy.
    EXPECT_EQ(Form1->LoadedPanels->Count(), 1);
}

// Each package is a pair of PRICE_QUAN and PRICE_LVLS columns. The second pair has a price but a
// quantity of 0, so it gets no button and the panel offers 6 and 12.
TEST_F(RecipesTest, APackageItemOffersItsSizesAndSellsThePick)
{
    fixture.addRow("KRINMAIN", {{"CODE", "EGGS"},
                                {"DESC", "Eggs"},
                                {"PRICE_HOW", "P"},
                                {"PRICE_QUAN1", 6},
                                {"PRICE_LVLS1", 2.00},
                                {"PRICE_QUAN2", 0},
                                {"PRICE_LVLS2", 3.00},
                                {"PRICE_QUAN3", 12},
                                {"PRICE_LVLS3", 3.50},
                                {"TYPE", "I"}});
    fixture.addRow("KRINSTOR", {{"CODE", "EGGS"}, {"NUM", "     "}});
    start();
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) {
        EXPECT_EQ(titleOf(f), QStringLiteral("Select Package Quantity"));
        EXPECT_EQ(captionsOf(f), (QStringList{"6", "12"}));
        EXPECT_EQ(buttonsOf(f).at(0)->Left(), buttonsOf(f).at(1)->Left());
        EXPECT_EQ(buttonsOf(f).at(1)->Top() - buttonsOf(f).at(0)->Top(), 65);
        EXPECT_EQ(buttonsOf(f).at(0)->Width(), 310);
        // The tag is the number of the package's columns and not the button's position: 12 is the
        // second button but comes from PRICE_QUAN3.
        EXPECT_EQ(buttonCaptioned(f, "12")->Tag(), 3);
        buttonCaptioned(f, "12")->Click();
        EXPECT_EQ(static_cast<TwTavroPanel&>(f).ResultTag, 3);
    });
    Form1->AddItem("EGGS", "2", "", "Y", "Y", 0);
    fixture.host().verify();
    const QVariantMap sold = line(1000, 5);
    // Two packages of 12 make 24 pieces, and the charge is 2 * 3.50 = 7.00. BD_PRICE keeps the
    // price of a package, not of a piece.
    EXPECT_DOUBLE_EQ(sold["BD_QUAN"].toDouble(), 24);
    EXPECT_DOUBLE_EQ(sold["BD_EXT"].toDouble(), 7.00);
    EXPECT_DOUBLE_EQ(sold["BD_PRICE"].toDouble(), 3.50);

    // Closed without a pick: the first package.
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) { f.Close(); });
    Form1->AddItem("EGGS", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    EXPECT_DOUBLE_EQ(line(1000, 10)["BD_QUAN"].toDouble(), 6);
    EXPECT_DOUBLE_EQ(line(1000, 10)["BD_EXT"].toDouble(), 2.00);
}

// Fourteen people are enough to fill the first column of ten and start a second. The buttons
// follow the order in which the rows were added: sorted as text, S9 would be last, but the last
// hint is S14.
TEST_F(RecipesTest, ASalespersonPanelPerLineSetsTheLinesSalesperson)
{
    for (int i = 1; i <= 14; ++i)
        fixture.addRow("KRCSSLSP", {{"CODE", QStringLiteral("S%1").arg(i)},
                                    {"NAME", QStringLiteral("Person %1").arg(i)}});
    {
        // The station row is changed in a block of its own, so this table is gone before start()
        // opens the sale screen.
        TtbTable station;
        station.setTableName(QStringLiteral("KRCSSTAT"));
        station.Open();
        station.First();
        station.Edit();
        station.FieldByName(QStringLiteral("ENT_SLSP")).setAsString(QStringLiteral("L"));
        station.Post();
    }
    start();
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) {
        EXPECT_EQ(titleOf(f), QStringLiteral("Select Salesperson"));
        const QList<TTavroButton*> buttons = buttonsOf(f);
        // A fatal assertion leaves only this handler, which is enough to keep the fixed positions
        // below from reaching past the end of the list.
        ASSERT_EQ(buttons.size(), 14);
        // One column of ten, a second of four.
        EXPECT_EQ(buttons.at(9)->Left(), buttons.at(0)->Left());
        EXPECT_EQ(buttons.at(10)->Left(), buttons.at(0)->Left() + 220);
        EXPECT_EQ(buttons.at(10)->Top(), buttons.at(0)->Top());
        EXPECT_EQ(buttons.at(13)->Hint(), QStringLiteral("S14"));
        // The caption shows the name while the hint carries the code, and it is the code S12 that
        // the line stores.
        buttonCaptioned(f, "Person 12")->Click();
    });
    Form1->AddItem("COLA", "1", "", "Y", "Y", 0);
    // The panel comes up again for the second line of the same sale. Closing it stores an empty
    // salesperson and does not repeat S12.
    fixture.host().expectForm(QStringLiteral("TwTavroPanel"), [](TForm& f) { f.Close(); });
    Form1->AddItem("COLA", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    EXPECT_EQ(line(1000, 5)["BD_SLSP"], "S12");
    EXPECT_EQ(line(1000, 10)["BD_SLSP"], "");
}

// With the student settings on, the same station setting opens the student lookup instead of the
// salesperson panel, and the student's code is stored in BD_SLSP. Two students are stored so that
// S0003 has to be searched for and is not simply the first row.
TEST_F(RecipesTest, WithAStudentOptionTheLineTakesTheStudentLookedUp)
{
    fixture.addRow("KRSTMAIN", {{"CODE", "S0001"}, {"LASTNAME", "Ames"}, {"FLAG", "Y"}});
    fixture.addRow("KRSTMAIN", {{"CODE", "S0003"}, {"LASTNAME", "Cole"}, {"FLAG", "Y"}});
    {
        TtbTable station;
        station.setTableName(QStringLiteral("KRCSSTAT"));
        station.Open();
        station.First();
        station.Edit();
        station.FieldByName(QStringLiteral("ENT_SLSP")).setAsString(QStringLiteral("L"));
        station.Post();
    }
    start(QStringLiteral("[Options]\nGemCor=1\nGemCorStudent=0\n"));
    fixture.host().expectForm(QStringLiteral("Twkrstlkup"), [](TForm& f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Student Associated with Item Sold"));
        tavro::test::typeText(tavro::test::control(f, QStringLiteral("wwIncrementalSearch1")),
                              QStringLiteral("S0003"));
        tavro::test::clickButton(f, QStringLiteral("dxButton3"));
    });
    Form1->AddItem("COLA", "1", "", "Y", "Y", 0);
    fixture.host().verify();
    EXPECT_EQ(line(1000, 5)["BD_SLSP"], "S0003");
}

} // namespace
