// Round trips through the component stream (tests/stream): whatever the writer
// stores, the reader gives back equal, for every value tag and their edge values.
#include "platform/vcl/stream/component_stream.h"

#include "platform/rtl/windows1252.h"
#include "stream_fixtures.h"
#include "stream_test_support.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct RoundTripCase
{
    const char* name;
    StreamValue value;

    friend void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.name; }
};

class RoundTrip : public testing::TestWithParam<RoundTripCase>
{
};

TEST_P(RoundTrip, ReadGivesBackWhatWasWritten)
{
    const StreamRecord record = recordWith(GetParam().value);
    EXPECT_EQ(readComponentStream(writeComponentStream(record), "round.tpp"), record);
}

using Limits = std::numeric_limits<double>;

const QString kEveryByte = [] {
    QString text;
    for (int b = 0; b < 256; ++b)
        text += tavro::rtl::decodeWindows1252(QByteArray(1, char(b)));
    return text;
}();

INSTANTIATE_TEST_SUITE_P(
    EveryTag, RoundTrip,
    testing::Values(
        RoundTripCase{"Null", StreamValue::null()}, RoundTripCase{"Nil", StreamValue::nil()},
        RoundTripCase{"False", StreamValue::boolean(false)},
        RoundTripCase{"True", StreamValue::boolean(true)},
        RoundTripCase{"Int8", StreamValue::int8(-1)},
        RoundTripCase{"Int16", StreamValue::int16(std::numeric_limits<qint16>::min())},
        RoundTripCase{"Int32", StreamValue::int32(std::numeric_limits<qint32>::max())},
        RoundTripCase{"Int64Max", StreamValue::int64(std::numeric_limits<qint64>::max())},
        RoundTripCase{"Int64Min", StreamValue::int64(std::numeric_limits<qint64>::min())},
        RoundTripCase{"ExtendedTenth", StreamValue::extended(0.1)},
        RoundTripCase{"ExtendedNegativeZero", StreamValue::extended(-0.0)},
        RoundTripCase{"ExtendedMax", StreamValue::extended(Limits::max())},
        RoundTripCase{"ExtendedSubnormal", StreamValue::extended(Limits::denorm_min())},
        RoundTripCase{"ExtendedInfinity", StreamValue::extended(-Limits::infinity())},
        RoundTripCase{"ExtendedNaN", StreamValue::extended(Limits::quiet_NaN())},
        RoundTripCase{"Single", StreamValue::single(3.14159f)},
        RoundTripCase{"SingleNaN", StreamValue::single(std::numeric_limits<float>::quiet_NaN())},
        RoundTripCase{"Double", StreamValue::doubleValue(-1e300)},
        RoundTripCase{"Currency", StreamValue::currency(-922337203685477580LL)},
        RoundTripCase{"Date", StreamValue::date(45000.75)},
        RoundTripCase{"String", StreamValue::string("Coffee")},
        RoundTripCase{"StringEveryByte", StreamValue::string(kEveryByte.left(255))},
        RoundTripCase{"LString", StreamValue::string(kEveryByte + kEveryByte)},
        RoundTripCase{"LStringShortText", StreamValue::string("x", ValueTag::LString)},
        RoundTripCase{"WString", StreamValue::string(QStringLiteral("\u0416\U0001F600"))},
        RoundTripCase{"WStringLoneSurrogate",
                      StreamValue::string(QString(QChar(0xD800)), ValueTag::WString)},
        RoundTripCase{"Utf8String",
                      StreamValue::string(QStringLiteral("\u4e2d\u00e9"), ValueTag::Utf8String)},
        RoundTripCase{"EmptyUtf8String", StreamValue::string(QString(), ValueTag::Utf8String)},
        RoundTripCase{"Ident", StreamValue::ident("tpTendering")},
        RoundTripCase{"Binary", StreamValue::binary(QByteArray(1000, '\0'))},
        RoundTripCase{"Set", StreamValue::set({"akLeft", "akTop", "akRight"})},
        RoundTripCase{"StringList", StreamValue::stringList({"a", "", QString(300, u'b')})},
        RoundTripCase{"MixedList",
                      StreamValue::list({StreamValue::nil(), StreamValue::list({}),
                                         StreamValue::set({"x"}), StreamValue::collection({})})},
        RoundTripCase{
            "Collection",
            StreamValue::collection(
                {StreamCollectionItem{
                     std::nullopt,
                     {{"Caption", StreamValue::string("Total")},
                      {"Items", StreamValue::collection({StreamCollectionItem{-40000, {}}})}}},
                 StreamCollectionItem{1, {{"Width", StreamValue::integer(80)}}}})}),
    [](const testing::TestParamInfo<RoundTripCase>& info) { return info.param.name; });

TEST(ComponentRoundTrip, KeepsFlagsAndEmptyNames)
{
    StreamRecord root = handBuiltPageRecord();
    StreamRecord child;
    child.className = "TFrame";
    child.inherited = true;
    child.inlined = true;
    child.childPosition = -5;
    root.children.append(child);
    EXPECT_EQ(readComponentStream(writeComponentStream(root), "round.tpp"), root);
}

} // namespace
