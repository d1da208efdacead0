// Tests of the component-stream reader (tests/stream): every value tag, the flags
// prefix, the page fixtures, and refusal of every kind of bad input.
#include "platform/vcl/stream/component_stream.h"

#include "platform/vcl/stream/picture_data.h"
#include "stream_fixtures.h"
#include "stream_test_support.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

StreamValue readSingleValue(const QByteArray& valueBytes)
{
    const StreamRecord record = readComponentStream(recordWithValue(valueBytes), "value.tpp");
    EXPECT_EQ(record.properties.size(), 1);
    return record.properties.value(0).value;
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

TEST(ComponentReader, ReadsHandBuiltPage)
{
    EXPECT_EQ(readComponentStream(handBuiltPageBytes(), "page.tpp"), handBuiltPageRecord());
}

struct ValueCase
{
    const char* name;
    QByteArray bytes;
    StreamValue expected;

    friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }
};

class ReadValue : public testing::TestWithParam<ValueCase>
{
};

TEST_P(ReadValue, KeepsTagAndPayload)
{
    EXPECT_EQ(readSingleValue(GetParam().bytes), GetParam().expected);
}

StreamCollectionItem item(std::optional<qint32> order, QList<StreamProperty> properties)
{
    return StreamCollectionItem{order, std::move(properties)};
}

INSTANTIATE_TEST_SUITE_P(
    EveryTag, ReadValue,
    testing::Values(
        ValueCase{"Null", cat({0x00}), StreamValue::null()},
        ValueCase{"Nil", cat({0x0D}), StreamValue::nil()},
        ValueCase{"False", cat({0x08}), StreamValue::boolean(false)},
        ValueCase{"True", cat({0x09}), StreamValue::boolean(true)},
        ValueCase{"Int8", cat({0x02, 0x80}), StreamValue::int8(-128)},
        ValueCase{"Int16", cat({0x03, 0x00, 0x80}), StreamValue::int16(-32768)},
        ValueCase{"Int16Small", cat({0x03, 0x05, 0x00}), StreamValue::int16(5)},
        ValueCase{"Int32", cat({0x04, 0xFF, 0xFF, 0xFF, 0x7F}), StreamValue::int32(2147483647)},
        ValueCase{"Int64", cat({0x13, 0, 0, 0, 0, 0, 0, 0, 0x80}),
                  StreamValue::int64(std::numeric_limits<qint64>::min())},
        ValueCase{"Extended", cat({0x05, 0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0x3F}),
                  StreamValue::extended(1.5)},
        ValueCase{"ExtendedNegative", cat({0x05, 0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0xC0}),
                  StreamValue::extended(-2.0)},
        ValueCase{"Single", cat({0x0F, 0x00, 0x00, 0x10, 0xC0}), StreamValue::single(-2.25f)},
        ValueCase{"Double", cat({0x15, 0x9A, 0x99, 0x99, 0x99, 0x99, 0x99, 0xB9, 0x3F}),
                  StreamValue::doubleValue(0.1)},
        ValueCase{"Currency", cat({0x10, 0x40, 0xE2, 0x01, 0, 0, 0, 0, 0}),
                  StreamValue::currency(123456)},
        ValueCase{"Date", cat({0x11, 0, 0, 0, 0, 0xC0, 0xD5, 0xE1, 0x40}),
                  StreamValue::date(36526.0)},
        ValueCase{"String", cat({0x06, 3, "abc"}), StreamValue::string("abc", ValueTag::String)},
        ValueCase{"StringHighBytes", cat({0x06, 3, 0x80, 0x9F, 0x81}),
                  StreamValue::string(QStringLiteral("\u20ac\u0178\u0081"), ValueTag::String)},
        ValueCase{"LString", cat({0x0C, 2, 0, 0, 0, "hi"}),
                  StreamValue::string("hi", ValueTag::LString)},
        ValueCase{"WString", cat({0x12, 3, 0, 0, 0, 0x16, 0x04, 0x3D, 0xD8, 0x00, 0xDE}),
                  StreamValue::string(QStringLiteral("\u0416\U0001F600"), ValueTag::WString)},
        ValueCase{"Utf8String", cat({0x14, 3, 0, 0, 0, "a", 0xC3, 0xA9}),
                  StreamValue::string(QStringLiteral("a\u00e9"), ValueTag::Utf8String)},
        ValueCase{"Utf8StringKeepsByteOrderMark", cat({0x14, 4, 0, 0, 0, 0xEF, 0xBB, 0xBF, "x"}),
                  StreamValue::string(QStringLiteral("\ufeffx"), ValueTag::Utf8String)},
        ValueCase{"EmptyLString", cat({0x0C, 0, 0, 0, 0}),
                  StreamValue::string(QString(), ValueTag::LString)},
        ValueCase{"Ident", cat({0x07, 5, "clRed"}), StreamValue::ident("clRed")},
        ValueCase{"Binary", cat({0x0A, 3, 0, 0, 0, 0x00, 0xFF, 0x10}),
                  StreamValue::binary(QByteArray("\x00\xFF\x10", 3))},
        ValueCase{"EmptyBinary", cat({0x0A, 0, 0, 0, 0}), StreamValue::binary(QByteArray())},
        ValueCase{"Set", cat({0x0B, 6, "akLeft", 5, "akTop", 0}),
                  StreamValue::set({"akLeft", "akTop"})},
        ValueCase{"EmptySet", cat({0x0B, 0}), StreamValue::set({})},
        ValueCase{
            "NestedList", cat({0x01, 0x02, 1, 0x01, 0x06, 1, "x", 0, 0x01, 0, 0}),
            StreamValue::list({StreamValue::int8(1), StreamValue::list({StreamValue::string("x")}),
                               StreamValue::list({})})},
        ValueCase{"Collection", cat({0x0E, 0x01, 7, "Caption", 0x06, 1,  "a", 0,    0x03, 0x2C,
                                     0x01, 0x01, 5, "Width",   0x02, 64, 0,   0x01, 0,    0}),
                  StreamValue::collection(
                      {item(std::nullopt, {{"Caption", StreamValue::string("a")}}),
                       item(300, {{"Width", StreamValue::int8(64)}}), item(std::nullopt, {})})},
        ValueCase{"EmptyCollection", cat({0x0E, 0}), StreamValue::collection({})}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

TEST(ComponentReader, ReadsFlagsPrefix)
{
    const QByteArray bytes = cat({0xF7, 0x03, 0x10, 0x01, 5, "TTest", 2, "T1", 0, 0});
    const StreamRecord record = readComponentStream(bytes, "flags.tpp");
    EXPECT_TRUE(record.inherited);
    EXPECT_TRUE(record.inlined);
    EXPECT_EQ(record.childPosition, 272);
    EXPECT_EQ(record.className, "TTest");

    const StreamRecord plain = readComponentStream(cat({0xF0, 5, "TTest", 0, 0, 0}), "f.tpp");
    EXPECT_FALSE(plain.inherited || plain.inlined || plain.childPosition);
    EXPECT_TRUE(plain.name.isEmpty());
}

struct ErrorCase
{
    const char* name;
    QByteArray bytes;
    const char* messagePart;
    qint64 offset;

    friend void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }
};

class ReadError : public testing::TestWithParam<ErrorCase>
{
};

TEST_P(ReadError, IsRefusedWithFileOffsetAndReason)
{
    try {
        readComponentStream(GetParam().bytes, "bad.tpp");
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        const std::string message = e.what();
        EXPECT_NE(message.find("\"bad.tpp\""), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
        EXPECT_EQ(e.offset(), GetParam().offset) << message;
        EXPECT_EQ(e.fileName(), "bad.tpp");
    }
}

QByteArray nestedLists(int depth)
{
    return QByteArray(depth, '\x01') + QByteArray(depth, '\x00');
}

QByteArray nestedRecords(int depth)
{
    QByteArray bytes;
    for (int i = 0; i < depth; ++i)
        bytes += cat({5, "TTest", 0, 0});
    return bytes + QByteArray(depth, '\0');
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, ReadError,
    testing::Values(
        ErrorCase{"Empty", QByteArray(), "empty", 0},
        ErrorCase{"Signature", cat({"TPF0", 6, "TPanel", 0, 0, 0}), "TPF0", 0},
        ErrorCase{"UnknownTag", recordWithValue(cat({0x16})), "unknown value tag 0x16", 11},
        ErrorCase{"UnknownTagHigh", recordWithValue(cat({0xFF, 0})), "unknown value tag 0xff", 11},
        ErrorCase{"UnknownFlags", cat({0xF8, 5, "TTest", 0, 0, 0}), "unknown component flags", 0},
        ErrorCase{"EmptyClassName", cat({0, 0, 0, 0}), "empty class name", 0},
        ErrorCase{"ClassNamePastEnd", cat({9, "TTest"}), "needs 9 bytes but only 5 remain", 1},
        ErrorCase{"StringPastEnd", recordWithValue(cat({0x06, 200, "abc"})), "string value", 13},
        ErrorCase{"LStringLengthPastEnd", recordWithValue(cat({0x0C, 0x10, 0, 0, 0, "x"})),
                  "long string value needs 16 bytes", 16},
        ErrorCase{"BinaryLengthAbsurd", recordWithValue(cat({0x0A, 0xFF, 0xFF, 0xFF, 0xFF})),
                  "binary value needs 4294967295 bytes", 16},
        ErrorCase{"WStringCountAbsurd", recordWithValue(cat({0x12, 0xFF, 0xFF, 0xFF, 0x7F})),
                  "wide string value needs 4294967294 bytes", 16},
        ErrorCase{"Int32Truncated", cat({5, "TTest", 0, 1, "P", 0x04, 1, 2}), "int32 value", 10},
        ErrorCase{"BadUtf8", recordWithValue(cat({0x14, 2, 0, 0, 0, 0xC3, 0x28})), "invalid UTF-8",
                  16},
        ErrorCase{"EmptyIdent", recordWithValue(cat({0x07, 0})), "empty identifier", 12},
        ErrorCase{"ChildPositionNotInteger", cat({0xF2, 0x06, 1, "x", 5, "TTest", 0, 0, 0}),
                  "child position is not an integer", 1},
        ErrorCase{"CollectionItemWithoutList", recordWithValue(cat({0x0E, 0x06, 1, "x", 0, 0})),
                  "does not start with", 12},
        ErrorCase{"CollectionOrderThenEnd", recordWithValue(cat({0x0E, 0x02, 1, 0})),
                  "does not start with", 14},
        ErrorCase{"TrailingData", cat({5, "TTest", 0, 0, 0, 0x00}), "1 unexpected bytes after", 9},
        ErrorCase{"MissingChildEnd", cat({5, "TTest", 0, 0}), "end of the children", 8},
        ErrorCase{"ListsTooDeep", recordWithValue(nestedLists(100)), "nesting deeper than 64", 74},
        ErrorCase{"RecordsTooDeep", nestedRecords(100), "nesting deeper than 64", 64 * 8}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return info.param.name; });

TEST(ComponentReader, AcceptsNestingUpToTheLimit)
{
    EXPECT_NO_THROW(readComponentStream(nestedRecords(ComponentStream::kMaxDepth), "deep.tpp"));
    // The property's value is at depth 2, so 63 lists fit below the root record.
    EXPECT_NO_THROW(readComponentStream(recordWithValue(nestedLists(63)), "deep.tpp"));
}

TEST(ComponentReader, ErrorNamesPropertyAndRecord)
{
    const QByteArray bytes = cat({6, "TPanel", 6, "Panel2", 0, 12, "TTavroButton", 7, "Button1", 7,
                                  "Caption", 0x06, 9, "ab"});
    try {
        readComponentStream(bytes, "page.tpp");
        FAIL() << "no error";
    } catch (const EStreamError& e) {
        EXPECT_STREQ(e.what(),
                     "Cannot read component stream \"page.tpp\": string value needs 9 bytes but "
                     "only 2 remain at offset 46 in property \"Caption\" of Button1: TTavroButton");
    }
}

class TruncatedStream : public testing::TestWithParam<const char*>
{
};

// Every proper prefix of a valid stream is refused, and never crashes; run under the
// sanitizers this also proves that no read goes past the data.
TEST_P(TruncatedStream, EveryPrefixIsRefused)
{
    const QString name = GetParam();
    const QByteArray whole
        = name == "hand-built" ? handBuiltPageBytes() : fileBytes(testDataPath("pages/" + name));
    ASSERT_FALSE(whole.isEmpty());
    ASSERT_NO_THROW(readComponentStream(whole, name));
    for (qsizetype length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        try {
            readComponentStream(whole.left(length), name);
            ADD_FAILURE() << "prefix accepted";
        } catch (const EStreamError& e) {
            EXPECT_LE(e.offset(), length);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, TruncatedStream,
                         testing::Values("hand-built", "default.tpp", "every_value.tpp"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return QString::fromLatin1(info.param)
                                 .replace(QRegularExpression("[^A-Za-z0-9]"), "_")
                                 .toStdString();
                         });

// Each byte of a valid page replaced by a few values: the reader returns a tree or
// throws EStreamError, nothing else, and a tree it returns writes and reads back
// equal (what the fuzz target checks).
TEST(ComponentReader, CorruptedBytesReadOrRefuse)
{
    const QByteArray whole = fileBytes(testDataPath("pages/every_value.tpp"));
    ASSERT_FALSE(whole.isEmpty());
    int read = 0, refused = 0;
    for (qsizetype at = 0; at < whole.size(); ++at) {
        for (const int replacement : {0x00, 0x01, 0x0E, 0x7F, 0xF0, 0xFF}) {
            QByteArray corrupted = whole;
            if (corrupted[at] == char(replacement))
                continue;
            corrupted[at] = char(replacement);
            SCOPED_TRACE(testing::Message() << "byte " << at << " := " << replacement);
            StreamRecord record;
            try {
                record = readComponentStream(corrupted, "corrupted.tpp");
            } catch (const EStreamError&) {
                ++refused;
                continue;
            }
            ++read;
            try {
                const QByteArray written = writeComponentStream(record);
                EXPECT_EQ(readComponentStream(written, "again.tpp"), record);
            } catch (const EStreamError& e) {
                ADD_FAILURE() << "a tree that was read does not write and read back: " << e.what();
            }
        }
    }
    // Both outcomes must have been met, or the sweep tests nothing.
    EXPECT_GT(read, 0);
    EXPECT_GT(refused, 0);
}

TEST(ComponentReader, ReadsDefaultPageFixture)
{
    const StreamRecord page = readComponentFile(testDataPath("pages/default.tpp"));
    EXPECT_EQ(page.className, "TPanel");
    EXPECT_EQ(page.name, "Panel2");
    ASSERT_EQ(page.children.size(), 1);
    const StreamRecord& surface = page.children[0];
    EXPECT_EQ(surface.name, "TavroPOS_Panel");
    ASSERT_EQ(surface.children.size(), 6);

    const StreamRecord* cash = surface.findChild("Button2");
    ASSERT_NE(cash, nullptr);
    EXPECT_EQ(cash->className, "TTavroButton");
    EXPECT_EQ(cash->propertyValue("TavroPOSFunction").toIdent(), "tpTendering");
    EXPECT_EQ(cash->propertyValue("TavroPOSFunctionValue").toString(), "CS20.00");
    EXPECT_EQ(cash->propertyValue("TavroPOSSecurityLevel").toInt(), 5);
    EXPECT_EQ(cash->propertyValue("TavroPOSPassword").toString(), "1234");
    EXPECT_EQ(cash->propertyValue("Font.Style").toSet(), QStringList{"fsBold"});

    const StreamRecord* coffee = surface.findChild("Button1");
    ASSERT_NE(coffee, nullptr);
    EXPECT_EQ(coffee->findProperty("TavroPOSPassword"), nullptr);

    const StreamRecord* image = surface.findChild("Image1");
    ASSERT_NE(image, nullptr);
    const PictureData picture = decodePictureData(image->propertyValue("Image.Data").toBinary());
    EXPECT_EQ(picture.className, "TPngImage");
    EXPECT_EQ(pictureClassForFile(picture.fileBytes), "TPngImage");

    const StreamRecord* label = surface.findChild("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->propertyValue("Caption").toString(), QStringLiteral("Caf\u00e9 menu \u20ac"));

    const StreamRecord* memo = surface.findChild("Memo1");
    ASSERT_NE(memo, nullptr);
    EXPECT_EQ(memo->propertyValue("Lines.Strings").toStringList(),
              (QStringList{"Specials", "Soup of the day", ""}));

    EXPECT_EQ(surface.children.last().className, "TTavroButton");
    EXPECT_TRUE(surface.children.last().name.isEmpty());
}

TEST(ComponentReader, ReadsEveryValueFixture)
{
    const StreamRecord page = readComponentFile(testDataPath("pages/every_value.tpp"));
    const StreamRecord& surface = page.children.value(0);
    const StreamRecord* values = surface.findChild("Values");
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->properties.size(), 23);
    EXPECT_EQ(values->propertyValue("Long").toString(), QString(300, u'L'));
    EXPECT_EQ(values->propertyValue("Long").tag(), ValueTag::LString);
    EXPECT_EQ(values->propertyValue("Wide").toString(), QStringLiteral("\u0416\u4e2d"));
    EXPECT_EQ(values->propertyValue("Currency").toDouble(), 12.3456);
    EXPECT_EQ(values->propertyValue("Items").collectionItems().value(1).order, 7);

    const StreamRecord* flagged = surface.findChild("Button1");
    ASSERT_NE(flagged, nullptr);
    EXPECT_TRUE(flagged->inlined);
    EXPECT_FALSE(flagged->inherited);
    EXPECT_EQ(flagged->childPosition, 3);
}

TEST(ComponentReader, MissingFileIsAnInOutError)
{
    EXPECT_THROW(readComponentFile(testDataPath("pages/no-such-page.tpp")), EInOutError);
}

} // namespace
