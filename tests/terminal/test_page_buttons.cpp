// Tests of the terminal page buttons: the page file of the two button classes byte
// for byte, the four TavroPOS properties' storage rules, reading the fixture pages,
// and the splitting of item and tender values.
#include "platform/vcl/class_registry.h"
#include "platform/vcl/component_io.h"
#include "platform/vcl/fc_label.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/stream/component_stream.h"
#include "terminal/buttons/page_button_action.h"
#include "terminal/buttons/tavrobutton.h"
#include "terminal/buttons/tavroimage.h"
#include "tests/support/gui/page_bytes.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace pagebytes;

namespace {

QByteArray pngFile(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

QString fixture(const QString& name)
{
    return qEnvironmentVariable("TAVRO_SOURCE_DIR") + "/tests/data/pages/" + name;
}

StreamRecord normalised(StreamRecord record)
{
    record.removeProperty("ParentFont");
    std::sort(record.properties.begin(), record.properties.end(),
              [](const StreamProperty& a, const StreamProperty& b) { return a.name < b.name; });
    for (StreamRecord& child : record.children)
        child = normalised(child);
    return record;
}

class PageButtonsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TClassRegistry::instance().resetForTests();
        registerTavroWindows();
        host.resize(696, 480);
    }
    void TearDown() override { TClassRegistry::instance().resetForTests(); }

    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QWidget host;
};

TEST_F(PageButtonsTest, RegistersTheFiveClassesOnTavroWindowsInOrder)
{
    QStringList names;
    for (const TClassInfo* c : TClassRegistry::instance().paletteClasses("TavroWindows"))
        names << c->className;
    EXPECT_EQ(names, QStringList({"TfcImageBtn", "TfcLabel", "TfcShapeBtn", "TTavroButton",
                                  "TTavroImage"}));
    EXPECT_TRUE(TTavroButton::classInfo().inheritsFrom("TfcShapeBtn"));
    EXPECT_TRUE(TTavroImage::classInfo().inheritsFrom("TfcImageBtn"));
}

TEST_F(PageButtonsTest, TavroPOSPropertiesFollowTheInheritedOnesInOrder)
{
    for (const TClassInfo* c : {&TTavroButton::classInfo(), &TTavroImage::classInfo()}) {
        SCOPED_TRACE(c->className.toStdString());
        const QList<const TPropertyInfo*> all = c->properties();
        ASSERT_GE(all.size(), 8);
        QStringList lastFour;
        for (qsizetype i = all.size() - 4; i < all.size(); ++i)
            lastFour << all[i]->name;
        EXPECT_EQ(lastFour, QStringList({"TavroPOSFunction", "TavroPOSFunctionValue",
                                         "TavroPOSSecurityLevel", "TavroPOSPassword"}));
        EXPECT_EQ(all.first()->name, "Tag");
        EXPECT_EQ(c->findProperty("tavroposfunction")->identifiers, tavroPOSFunctionIdentifiers());
    }
    EXPECT_EQ(tavroPOSFunctionIdentifiers().indexOf("tpQuantity"), int(tpQuantity));
}

// One control of each kind, written and compared with bytes made by hand.
TEST_F(PageButtonsTest, WritesAPageByteForByte)
{
    auto* outer = new TPanel(&host, "Panel2");
    outer->setAlign(alClient);
    setPublishedProperty(*outer, "TabOrder", qint64(0));
    auto* surface = new TPanel(outer, "TavroPOS_Panel");
    surface->setBevelOuter(bvNone);
    surface->setAlign(alClient);
    ASSERT_EQ(surface->geometry(), QRect(1, 1, 694, 478));

    auto* button = new TTavroButton(surface, "Button1");
    button->setBounds(8, 8, 120, 60);
    button->setCaption("&Cola");
    button->setShape(bsRoundRect);
    setPublishedProperty(*button, "Font.Height", qint64(-16));
    setPublishedProperty(*button, "Font.Name", QString("Arial"));
    setPublishedProperty(*button, "Font.Style", qint64(1));
    button->SetTavroPOSFunction(tpInventory);
    button->TavroPOSFunctionValue = "COLA|250";
    button->TavroPOSSecurityLevel = 2;

    const QByteArray png = pngFile(4, 3);
    auto* image = new TTavroImage(surface, "Image1");
    image->loadPicture(png);
    image->setBounds(140, 8, 4, 3);
    image->SetTavroPOSFunction(TTavroImage::tpPage);
    image->TavroPOSFunctionValue = "drinks.tpp";

    auto* label = new TfcLabel(surface, "Label1");
    label->setAutoSize(false);
    label->setCaption("Menu");
    label->setBounds(8, 80, 97, 19);
    label->setTransparent(true);

    auto* memo = new TMemo(surface, "Memo1");
    memo->setBounds(8, 110, 200, 89);
    memo->Lines()->Add("Specials");
    memo->Lines()->Add("Soup");

    new TTavroButton(surface); // unnamed, as it came from the palette

    const QByteArray expected = record(
        "TPanel", "Panel2",
        bounds(0, 0, 696, 480)
            + QList<QByteArray>{prop("Align", ident("alClient")), prop("TabOrder", integer(0))},
        {record(
            "TPanel", "TavroPOS_Panel",
            bounds(1, 1, 694, 478)
                + QList<QByteArray>{prop("Align", ident("alClient")),
                                    prop("BevelOuter", ident("bvNone"))},
            {record("TTavroButton", "Button1",
                    bounds(8, 8, 120, 60)
                        + QList<QByteArray>{prop("Caption", string("&Cola")),
                                            prop("Font.Charset", ident("DEFAULT_CHARSET")),
                                            prop("Font.Color", ident("clWindowText")),
                                            prop("Font.Height", integer(-16)),
                                            prop("Font.Name", string("Arial")),
                                            prop("Font.Style", set({"fsBold"})),
                                            prop("ParentFont", boolean(false)),
                                            prop("Shape", ident("bsRoundRect")),
                                            prop("TavroPOSFunction", ident("tpInventory")),
                                            prop("TavroPOSFunctionValue", string("COLA|250")),
                                            prop("TavroPOSSecurityLevel", integer(2))}),
             record("TTavroImage", "Image1",
                    bounds(140, 8, 4, 3)
                        + QList<QByteArray>{prop("Image.Data", binary(picture("TPngImage", png))),
                                            prop("TavroPOSFunction", ident("tpPage")),
                                            prop("TavroPOSFunctionValue", string("drinks.tpp")),
                                            prop("TavroPOSSecurityLevel", integer(0))}),
             record("TfcLabel", "Label1",
                    bounds(8, 80, 97, 19)
                        + QList<QByteArray>{prop("AutoSize", boolean(false)),
                                            prop("Caption", string("Menu")),
                                            prop("Transparent", boolean(true))}),
             record("TMemo", "Memo1",
                    bounds(8, 110, 200, 89)
                        + QList<QByteArray>{prop("Lines.Strings",
                                                 list({string("Specials"), string("Soup")}))}),
             record("TTavroButton", "",
                    bounds(0, 0, 75, 25)
                        + QList<QByteArray>{prop("TavroPOSFunction", ident("tpNone")),
                                            prop("TavroPOSSecurityLevel", integer(0))})})});

    writePage(path("golden.tpp"), *outer);
    EXPECT_EQ(readFile(path("golden.tpp")).toHex().toStdString(), expected.toHex().toStdString());

    // And the other program reads it back into the same page.
    QWidget window;
    window.resize(696, 480);
    const TPageRead read = readPageAsChild(path("golden.tpp"), &window);
    EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join('\n').toStdString();
    EXPECT_EQ(writeComponentStream(componentRecord(*read.panel)), expected);
}

TEST_F(PageButtonsTest, MissingTavroPOSPropertiesReadAsANewButtons)
{
    const QByteArray bytes
        = record("TPanel", "Panel2", {},
                 {record("TPanel", "TavroPOS_Panel", {},
                         {record("TTavroButton", "Button1", bounds(1, 1, 80, 40)),
                          record("TTavroImage", "Image1", bounds(1, 50, 80, 40))})});
    QFile f(path("bare.tpp"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    QWidget window;
    readPageAsChild(path("bare.tpp"), &window);
    auto* button = window.findChild<TTavroButton*>("Button1");
    auto* image = window.findChild<TTavroImage*>("Image1");
    ASSERT_TRUE(button && image);
    const PageButtonAction fresh;
    EXPECT_EQ(pageButtonAction(button), fresh);
    EXPECT_EQ(pageButtonAction(image), fresh);
    EXPECT_EQ(pageButtonAction(&window), fresh);
}

TEST_F(PageButtonsTest, ButtonAndImageWithTheSameValuesMeanTheSameAction)
{
    TTavroButton button(&host);
    TTavroImage image(&host);
    button.SetTavroPOSFunction(tpTendering);
    image.SetTavroPOSFunction(TTavroImage::tpTendering);
    for (auto* fields : {&button.TavroPOSFunctionValue, &image.TavroPOSFunctionValue})
        *fields = "CS20.00";
    button.TavroPOSSecurityLevel = image.TavroPOSSecurityLevel = 3;
    button.TavroPOSPassword = image.TavroPOSPassword = "1234";
    EXPECT_EQ(pageButtonAction(&button), pageButtonAction(&image));
    EXPECT_EQ(pageButtonAction(&button), (PageButtonAction{tpTendering, "CS20.00", 3, "1234"}));
}

// The page the stream tests made by hand, independently of this writer.
TEST_F(PageButtonsTest, ReadsTheFixturePageAndWritesItBackWhole)
{
    QWidget window;
    window.resize(696, 480);
    const TPageRead read = readPageAsChild(fixture("default.tpp"), &window);
    EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join('\n').toStdString();
    ASSERT_EQ(read.panel->objectName(), "Panel2");
    EXPECT_EQ(read.panel->parentWidget(), &window);

    auto* cash = window.findChild<TTavroButton*>("Button2");
    ASSERT_TRUE(cash);
    EXPECT_EQ(pageButtonAction(cash), (PageButtonAction{tpTendering, "CS20.00", 5, "1234"}));
    EXPECT_EQ(cash->Caption(), "Cash 20");
    EXPECT_EQ(cash->Shape(), bsRoundRect);
    EXPECT_TRUE(cash->font().bold());
    EXPECT_EQ(cash->geometry(), QRect(8, 200, 120, 60));

    auto* image = window.findChild<TTavroImage*>("Image1");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image().size(), QSize(2, 2));
    EXPECT_EQ(image->Picture().className, "TPngImage");
    EXPECT_EQ(pageButtonAction(image).value, "drinks.tpp");

    auto* label = window.findChild<TfcLabel*>("Label1");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Caption(), QString::fromUtf8("Caf\u00e9 menu \u20ac"));
    EXPECT_EQ(label->geometry(), QRect(8, 80, 97, 19));
    auto* memo = window.findChild<TMemo*>("Memo1");
    ASSERT_TRUE(memo);
    EXPECT_EQ(memo->Lines()->toStringList(), QStringList({"Specials", "Soup of the day", ""}));

    const QList<TTavroButton*> buttons = window.findChildren<TTavroButton*>();
    EXPECT_EQ(std::count_if(buttons.begin(), buttons.end(),
                            [](TTavroButton* b) { return b->objectName().isEmpty(); }),
              1);

    // That writer orders some properties otherwise and leaves ParentFont out beside
    // a font; every value must come back all the same.
    EXPECT_EQ(normalised(componentRecord(*read.panel)),
              normalised(readComponentFile(fixture("default.tpp"))));
}

TEST_F(PageButtonsTest, SkipsUnknownPropertiesOfEveryValueTagAndKeepsReading)
{
    QWidget window;
    const TPageRead read = readPageAsChild(fixture("every_value.tpp"), &window);
    auto* values = window.findChild<TTavroButton*>("Values");
    auto* after = window.findChild<TTavroButton*>("Button1");
    ASSERT_TRUE(values && after);
    EXPECT_EQ(getPublishedProperty(*after, "TabOrder").toLongLong(), 0);
    // Every property of "Values" is unknown to the button: one warning each.
    EXPECT_EQ(read.warnings.size(), 23) << read.warnings.join('\n').toStdString();
    for (const QString& w : read.warnings)
        EXPECT_TRUE(w.contains("every_value.tpp")) << w.toStdString();
}

TEST_F(PageButtonsTest, ReadsNoButtonsBeforeTheClassesAreRegistered)
{
    TClassRegistry::instance().resetForTests();
    QWidget window;
    const TPageRead read = readPageAsChild(fixture("default.tpp"), &window);
    EXPECT_TRUE(window.findChildren<TTavroButton*>().isEmpty());
    EXPECT_TRUE(window.findChild<TMemo*>("Memo1")); // a standard class
    EXPECT_FALSE(read.warnings.filter("TTavroButton").isEmpty());
}

TEST(ParseInventoryValue, SplitsAtTheFirstBar)
{
    struct Row
    {
        const char* name;
        QString value;
        InventoryValue expected;
    };
    const Row rows[] = {
        {"code and price", "COLA|250", {"COLA", "250", true}},
        {"code only", "COLA", {"COLA", "", false}},
        {"ends with the bar", "COLA|", {"COLA", "", true}},
        {"starts with the bar", "|250", {"", "250", true}},
        {"second bar belongs to the price", "A|1|2", {"A", "1|2", true}},
        {"empty", "", {"", "", false}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseInventoryValue(row.value), row.expected);
    }
}

TEST(ParseTenderValue, TakesTheCodeFromTheFirstTwoCharacters)
{
    struct Row
    {
        const char* name;
        QString value;
        TenderValue expected;
    };
    const Row rows[] = {
        {"code and amount", "CS20.00", {"CS", "20.00"}},
        {"exactly two characters asks the amount", "CS", {"CS", "0.0"}},
        {"three characters", "CS5", {"CS", "5"}},
        {"one character", "C", {"C", "0.0"}},
        {"empty", "", {"", "0.0"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(parseTenderValue(row.value), row.expected);
    }
}

} // namespace
