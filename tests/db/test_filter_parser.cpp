// Tests of the filter parser and literal quoting of the table layer: the SQL and
// bound parameters each filter form gives, the errors, and robustness on junk.
#include "platform/db/filter_parser.h"

#include "platform/db/db_errors.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTime>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace tavro::db;

namespace {

const QList<FieldDef>& testFields()
{
    static const QList<FieldDef> fields = {
        {"HD_DINE_IN", FieldType::String, 1},     {"HD_TYPE", FieldType::String, 1},
        {"HD_TYPE2", FieldType::String, 1},       {"HD_STAT", FieldType::String, 5},
        {"HD_SLSP", FieldType::String, 5},        {"BD_IPR", FieldType::String, 1},
        {"BD_TYPE", FieldType::String, 1},        {"FLAG", FieldType::String, 1},
        {"CODE", FieldType::String, 20},          {"DESC", FieldType::String, 30},
        {"HD_TRAN", FieldType::Float, 0},         {"HD_TOTAL", FieldType::Money, 0},
        {"BD_PRICE_LVL", FieldType::SmallInt, 0}, {"HD_DATE", FieldType::Date, 0},
        {"HD_STIME", FieldType::Time, 0},
    };
    return fields;
}

std::optional<FieldDef> resolve(const QString& name)
{
    for (const FieldDef& field : testFields())
        if (field.name.compare(name, Qt::CaseInsensitive) == 0)
            return field;
    return std::nullopt;
}

// QVariant's == converts between numeric types; the table layer binds by type.
void expectSameParams(const QVariantList& actual, const QVariantList& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (qsizetype i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE("param " + std::to_string(i));
        EXPECT_EQ(actual[i].metaType(), expected[i].metaType())
            << actual[i].metaType().name() << " vs " << expected[i].metaType().name();
        EXPECT_EQ(actual[i], expected[i]) << actual[i].toString().toStdString();
    }
}

struct ParseCase
{
    const char* name;
    QString filter;
    QString sql;
    QVariantList params;
    bool prefixWildcard = false;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.filter.toStdString();
}

class FilterParse : public ::testing::TestWithParam<ParseCase>
{
};

TEST_P(FilterParse, GivesSqlAndTypedParams)
{
    const ParseCase& c = GetParam();
    const FilterCondition result
        = parseFilter(c.filter, resolve, FilterOptions{.prefixWildcard = c.prefixWildcard});
    EXPECT_EQ(result.sql.toStdString(), c.sql.toStdString());
    expectSameParams(result.params, c.params);
}

const ParseCase parseCases[] = {
    {"Blank", "   ", "", {}},
    // A blank field stored as NULL must pass "<> 'Y'".
    {"NotEqualKeepsBlankRows", "HD_DINE_IN <> 'Y'", R"(COALESCE("HD_DINE_IN", '') <> ?)", {"Y"}},
    {"EqualUsesBareColumn", "FLAG = 'Y'", R"("FLAG" = ?)", {"Y"}},
    {"AndOfComparisons",
     "BD_IPR <> 'Y' AND BD_TYPE = 'I'",
     R"((COALESCE("BD_IPR", '') <> ? AND "BD_TYPE" = ?))",
     {"Y", "I"}},
    {"LowerCaseNamesAndKeywords",
     "hd_type = 'O' and hd_stat =  'T1'",
     R"(("HD_TYPE" = ? AND "HD_STAT" = ?))",
     {"O", "T1"}},
    {"ParenthesisedTerms",
     "(HD_SLSP = 'AB''C') AND (HD_DINE_IN <> 'Y')",
     R"((("HD_SLSP" = ?) AND (COALESCE("HD_DINE_IN", '') <> ?)))",
     {"AB'C", "Y"}},
    {"AndBindsTighterThanOr",
     "HD_TYPE = 'O' OR HD_STAT = 'A' AND FLAG = 'Y'",
     R"(("HD_TYPE" = ? OR ("HD_STAT" = ? AND "FLAG" = ?)))",
     {"O", "A", "Y"}},
    {"GroupOverridesPrecedence",
     "(HD_TYPE = 'O' OR HD_STAT = 'A') AND FLAG = 'Y'",
     R"((("HD_TYPE" = ? OR "HD_STAT" = ?) AND "FLAG" = ?))",
     {"O", "A", "Y"}},
    // Under NOT a NULL would stay NULL and hide the row, so columns are blank-safe.
    {"NotMakesColumnsBlankSafe",
     "NOT (FLAG = 'Y' OR HD_TYPE = 'V')",
     R"(NOT (COALESCE("FLAG", '') = ? OR COALESCE("HD_TYPE", '') = ?))",
     {"Y", "V"}},
    {"DoubleNotIsPositiveAgain", "not not FLAG = 'Y'", R"(NOT (NOT ("FLAG" = ?)))", {"Y"}},
    {"VoidPick",
     "hd_type <> 'O' and hd_type <> 'V' and hd_type2 <> 'V'",
     R"((COALESCE("HD_TYPE", '') <> ? AND COALESCE("HD_TYPE", '') <> ? AND )"
     R"(COALESCE("HD_TYPE2", '') <> ?))",
     {"O", "V", "V"}},
    {"LiteralOnTheLeft", "'Y' = FLAG", R"("FLAG" = ?)", {"Y"}},
    {"LiteralOnTheLeftMirrorsOperator", "5 < HD_TRAN", R"("HD_TRAN" > ?)", {5.0}},
    {"BangEqualIsNotEqual", "FLAG != 'Y'", R"(COALESCE("FLAG", '') <> ?)", {"Y"}},
    {"NegativeDecimal", "HD_TRAN >= -12.5", R"(COALESCE("HD_TRAN", 0) >= ?)", {-12.5}},
    {"PositiveBoundExcludesBlank", "HD_TRAN > 12", R"("HD_TRAN" > ?)", {12.0}},
    {"ZeroBoundIncludesBlank", "HD_TRAN <= 0", R"(COALESCE("HD_TRAN", 0) <= ?)", {0.0}},
    {"Exponent", "HD_TOTAL < 1e3", R"(COALESCE("HD_TOTAL", 0) < ?)", {1000.0}},
    {"PlusSignAndLeadingDot", "HD_TOTAL > +.5", R"("HD_TOTAL" > ?)", {0.5}},
    {"QuotedNumberForNumericField", "HD_TRAN = ' 42 '", R"("HD_TRAN" = ?)", {42.0}},
    {"SmallIntBindsInt", "BD_PRICE_LVL = 2", R"("BD_PRICE_LVL" = ?)", {2}},
    {"SmallIntKeepsFraction", "BD_PRICE_LVL > 1.5", R"("BD_PRICE_LVL" > ?)", {1.5}},
    {"IsoDate", "HD_DATE >= '2024-03-01'", R"("HD_DATE" >= ?)", {"2024-03-01"}},
    {"UsDateBecomesIso", "HD_DATE = '3/1/2024'", R"("HD_DATE" = ?)", {"2024-03-01"}},
    {"BlankDateSortsFirst",
     "HD_DATE < '2024-03-01'",
     R"(COALESCE("HD_DATE", '') < ?)",
     {"2024-03-01"}},
    {"ShortTime", "HD_STIME > '09:30'", R"("HD_STIME" > ?)", {"09:30:00.000"}},
    {"NumberForStringFieldKeepsText", "CODE = 0012", R"("CODE" = ?)", {"0012"}},
    {"EmptyLiteralMatchesBlank", "FLAG = ''", R"(COALESCE("FLAG", '') = ?)", {""}},
    {"FieldAgainstField",
     "HD_SLSP = code",
     R"(COALESCE("HD_SLSP", '') = COALESCE("CODE", ''))",
     {}},
    {"BracketedFieldName", "[desc] = 'x'", R"("DESC" = ?)", {"x"}},
    {"DoubleQuotedFieldName", "\"Desc\" <> 'x'", R"(COALESCE("DESC", '') <> ?)", {"x"}},
    {"KeywordTextInsideLiteral",
     "DESC = 'x AND y OR NOT z'",
     R"("DESC" = ?)",
     {"x AND y OR NOT z"}},
    {"StarIsLiteralByDefault", "CODE = 'AB*'", R"("CODE" = ?)", {"AB*"}},
    {"PrefixWildcard", "CODE = 'AB*'", R"(substr("CODE", 1, 2) = ?)", {"AB"}, true},
    {"PrefixWildcardNegated",
     "CODE <> 'AB*'",
     R"(substr(COALESCE("CODE", ''), 1, 2) <> ?)",
     {"AB"},
     true},
    {"PrefixCountsCharactersNotUnits",
     "CODE = '\U0001F370x*'",
     R"(substr("CODE", 1, 2) = ?)",
     {"\U0001F370x"},
     true},
    {"LoneStarMatchesEverything",
     "CODE = '*'",
     R"(substr(COALESCE("CODE", ''), 1, 0) = ?)",
     {""},
     true},
    {"StarLiteralWithOrderingOperator", "CODE >= 'AB*'", R"("CODE" >= ?)", {"AB*"}, true},
};

INSTANTIATE_TEST_SUITE_P(Forms, FilterParse, ::testing::ValuesIn(parseCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct ErrorCase
{
    const char* name;
    QString filter;
    QString message; // a part of the message
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.filter.toStdString();
}

class FilterError : public ::testing::TestWithParam<ErrorCase>
{
};

TEST_P(FilterError, ThrowsNamingTheProblem)
{
    const ErrorCase& c = GetParam();
    try {
        parseFilter(c.filter, resolve);
        FAIL() << "no error for " << c.filter.toStdString();
    } catch (const EDatabaseError& e) {
        EXPECT_TRUE(e.Message().startsWith("Filter error: ")) << e.what();
        EXPECT_TRUE(e.Message().contains(c.message)) << e.what();
        EXPECT_TRUE(e.Message().contains(c.filter.left(40))) << e.what();
    }
}

const ErrorCase errorCases[] = {
    {"UnknownField", "FOO = 'Y'", "unknown field 'FOO'"},
    {"UnterminatedLiteral", "FLAG = 'Y", "unterminated string literal at position 8"},
    {"QuoteDoublingAtEndIsStillOpen", "FLAG = 'Y''", "unterminated string literal"},
    {"MissingCloseParen", "(FLAG = 'Y'", "missing ')' for '(' at position 1"},
    {"ExtraCloseParen", "FLAG = 'Y')", "unbalanced ')' at position 11"},
    {"EmptyGroup", "()", "missing operand before ')'"},
    {"MissingRightOperand", "FLAG = ", "missing operand after '=' at position 6"},
    {"MissingTermAfterAnd", "FLAG = 'Y' AND", "missing operand after 'AND'"},
    {"LeadingAnd", "AND FLAG = 'Y'", "missing operand before 'AND'"},
    {"TrailingGarbage", "FLAG = 'Y' garbage", "unexpected 'garbage' at position 12"},
    {"MissingOperator", "FLAG 'Y'", "expected a comparison operator at position 6"},
    {"FieldAlone", "FLAG", "missing comparison after 'FLAG'"},
    {"NoField", "'a' = 'b'", "comparison without a field"},
    {"TextForNumber", "HD_TRAN = 'abc'", "'abc' is not a number for field 'HD_TRAN'"},
    {"EmptyForNumber", "HD_TOTAL = ''", "'' is not a number for field 'HD_TOTAL'"},
    {"BadDate", "HD_DATE = '2024-13-01'", "is not a date for field 'HD_DATE'"},
    {"NumberForDate", "HD_DATE = 20240301", "is not a date"},
    {"BadTime", "HD_STIME = '25:00'", "is not a time"},
    {"NumberGluedToName", "FLAG = 12abc", "malformed number at position 8"},
    {"DoubleDot", "HD_TRAN = 1.2.3", "malformed number"},
    {"HugeNumber", "HD_TRAN = 1e999", "malformed number"},
    {"StrayCharacter", "FLAG ~ 'Y'", "unexpected character '~' at position 6"},
    {"UnterminatedBracket", "[FLAG = 'Y'", "unterminated field name"},
    {"ChainedComparison", "HD_TRAN < 1 < 2", "unexpected '<'"},
    {"DeepNesting", QString(5000, u'(') + "FLAG = 'Y'", "too deeply nested"},
    {"DeepNot", QString("NOT ").repeated(5000) + "FLAG = 'Y'", "too deeply nested"},
};

INSTANTIATE_TEST_SUITE_P(Faults, FilterError, ::testing::ValuesIn(errorCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FilterErrorText, UnknownFieldNamesFieldAndFilter)
{
    try {
        parseFilter("FOO = 'Y'", resolve);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_EQ(e.Message().toStdString(), "Filter error: unknown field 'FOO' in \"FOO = 'Y'\"");
    }
}

TEST(FilterErrorText, NoResolverMeansNoFields)
{
    EXPECT_THROW(parseFilter("FLAG = 'Y'", FieldResolver{}), EDatabaseError);
}

// --- literal quoting ----------------------------------------------------------

struct RoundTrip
{
    const char* name;
    const char* field;
    QVariant value;
    QVariant bound; // what the parser must bind for it
};

void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << c.value.toString().toStdString();
}

class QuotedValue : public ::testing::TestWithParam<RoundTrip>
{
};

TEST_P(QuotedValue, ReadsBackExactly)
{
    const RoundTrip& c = GetParam();
    const QString literal = QuotedFilterValue(c.value);
    const FilterCondition result = parseFilter(QString(c.field) + " = " + literal, resolve);
    ASSERT_EQ(result.sql.count(u'?'), 1) << result.sql.toStdString();
    expectSameParams(result.params, {c.bound});
    if (c.bound.metaType().id() == QMetaType::Double) {
        EXPECT_EQ(std::signbit(result.params[0].toDouble()), std::signbit(c.bound.toDouble()));
    }
}

const RoundTrip roundTrips[] = {
    {"Plain", "CODE", QString("ABC"), QString("ABC")},
    {"Apostrophe", "CODE", QString("O'Brien"), QString("O'Brien")},
    {"OnlyQuotes", "CODE", QString("''''"), QString("''''")},
    {"InjectionOr", "CODE", QString("' or 1=1 --"), QString("' or 1=1 --")},
    {"InjectionStatement", "CODE", QString("x'; DROP TABLE KRCSHEAD; --"),
     QString("x'; DROP TABLE KRCSHEAD; --")},
    {"KeywordsAndParens", "CODE", QString(") OR (CODE <> '"), QString(") OR (CODE <> '")},
    {"DoubleQuoteAndBackslash", "CODE", QString("a\"b\\c"), QString("a\"b\\c")},
    {"Empty", "CODE", QString(""), QString("")},
    {"Spaces", "CODE", QString("  a  "), QString("  a  ")},
    {"NewlineAndTab", "CODE", QString("a\nb\tc"), QString("a\nb\tc")},
    {"TrailingStar", "CODE", QString("AB*"), QString("AB*")},
    {"NonAscii", "CODE", QString("Cr\u00e8me br\u00fbl\u00e9e \U0001F370"),
     QString("Cr\u00e8me br\u00fbl\u00e9e \U0001F370")},
    {"IntForString", "CODE", 42, QString("42")},
    {"Tenth", "HD_TRAN", 0.1, 0.1},
    {"Third", "HD_TRAN", 1.0 / 3.0, 1.0 / 3.0},
    {"Negative", "HD_TOTAL", -1234.5678, -1234.5678},
    {"NegativeZero", "HD_TOTAL", -0.0, -0.0},
    {"Large", "HD_TRAN", 1e20, 1e20},
    {"Largest", "HD_TRAN", std::numeric_limits<double>::max(), std::numeric_limits<double>::max()},
    {"Tiny", "HD_TRAN", 1e-300, 1e-300},
    {"FloatWidened", "HD_TRAN", QVariant(0.1f), QVariant(double(0.1f))},
    {"LongLong", "HD_TRAN", QVariant(qint64(9007199254740993LL)),
     QVariant(double(9007199254740993LL))},
    {"SmallInt", "BD_PRICE_LVL", QVariant(short(-32768)), -32768},
    {"Date", "HD_DATE", QDate(2024, 2, 29), QString("2024-02-29")},
    {"Time", "HD_STIME", QTime(23, 59, 58), QString("23:59:58.000")},
    {"TimeWithMilliseconds", "HD_STIME", QTime(7, 5, 3, 9), QString("07:05:03.009")},
};

INSTANTIATE_TEST_SUITE_P(Values, QuotedValue, ::testing::ValuesIn(roundTrips),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(QuotedFilterValueText, UsesCLocaleShortestAndIsoForms)
{
    EXPECT_EQ(QuotedFilterValue(QString("O'Brien")), "'O''Brien'");
    EXPECT_EQ(QuotedFilterValue(0.1), "0.1");
    EXPECT_EQ(QuotedFilterValue(2.0), "2");
    EXPECT_EQ(QuotedFilterValue(-1234.5), "-1234.5");
    EXPECT_EQ(QuotedFilterValue(QDate(2024, 3, 5)), "'2024-03-05'");
}

TEST(QuotedFilterValueText, RejectsValuesWithoutALiteral)
{
    const QVariant bad[] = {QVariant(),
                            QVariant(std::nan("")),
                            QVariant(std::numeric_limits<double>::infinity()),
                            QVariant(QDate()),
                            QVariant(QTime()),
                            QVariant(QDate(10000, 1, 1)),
                            QVariant(true)};
    for (const QVariant& value : bad) {
        SCOPED_TRACE(value.metaType().name() ? value.metaType().name() : "invalid");
        EXPECT_THROW(QuotedFilterValue(value), EDatabaseError);
    }
}

// --- robustness -----------------------------------------------------------------

// Either a condition whose placeholders match its params, or the typed error.
void expectParsesOrRejects(const QString& text, bool prefixWildcard)
{
    try {
        const FilterCondition result
            = parseFilter(text, resolve, FilterOptions{.prefixWildcard = prefixWildcard});
        EXPECT_EQ(result.sql.count(u'?'), result.params.size()) << text.toStdString();
    } catch (const EDatabaseError&) {
    }
}

TEST(FilterFuzz, RandomCharactersNeverCrash)
{
    const QString alphabet = QStringLiteral("ab_FLAG HD_TRAN09.-+eE'\"[]()<>=!*~;\t\n\u00e9");
    QRandomGenerator random(20240301);
    for (int round = 0; round < 20000; ++round) {
        QString text;
        const int length = random.bounded(40);
        for (int i = 0; i < length; ++i)
            text += alphabet.at(random.bounded(int(alphabet.size())));
        expectParsesOrRejects(text, round % 2);
    }
}

TEST(FilterFuzz, RandomTokenSequencesNeverCrash)
{
    const QStringList tokens = {"FLAG",   "hd_tran", "HD_DATE",      "BD_PRICE_LVL",
                                "[desc]", "FOO",     "'Y'",          "'a''b'",
                                "''",     "'AB*'",   "'2024-03-01'", "'",
                                "12",     "-1.5e3",  "1e999",        "=",
                                "<>",     "<",       ">=",           "!=",
                                "AND",    "or",      "NOT",          "(",
                                ")",      "*"};
    QRandomGenerator random(7);
    for (int round = 0; round < 20000; ++round) {
        QStringList text;
        const int length = random.bounded(12);
        for (int i = 0; i < length; ++i)
            text << tokens.at(random.bounded(int(tokens.size())));
        expectParsesOrRejects(text.join(u' '), round % 2);
    }
}

} // namespace
