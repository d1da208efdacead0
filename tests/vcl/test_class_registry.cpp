// Tests of the class registry: registration, the class tables' inheritance and
// lookup, and the typed conversion of property values to and from the stream.
#include "platform/vcl/class_registry.h"
#include "platform/vcl/fc_image_btn.h"
#include "platform/vcl/fc_label.h"
#include "platform/vcl/fc_shape_btn.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/tcolor.h"

#include <gtest/gtest.h>

namespace {

class ClassRegistryTest : public ::testing::Test
{
protected:
    void SetUp() override { registry.resetForTests(); }
    void TearDown() override { registry.resetForTests(); }
    TClassRegistry& registry = TClassRegistry::instance();
};

TEST_F(ClassRegistryTest, KnowsPanelAndMemoWithoutRegistration)
{
    EXPECT_TRUE(registry.findClass("TPanel"));
    EXPECT_TRUE(registry.findClass("tmemo"));
    EXPECT_FALSE(registry.findClass("TfcShapeBtn"));
}

TEST_F(ClassRegistryTest, KeepsPalettePagesInRegistrationOrder)
{
    RegisterComponents("TavroWindows", {&TfcImageBtn::classInfo()});
    RegisterComponents("TavroWindows", {&TfcLabel::classInfo(), &TfcShapeBtn::classInfo()});
    RegisterComponents("TavroWindows", {&TfcLabel::classInfo()}); // again: no change
    QStringList names;
    for (const TClassInfo* c : registry.paletteClasses("TavroWindows"))
        names << c->className;
    EXPECT_EQ(names, QStringList({"TfcImageBtn", "TfcLabel", "TfcShapeBtn"}));
    EXPECT_EQ(registry.palettePages(), QStringList({"Standard", "TavroWindows"}));
}

TEST_F(ClassRegistryTest, FindsTheMostDerivedKnownClassOfAWidget)
{
    RegisterComponents("TavroWindows", {&TfcLabel::classInfo()});
    TfcLabel label;
    TPanel panel;
    QWidget plain;
    EXPECT_EQ(registry.classOf(&label), &TfcLabel::classInfo());
    EXPECT_EQ(registry.classOf(&panel), &panelClassInfo());
    EXPECT_EQ(registry.classOf(&plain), nullptr);
    EXPECT_TRUE(TfcLabel::classInfo().isInstance(&label));
    EXPECT_FALSE(TfcLabel::classInfo().isInstance(&panel));
}

TEST_F(ClassRegistryTest, FindsPropertiesWithoutRegardToCaseAndKeptGroupsBySubProperty)
{
    const TClassInfo& c = TfcShapeBtn::classInfo();
    ASSERT_TRUE(c.findProperty("font.height"));
    EXPECT_EQ(c.findProperty("font.height")->name, "Font.Height");
    EXPECT_EQ(c.findProperty("Font.Height")->group(), "Font");
    const TPropertyInfo* offsets = c.findProperty("Offsets.TextX");
    ASSERT_TRUE(offsets);
    EXPECT_TRUE(offsets->isKeptGroup());
    EXPECT_FALSE(c.findProperty("Offsets"));
    EXPECT_FALSE(c.findProperty("OnClick"));
}

TEST_F(ClassRegistryTest, GetsAndSetsPublishedPropertiesByName)
{
    RegisterComponents("TavroWindows", {&TfcShapeBtn::classInfo()});
    TfcShapeBtn button;
    setPublishedProperty(button, "Caption", QString("&Go"));
    setPublishedProperty(button, "shape", qint64(bsEllipse));
    setPublishedProperty(button, "Left", qint64(12));
    EXPECT_EQ(button.Caption(), "&Go");
    EXPECT_EQ(button.Shape(), bsEllipse);
    EXPECT_EQ(getPublishedProperty(button, "Left").toLongLong(), 12);
    EXPECT_THROW(getPublishedProperty(button, "NoSuch"), EPropertyError);
}

TEST_F(ClassRegistryTest, StoresValuesByTheDefaultRules)
{
    TfcShapeBtn button;
    const TClassInfo& c = TfcShapeBtn::classInfo();
    auto stored = [&](const char* name) { return c.findProperty(name)->isStored(button); };
    // No default: ordinal values always, strings only when not empty.
    EXPECT_TRUE(stored("Left"));
    EXPECT_FALSE(stored("Caption"));
    EXPECT_FALSE(stored("Hint"));
    // With a default: only when different.
    EXPECT_FALSE(stored("RoundRectBias"));
    EXPECT_FALSE(stored("Shape"));
    EXPECT_FALSE(stored("Enabled"));
    EXPECT_FALSE(stored("Visible"));
    EXPECT_FALSE(stored("Font.Name")); // while ParentFont
    button.setCaption("x");
    button.setRoundRectBias(40);
    button.setEnabled(false);
    button.setVisible(false);
    c.findProperty("Font.Name")->set(button, QString("Arial"));
    EXPECT_TRUE(stored("Caption"));
    EXPECT_TRUE(stored("RoundRectBias"));
    EXPECT_TRUE(stored("Enabled"));
    EXPECT_TRUE(stored("Visible"));
    EXPECT_TRUE(stored("Font.Name"));
    EXPECT_TRUE(stored("ParentFont"));
    EXPECT_FALSE(stored("Font.Size")); // read, never written
}

struct ConversionRow
{
    const char* name;
    const char* property;
    StreamValue stream;
    QVariant value;
};

TEST_F(ClassRegistryTest, ConvertsValuesBothWays)
{
    using namespace tavro::vcl;
    const ConversionRow rows[] = {
        {"named colour", "Color", StreamValue::ident("clRed"), QVariant(qint64(0x0000FF))},
        {"system colour", "Color", StreamValue::ident("clBtnFace"), QVariant(clBtnFaceValue)},
        {"unnamed colour", "Color", StreamValue::integer(0x123456), QVariant(qint64(0x123456))},
        {"charset", "Font.Charset", StreamValue::ident("DEFAULT_CHARSET"), QVariant(qint64(1))},
        {"enumeration", "Shape", StreamValue::ident("bsTriangleUp"),
         QVariant(qint64(bsTriangleUp))},
        {"set", "Font.Style", StreamValue::set({"fsBold", "fsUnderline"}), QVariant(qint64(5))},
        {"empty set", "Font.Style", StreamValue::set({}), QVariant(qint64(0))},
        {"boolean", "Enabled", StreamValue::boolean(false), QVariant(false)},
        {"integer", "Left", StreamValue::integer(-300), QVariant(qint64(-300))},
        {"string", "Caption", StreamValue::string("Caf\u00e9"), QVariant(QString("Caf\u00e9"))},
    };
    const TClassInfo& c = TfcShapeBtn::classInfo();
    for (const ConversionRow& row : rows) {
        SCOPED_TRACE(row.name);
        const TPropertyInfo* p = c.findProperty(row.property);
        ASSERT_TRUE(p);
        EXPECT_EQ(p->fromStream(row.stream), row.value);
        EXPECT_EQ(p->toStream(row.value), row.stream);
    }
}

TEST_F(ClassRegistryTest, ReadsIdentifiersWithoutRegardToCase)
{
    EXPECT_EQ(
        TfcShapeBtn::classInfo().findProperty("Shape")->fromStream(StreamValue::ident("BSELLIPSE")),
        QVariant(qint64(bsEllipse)));
}

TEST_F(ClassRegistryTest, RefusesValuesThatDoNotFitTheProperty)
{
    const struct
    {
        const char* name;
        const char* property;
        StreamValue stream;
    } rows[] = {
        {"unknown identifier", "Shape", StreamValue::ident("bsHexagon")},
        {"string for an integer", "Left", StreamValue::string("10")},
        {"integer for a boolean", "Enabled", StreamValue::integer(1)},
        {"unknown set member", "Font.Style", StreamValue::set({"fsBlink"})},
        {"unknown colour name", "Color", StreamValue::ident("clChartreuse")},
        {"binary for a string", "Caption", StreamValue::binary("x")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const TPropertyInfo* p = TfcShapeBtn::classInfo().findProperty(row.property);
        EXPECT_THROW(p->fromStream(row.stream), EPropertyError);
    }
}

TEST(TColorTest, MapsStreamColoursToTheScreen)
{
    using namespace tavro::vcl;
    EXPECT_EQ(toQColor(0x0000FF), QColor(255, 0, 0)); // 0x00BBGGRR
    EXPECT_EQ(toQColor(clBtnFaceValue), clBtnFace);
    EXPECT_EQ(fromQColor(QColor(1, 2, 3)), 0x030201);
}

} // namespace
