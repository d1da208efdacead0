// Tests of the component-stream writer (tests/stream): the bytes it writes for each
// kind of value, the tags it chooses, the page fixtures and the trees it refuses.
#include "platform/vcl/stream/component_stream.h"

#include "platform/vcl/stream/picture_data.h"
#include "stream_fixtures.h"
#include "stream_test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The bytes the writer stores for one value, without the record around it.
QByteArray valueBytes(const StreamValue& value)
{
    const QByteArray whole = writeComponentStream(recordWith(value));
    const QByteArray head = cat({5, "TTest", 2, "T1", 1, "P"});
    EXPECT_TRUE(whole.startsWith(head));
    EXPECT_TRUE(whole.endsWith(cat({0, 0})));
    return whole.mid(head.size(), whole.size() - head.size() - 2);
}

TEST(ComponentWriter, WritesHandBuiltPageByteForByte)
{
    EXPECT_EQ(writeComponentStream(handBuiltPageRecord()).toHex(' '),
              handBuiltPageBytes().toHex(' '));
}

struct IntegerCase
{
    const char* name;
    qint64 value;
    QByteArray bytes;

    friend void PrintTo(const IntegerCase& c, std::ostream* os) { *os << c.name; }
};

class IntegerWidth : public testing::TestWithParam<IntegerCase>
{
};

TEST_P(IntegerWidth, TakesTheSmallestTag)
{
    EXPECT_EQ(valueBytes(StreamValue::integer(GetParam().value)).toHex(' '),
              GetParam().bytes.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, IntegerWidth,
    testing::Values(IntegerCase{"Zero", 0, cat({0x02, 0x00})},
                    IntegerCase{"Minus129", -129, cat({0x03, 0x7F, 0xFF})},
                    IntegerCase{"Minus128", -128, cat({0x02, 0x80})},
                    IntegerCase{"Plus127", 127, cat({0x02, 0x7F})},
                    IntegerCase{"Plus128", 128, cat({0x03, 0x80, 0x00})},
                    IntegerCase{"Minus32768", -32768, cat({0x03, 0x00, 0x80})},
                    IntegerCase{"Minus32769", -32769, cat({0x04, 0xFF, 0x7F, 0xFF, 0xFF})},
                    IntegerCase{"Plus32767", 32767, cat({0x03, 0xFF, 0x7F})},
                    IntegerCase{"Plus32768", 32768, cat({0x04, 0x00, 0x80, 0x00, 0x00})},
                    IntegerCase{"Int32Max", 2147483647, cat({0x04, 0xFF, 0xFF, 0xFF, 0x7F})},
                    IntegerCase{"Int32Min", -2147483648LL, cat({0x04, 0x00, 0x00, 0x00, 0x80})},
                    IntegerCase{"PastInt32", 2147483648LL, cat({0x13, 0, 0, 0, 0x80, 0, 0, 0, 0})}),
    [](const testing::TestParamInfo<IntegerCase>& info) { return info.param.name; });

TEST(ComponentWriter, KeepsTheTagAValueCameWith)
{
    EXPECT_EQ(valueBytes(StreamValue::int32(1)), cat({0x04, 1, 0, 0, 0}));
    EXPECT_EQ(valueBytes(StreamValue::int64(1)), cat({0x13, 1, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(valueBytes(StreamValue::string("a", ValueTag::LString)),
              cat({0x0C, 1, 0, 0, 0, "a"}));
    EXPECT_EQ(valueBytes(StreamValue::string("a", ValueTag::Utf8String)),
              cat({0x14, 1, 0, 0, 0, "a"}));
    EXPECT_EQ(valueBytes(StreamValue::string("a", ValueTag::WString)),
              cat({0x12, 1, 0, 0, 0, "a", 0}));
}

struct StringCase
{
    const char* name;
    StreamValue value;
    QByteArray head; // tag and length; the text bytes follow
    QByteArray text;

    friend void PrintTo(const StringCase& c, std::ostream* os) { *os << c.name; }
};

class StringEncoding : public testing::TestWithParam<StringCase>
{
};

TEST_P(StringEncoding, WritesTagLengthAndBytes)
{
    EXPECT_EQ(valueBytes(GetParam().value).toHex(' '),
              (GetParam().head + GetParam().text).toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Strings, StringEncoding,
    testing::Values(
        StringCase{"Empty", StreamValue::string(QString()), cat({0x06, 0}), QByteArray()},
        StringCase{"Chars255", StreamValue::string(QString(255, u'x')), cat({0x06, 0xFF}),
                   QByteArray(255, 'x')},
        StringCase{"Chars256", StreamValue::string(QString(256, u'x')),
                   cat({0x0C, 0x00, 0x01, 0x00, 0x00}), QByteArray(256, 'x')},
        StringCase{"CodePage", StreamValue::string(QStringLiteral("\u20ac5 caf\u00e9")),
                   cat({0x06, 7}), cat({0x80, "5 caf", 0xE9})},
        StringCase{"OutsideCodePage", StreamValue::string(QStringLiteral("\u0416x")),
                   cat({0x12, 2, 0, 0, 0}), cat({0x16, 0x04, "x", 0})},
        // A short-string tag gives way when the text no longer fits it.
        StringCase{"ShortTagTooLong", StreamValue::string(QString(300, u'y'), ValueTag::String),
                   cat({0x0C, 0x2C, 0x01, 0, 0}), QByteArray(300, 'y')},
        StringCase{"ShortTagOutsideCodePage",
                   StreamValue::string(QStringLiteral("\u4e2d"), ValueTag::String),
                   cat({0x12, 1, 0, 0, 0}), cat({0x2D, 0x4E})}),
    [](const testing::TestParamInfo<StringCase>& info) { return info.param.name; });

TEST(ComponentWriter, WritesSetListsAndBinary)
{
    EXPECT_EQ(valueBytes(StreamValue::set({"fsBold", "fsUnderline"})),
              cat({0x0B, 6, "fsBold", 11, "fsUnderline", 0}));
    EXPECT_EQ(valueBytes(StreamValue::set({})), cat({0x0B, 0}));
    EXPECT_EQ(valueBytes(StreamValue::stringList({"Soup", ""})),
              cat({0x01, 0x06, 4, "Soup", 0x06, 0, 0}));

    const QByteArray png("\x89PNG\r\n\x1A\nrest", 12);
    const QByteArray picture = encodePictureData("TPngImage", png);
    EXPECT_EQ(valueBytes(StreamValue::binary(picture)),
              cat({0x0A, 26, 0, 0, 0, 9, "TPngImage", 12, 0, 0, 0}) + png);
}

TEST(ComponentWriter, WritesFlagsPrefixOnlyWhenNeeded)
{
    StreamRecord record;
    record.className = "TTest";
    EXPECT_EQ(writeComponentStream(record), cat({5, "TTest", 0, 0, 0}));

    record.inherited = true;
    record.childPosition = 300;
    EXPECT_EQ(writeComponentStream(record), cat({0xF3, 0x03, 0x2C, 0x01, 5, "TTest", 0, 0, 0}));

    // A class name of 240 bytes or more would read as flags: it gets an empty prefix.
    StreamRecord longName;
    longName.className = QString(240, u'T');
    const QByteArray bytes = writeComponentStream(longName);
    EXPECT_EQ(bytes.left(2), cat({0xF0, 240}));
    EXPECT_EQ(readComponentStream(bytes, "long.tpp"), longName);
}

struct RefusedTree
{
    const char* name;
    StreamRecord record;
    const char* messagePart;

    friend void PrintTo(const RefusedTree& c, std::ostream* os) { *os << c.name; }
};

class WriteError : public testing::TestWithParam<RefusedTree>
{
};

TEST_P(WriteError, IsRefusedWithReason)
{
    try {
        writeComponentStream(GetParam().record);
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().messagePart), std::string::npos)
            << e.what();
        EXPECT_EQ(e.offset(), -1);
    }
}

StreamRecord withClassName(const QString& className)
{
    StreamRecord record;
    record.className = className;
    return record;
}

StreamRecord withProperty(const QString& name, const StreamValue& value)
{
    StreamRecord record = withClassName("TTest");
    record.properties.append({name, value});
    return record;
}

StreamRecord nestedRecords(int depth)
{
    StreamRecord record = withClassName("TTest");
    for (int i = 1; i < depth; ++i) {
        StreamRecord parent = withClassName("TTest");
        parent.children.append(record);
        record = parent;
    }
    return record;
}

INSTANTIATE_TEST_SUITE_P(
    BadTrees, WriteError,
    testing::Values(
        RefusedTree{"EmptyClassName", withClassName(QString()), "empty class name"},
        RefusedTree{"ClassNameTooLong", withClassName(QString(256, u'T')), "longer than 255"},
        RefusedTree{"ClassNameOutsideCodePage", withClassName(QStringLiteral("T\u0416")),
                    "outside Windows-1252"},
        RefusedTree{"EmptyPropertyName", withProperty(QString(), StreamValue::integer(1)),
                    "empty property name"},
        RefusedTree{
            "NullInList",
            withProperty("P", StreamValue::list({StreamValue::integer(1), StreamValue::null()})),
            "null value cannot stand in a list in property \"P\" of TTest"},
        RefusedTree{"EmptySetMember", withProperty("P", StreamValue::set({"a", ""})),
                    "empty set member"},
        RefusedTree{"EmptyIdent", withProperty("P", StreamValue::ident(QString())),
                    "empty identifier"},
        RefusedTree{"TooDeep", nestedRecords(ComponentStream::kMaxDepth + 1),
                    "nesting deeper than 64"}),
    [](const testing::TestParamInfo<RefusedTree>& info) { return info.param.name; });

class PageFixture : public testing::TestWithParam<const char*>
{
};

// The fixtures were written by hand; reading and writing one again must give the
// very same bytes, so the writer stores what the format's own writer stores.
TEST_P(PageFixture, IsWrittenBackByteForByte)
{
    QFile file(testDataPath(QStringLiteral("pages/") + GetParam()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(writeComponentStream(readComponentStream(bytes, GetParam())).toHex(' '),
              bytes.toHex(' '));
}

INSTANTIATE_TEST_SUITE_P(
    Pages, PageFixture, testing::Values("default.tpp", "every_value.tpp", "empty.tpp"),
    [](const testing::TestParamInfo<const char*>& info) {
        return QString::fromLatin1(info.param).replace(u'.', u'_').toStdString();
    });

class PageFileTest : public testing::Test
{
protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QTemporaryDir m_dir;
};

TEST_F(PageFileTest, WritesAndReadsAFile)
{
    writeComponentFile(path("page.tpp"), handBuiltPageRecord());
    EXPECT_EQ(readComponentFile(path("page.tpp")), handBuiltPageRecord());
}

TEST_F(PageFileTest, RefusedTreeLeavesTheOldFileWhole)
{
    writeComponentFile(path("page.tpp"), handBuiltPageRecord());
    EXPECT_THROW(writeComponentFile(path("page.tpp"), withClassName(QString())), EStreamError);
    EXPECT_EQ(readComponentFile(path("page.tpp")), handBuiltPageRecord());
}

TEST_F(PageFileTest, UnwritablePlaceIsAnInOutError)
{
    EXPECT_THROW(writeComponentFile(path("missing-dir/page.tpp"), handBuiltPageRecord()),
                 EInOutError);
}

} // namespace
