// Tests of the generic access to records and values of the stream (tests/stream):
// property lookup, replacement and removal, and the typed value accessors.
#include "platform/vcl/stream/stream_record.h"

#include "stream_test_support.h"

#include <gtest/gtest.h>

class ButtonRecord : public testing::Test
{
protected:
    ButtonRecord()
    {
        record.className = "TTavroButton";
        record.name = "Button1";
        record.setProperty("Left", StreamValue::integer(8));
        record.setProperty("Caption", StreamValue::string("Coffee"));
        record.setProperty("Font.Name", StreamValue::string("Arial"));
    }

    QStringList names() const
    {
        QStringList out;
        for (const StreamProperty& property : record.properties)
            out.append(property.name);
        return out;
    }

    StreamRecord record;
};

TEST_F(ButtonRecord, FindsPropertiesWithoutRegardToCase)
{
    ASSERT_NE(record.findProperty("caption"), nullptr);
    EXPECT_EQ(record.findProperty("CAPTION")->value.toString(), "Coffee");
    EXPECT_EQ(record.findProperty("Font"), nullptr);
    EXPECT_TRUE(record.propertyValue("Hint").isNull());
}

TEST_F(ButtonRecord, SetReplacesInPlaceOrAppends)
{
    record.setProperty("caption", StreamValue::string("Tea"));
    record.setProperty("TavroPOSFunction", StreamValue::ident("tpInventory"));
    EXPECT_EQ(names(), (QStringList{"Left", "Caption", "Font.Name", "TavroPOSFunction"}));
    EXPECT_EQ(record.propertyValue("Caption").toString(), "Tea");
}

TEST_F(ButtonRecord, RemoveTakesOutOnlyThatProperty)
{
    EXPECT_TRUE(record.removeProperty("CAPTION"));
    EXPECT_FALSE(record.removeProperty("Caption"));
    EXPECT_EQ(names(), (QStringList{"Left", "Font.Name"}));
}

TEST_F(ButtonRecord, FindsChildrenByExactName)
{
    StreamRecord parent;
    parent.children = {record};
    EXPECT_EQ(parent.findChild("Button1"), &parent.children[0]);
    EXPECT_EQ(parent.findChild("button1"), nullptr);
}

TEST(StreamValue, TypedAccessorsRefuseOtherTags)
{
    const StreamValue values[]
        = {StreamValue::integer(5),        StreamValue::string("5"), StreamValue::ident("tpPage"),
           StreamValue::boolean(true),     StreamValue::set({"a"}),  StreamValue::binary("b"),
           StreamValue::stringList({"x"}), StreamValue::nil()};
    for (const StreamValue& value : values) {
        SCOPED_TRACE(describe(value).toStdString());
        bool ok = true;
        value.toInt(&ok);
        EXPECT_EQ(ok, value.isInteger());
        value.toString(&ok);
        EXPECT_EQ(ok, value.isString());
        value.toIdent(&ok);
        EXPECT_EQ(ok, value.tag() == ValueTag::Ident);
        value.toBool(&ok);
        EXPECT_EQ(ok, value.isBoolean());
        value.toSet(&ok);
        EXPECT_EQ(ok, value.tag() == ValueTag::Set);
        value.toBinary(&ok);
        EXPECT_EQ(ok, value.tag() == ValueTag::Binary);
        value.toStringList(&ok);
        EXPECT_EQ(ok, value.tag() == ValueTag::List);
    }
}

TEST(StreamValue, StringListNeedsStringsOnly)
{
    bool ok = true;
    EXPECT_TRUE(StreamValue::list({StreamValue::string("a"), StreamValue::integer(1)})
                    .toStringList(&ok)
                    .isEmpty());
    EXPECT_FALSE(ok);
    EXPECT_EQ(
        StreamValue::list({StreamValue::string("a"), StreamValue::string("b", ValueTag::WString)})
            .toStringList(&ok),
        (QStringList{"a", "b"}));
    EXPECT_TRUE(ok);
}

TEST(StreamValue, NumbersConvertToDouble)
{
    EXPECT_EQ(StreamValue::currency(12345).toDouble(), 1.2345);
    EXPECT_EQ(StreamValue::integer(-7).toDouble(), -7.0);
    EXPECT_EQ(StreamValue::single(0.5f).toDouble(), 0.5);
    bool ok = true;
    StreamValue::string("1.5").toDouble(&ok);
    EXPECT_FALSE(ok);
}

TEST(StreamValue, FloatsCompareByTheirBits)
{
    EXPECT_EQ(StreamValue::doubleValue(std::numeric_limits<double>::quiet_NaN()),
              StreamValue::doubleValue(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_NE(StreamValue::doubleValue(0.0), StreamValue::doubleValue(-0.0));
    EXPECT_NE(StreamValue::doubleValue(1.0), StreamValue::extended(1.0));
}
