// Tests of the data dictionary against the table descriptions: sampled fields with
// type and size, field order across families, counts, keys and index names.
#include "platform/db/dictionary.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbtable.h"
#include "tests/support/store_fixture.h"

#include <gtest/gtest.h>

#include <QSet>

using tavro::db::FieldType;
using tavro::db::findTable;
using tavro::db::storeDictionary;
using tavro::db::TableDef;

namespace {

// One expected field, looked up by name in the dictionary. The names are plain Latin-1 literals,
// so the rows can sit in a constant array and become QString at the moment of the lookup.
struct FieldCase
{
    const char* table;
    const char* field;
    FieldType type;
    // Length for a String field and 0 for the other types, so {"KRCSOPER", "SECURITY", I, 0} still
    // checks something: a SmallInt that carried a length would fail.
    int size;
};

// Short aliases that keep each row of the table below on one line. F and M are separate types to
// the comparison: HD_TXBL given as F would fail, although both hold numbers.
constexpr FieldType S = FieldType::String;
constexpr FieldType F = FieldType::Float;
constexpr FieldType M = FieldType::Money;
constexpr FieldType D = FieldType::Date;
constexpr FieldType T = FieldType::Time;
constexpr FieldType I = FieldType::SmallInt;

// First, last and family members of every table.
const FieldCase fieldCases[] = {
    {"KRCSOPER", "CODE", S, 5},
    {"KRCSOPER", "CLOCK_IN", S, 1},
    {"KRCSOPER", "SECURITY", I, 0},
    {"KRCSSTAT", "CODE", S, 5},
    {"KRCSSTAT", "TN_CAT7", S, 5},
    {"KRCSSTAT", "TN_CODE15", S, 2},
    {"KRCSSTAT", "TN_DESC1", S, 15},
    {"KRCSSTAT", "TN_ACCT9", F, 0},
    {"KRCSSTAT", "PRINTER5", S, 50},
    {"KRCSSTAT", "START_MESS", S, 100},
    {"KRCSSTAT", "TN_PERC15", F, 0},
    {"KRCSSTAT", "TN_APROVAL3", S, 1},
    {"KRCSSTAT", "RENT", S, 1},
    {"KRCSSTAT", "RO_INFO8", S, 20},
    {"KRCSSTAT", "CHECK_CHECK15", S, 1},
    {"KRCSSTAT", "PRICE_LVL", I, 0},
    {"KRCSSTAT", "ENT_CARRY", S, 1},
    {"KRCSHEAD", "HD_CODE", S, 10},
    {"KRCSHEAD", "HD_STIME", T, 0},
    {"KRCSHEAD", "HD_TXBL", M, 0},
    {"KRCSHEAD", "HD_BAL", M, 0},
    {"KRCSHEAD", "HD_TAXES5", F, 0},
    {"KRCSHEAD", "HD_RO8", S, 15},
    {"KRCSHEAD", "HD_FUTR", S, 11},
    {"KRCSHEAD", "HD_DINE_IN", S, 1},
    {"KRCSHHST", "HD_CODE", S, 10},
    {"KRCSHHST", "HD_SHIP_DATE", D, 0},
    {"KRCSHHST", "HD_FUTR", S, 11},
    {"KRCSBODY", "BD_TRAN", F, 0},
    {"KRCSBODY", "BD_PRICE_LVL", I, 0},
    {"KRCSBODY", "BD_TAPRV", S, 20},
    {"KRCSBODY", "BD_FUTURE", S, 3},
    {"KRCSBHST", "BD_TRAN", F, 0},
    {"KRCSBHST", "BD_UOM", S, 3},
    {"KRCSSERL", "SERL_CODE", S, 20},
    {"KRCSSERL", "SERL_FUTURE", S, 50},
    {"KRCSZFIL", "STN", S, 5},
    {"KRCSZFIL", "TIN", T, 0},
    {"KRCSZFIL", "TEND_AMOUNT15", M, 0},
    {"KRCSZFIL", "TEND_TYPE1", S, 2},
    {"KRCSZFIL", "FUTURE", S, 75},
    {"KRCSZHST", "DIN", D, 0},
    {"KRCSZHST", "TEND_DESC8", S, 15},
    {"KRRMZFIL", "FUTURE", S, 75},
    {"KRRMHEAD", "HD_DINE_IN", S, 1},
    {"KRRMBODY", "BD_STATUS", S, 1},
    {"KRRMSERL", "SERL_NUM", S, 25},
    {"KRCSTAXS", "CODE", S, 2},
    {"KRCSTAXS", "TXBL13", F, 0},
    {"KRCSTAXS", "FUTURE", S, 39},
    {"KRCSSLDP", "CODE", S, 5},
    {"KRCSSLDP", "COMM", I, 0},
    {"KRCSSLDP", "FUTURE", S, 9},
    {"KRCSSLSP", "CODE", S, 5},
    {"KRCSSLSP", "COMM_PAID13", F, 0},
    {"KRCSSLSP", "GN3", S, 1},
    {"KRCSTIPS", "TRAN", F, 0},
    {"KRCSTIPS", "EXP_YEAR", S, 4},
    {"KRCSTIPS", "STAT", S, 5},
    {"KRCSTABL", "TBL_TRAN", F, 0},
    {"KRCSTABL", "TBL_NUM", I, 0},
    {"KRRETABL", "CODE", S, 20},
    {"KRRETABL", "HEIGHT", I, 0},
    {"KRRETABL", "GROUP", S, 20},
    {"KRTCMAIN", "OPER", S, 5},
    {"KRTCMAIN", "OUT", T, 0},
    {"KRTCMAIN", "DATE_OUT", D, 0},
    {"KRTCHIST", "HST_OPER", S, 5},
    {"KRTCHIST", "HST_DOUT", D, 0},
    {"KRINMAIN", "CODE", S, 20},
    {"KRINMAIN", "PRICE_LVLS10", M, 0},
    {"KRINMAIN", "PRICE_MUL", I, 0},
    {"KRINMAIN", "NET13", F, 0},
    {"KRINMAIN", "VENDOR5", S, 10},
    {"KRINMAIN", "EXP_DESC3", S, 30},
    {"KRINMAIN", "ALPHA_COST", S, 11},
    {"KRINMAIN", "UNITS_SOLD7", F, 0},
    {"KRINMAIN", "FUTURE", S, 17},
    {"KRINSTOR", "CODE", S, 20},
    {"KRINSTOR", "FUTURE", S, 21},
    {"KRINSTOR", "SOLD", F, 0},
    {"KRINSERL", "NUMBER", S, 25},
    {"KRINSERL", "STORE", S, 5},
    {"KRINMULT", "CODE", I, 0},
    {"KRINMULT", "MULTS10", F, 0},
    {"KRINRECI", "ITEMS30", S, 20},
    {"KRINRECI", "PRINT28", S, 1},
    {"KRINRECI", "QUANTITY30", F, 0},
    {"KRINCENT", "DEF", S, 1},
    {"KRINCENT", "DEF_MAX", F, 0},
    {"KRINNUTR", "CODE15", S, 20},
    {"KRINNUTR", "UOM1", S, 5},
    {"KRINDETL", "DETL_CODE", S, 20},
    {"KRINDETL", "DETL_INFO15", F, 0},
    {"KRINDETL", "DETL_FUTR", S, 100},
    {"KRINNOTE", "IN_NOTE_NUM_LN", I, 0},
    {"KRINNOTE", "IN_NOTE_NOTES20", S, 40},
    {"KRINNOTE", "IN_NOTE_FUTURE", S, 255},
    {"KRINCROS", "CODE", S, 20},
    {"KRINCROS", "CODE6", S, 20},
    {"KRINCATS", "QUESTIONA", S, 30},
    {"KRINCATS", "AGE", I, 0},
    {"KRINCATS", "FUTURE", S, 16},
    {"KRINGDET", "DETL_CODE", S, 25},
    {"KRINGDET", "DETL_ITEM", S, 20},
    {"KRINHIST", "CUST_VEND", S, 10},
    {"KRINHIST", "DATE", D, 0},
    {"KRINHIST", "FROM_PC", S, 5},
    {"KRARMAIN", "CODE", S, 10},
    {"KRARMAIN", "FLAG_MESS3", S, 40},
    {"KRARMAIN", "OPEN_BAL", M, 0},
    {"KRARMAIN", "CUR_AR", M, 0},
    {"KRARMAIN", "GROSS13", F, 0},
    {"KRARMAIN", "TYPE", S, 10},
    {"KRARMAIN", "FUTURE", S, 6},
    {"KRARINVS", "INV_NUM", F, 0},
    {"KRARINVS", "INV_CHK_ACCT", I, 0},
    {"KRARINVS", "INV_FUTURE", S, 30},
    {"KRARINFO", "INFO_CODE", S, 10},
    {"KRARINFO", "INFO_FLD1S15", S, 30},
    {"KRARINFO", "INFO_FLD2S7", S, 20},
    {"KRARINFO", "INFO_FUTURE", S, 50},
    {"KRARLONG", "CODE", S, 10},
    {"KRARLONG", "FUTURE", S, 255},
    {"KRAPTERM", "Code", I, 0},
    {"KRARCLAS", "TYPE_Code", S, 10},
    {"KRARTYPE", "TYPE_DESC", S, 30},
    {"KRARCONT", "NOTES10", S, 60},
    {"KRARCENT", "Def_slsp", S, 5},
    {"KRMNINFO", "NAME", S, 35},
    {"KRMNINFO", "NEXT_AR", F, 0},
    {"KRMNINFO", "UPS_SHIP", S, 20},
    {"KRMNMENU", "NAME", S, 30},
    {"KRMNMENU", "FUNC", S, 2},
    {"KRMNMENU", "SEC", I, 0},
    {"KRGLACCT", "ACCT_NUM", F, 0},
    {"KRGLACCT", "ACCT_DC", S, 1},
    {"KRSTMAIN", "CODE", S, 5},
    {"KRSTMAIN", "NUM_REQ13", F, 0},
    {"KRSTMAIN", "FUTURE", S, 255},
    {"KRSTTANS", "TRAN", F, 0},
    {"KRSTTANS", "TYPE", I, 0},
    {"KRSTCANS", "LINE", F, 0},
    {"KRSTCANS", "QUESTION", S, 128},
    {"KRSTTQUE", "ORD", I, 0},
    {"KRSTTQUE", "FUTURE", S, 255},
    {"KRSTQUES", "ORDER", I, 0},
    {"KRSTQUES", "FUTURE", S, 254},
    {"KRKDHEAD", "HD_START", T, 0},
    {"KRKDHEAD", "HD_FUTURE", S, 255},
    {"KRKDBODY", "BD_DESC", S, 35},
    {"KRKDBODY", "BD_STATUS", S, 1},
    {"KRCRITEM", "ITEM_CODE", S, 20},
    {"KRCRITEM", "ITEM_EXP", F, 0},
    {"KRCRHIST", "CUST_CODE", S, 10},
    {"KRCRHIST", "FUTURE", S, 235},
};

// Goes through the public lookups, first the table, then the field in it, and compares both
// properties. It samples, so a wrong field that is not listed passes here; the count, order and
// history tests narrow that gap.
TEST(Dictionary, SampledFieldsHaveTheirTypeAndSize)
{
    for (const FieldCase& c : fieldCases) {
        // The std::string is needed because two C strings can't be added. A failure in the fourth
        // row is then reported under "KRCSSTAT.CODE".
        SCOPED_TRACE(std::string(c.table) + "." + c.field);
        const TableDef* table = findTable(QString::fromLatin1(c.table));
        // ASSERT leaves the whole test, not just this row. That protects the dereference below,
        // but it also means the rows after a missing table or field go unchecked until it is
        // found.
        ASSERT_NE(table, nullptr);
        const auto* field = table->field(QString::fromLatin1(c.field));
        ASSERT_NE(field, nullptr);
        // Type and size use EXPECT, so a field wrong in both shows both in one run and the loop
        // goes on to the next row.
        EXPECT_EQ(field->type, c.type);
        EXPECT_EQ(field->size, c.size);
    }
}

// Pins both ends of a field list. A field added before the first or after the last listed one
// fails here, which a lookup by name would not notice.
struct EdgeCase
{
    const char* table;
    const char* first;
    const char* last;
};

// The two head tables end differently: KRCSHEAD runs on to HD_DINE_IN, while KRCSHHST stops at
// HD_FUTR. Extending one of them at the end means changing its row here.
const EdgeCase edgeCases[] = {
    {"KRCSOPER", "CODE", "SECURITY"},      {"KRCSSTAT", "CODE", "ENT_CARRY"},
    {"KRCSHEAD", "HD_CODE", "HD_DINE_IN"}, {"KRCSHHST", "HD_CODE", "HD_FUTR"},
    {"KRCSBODY", "BD_TRAN", "BD_FUTURE"},  {"KRCSZFIL", "STN", "FUTURE"},
    {"KRINMAIN", "CODE", "FUTURE"},        {"KRINRECI", "CODE", "QUANTITY30"},
    {"KRARMAIN", "CODE", "FUTURE"},        {"KRMNMENU", "NAME", "SEC"},
    {"KRSTCANS", "TRAN", "TYPE"},          {"KRCRHIST", "CUST_CODE", "FUTURE"},
};

TEST(Dictionary, TablesBeginAndEndWithTheirListedFields)
{
    for (const EdgeCase& c : edgeCases) {
        SCOPED_TRACE(c.table);
        const TableDef* table = findTable(QString::fromLatin1(c.table));
        ASSERT_NE(table, nullptr);
        // Reads the list by position, so it needs a table with at least one field. The comparison
        // is exact in case, unlike the lookup by name.
        EXPECT_EQ(table->fields.first().name, QString::fromLatin1(c.first));
        EXPECT_EQ(table->fields.last().name, QString::fromLatin1(c.last));
    }
}

// Two fields that must be direct neighbours, by their stored spelling. A pair at the border of a
// numbered family catches a family that is one member short or long, or that was put in the wrong
// place.
struct OrderCase
{
    const char* table;
    const char* before;
    const char* after; // the very next field
};

// Where families meet other fields inside one type group.
const OrderCase orderCases[] = {
    {"KRCSSTAT", "IPR", "TN_CAT1"},
    {"KRCSSTAT", "TN_DFLT15", "TN_APROVAL1"},
    {"KRCSSTAT", "TN_APROVAL15", "RENT"},
    {"KRCSSTAT", "TN_PERC15", "SC_ACCT"},
    {"KRCSSTAT", "ERR_COST", "CHECK_CHECK1"},
    {"KRCSSTAT", "COGS_TYPE", "PRINT_SIGN1"},
    {"KRCSSTAT", "PRINT_SIGN15", "ENT_PU"},
    {"KRCSHEAD", "HD_GROSS", "HD_TAXES1"},
    {"KRCSHEAD", "HD_TAXES5", "HD_SC_RATE"},
    {"KRCSHEAD", "HD_FUTR", "HD_RDEP"},
    {"KRCSZFIL", "STN", "DOUT"},
    {"KRCSZFIL", "TEND_CASH15", "CHECK_IN"},
    {"KRCSZHST", "STN", "DIN"},
    {"KRCSZHST", "DIN", "DOUT"},
    {"KRRMZFIL", "DIN", "DOUT"},
    {"KRINMAIN", "NET13", "ONHAND"},
    {"KRINMAIN", "UNITS_SOLD13", "RET_SOLD"},
    {"KRINRECI", "USE_PRICE30", "PRINT1"},
    {"KRINRECI", "PRINT28", "AUTO"},
    {"KRINCROS", "CODE", "CODE1"},
    {"KRARMAIN", "NUM_OPEN", "SALES1"},
    {"KRARMAIN", "NET13", "GROSS1"},
    {"KRARINFO", "INFO_FLD2", "INFO_FLD1S1"},
    {"KRCSTAXS", "TAX13", "OUTSTANDING"},
    {"KRCSSLSP", "COMM3", "COMM_SALES1"},
};

// Finds the position of the first name and checks its successor. KRCSZFIL and KRCSZHST show why
// order needs its own test: the same field names and the same count, yet STN is followed by DOUT
// in one and by DIN in the other.
TEST(Dictionary, FamiliesSitInDeclarationOrder)
{
    for (const OrderCase& c : orderCases) {
        SCOPED_TRACE(std::string(c.table) + ": " + c.before + " then " + c.after);
        const TableDef* table = findTable(QString::fromLatin1(c.table));
        ASSERT_NE(table, nullptr);
        // -1 stands for not found. The search is by index because field() gives the field and not
        // its place in the list. The loop doesn't stop at a match, so it relies on field names
        // being distinct within a table, which a later test checks.
        qsizetype at = -1;
        for (qsizetype i = 0; i < table->fields.size(); ++i) {
            if (table->fields[i].name == QLatin1String(c.before))
                at = i;
        }
        // A name missing from the table leaves -1, and at + 1 would then be 0 and compare the
        // table's first field as if it were the successor.
        ASSERT_GE(at, 0);
        // Guards the read of the next element: with 93 fields, a match at position 92 has no
        // successor.
        ASSERT_LT(at + 1, table->fields.size());
        EXPECT_EQ(table->fields[at + 1].name, QString::fromLatin1(c.after));
    }
}

// Catches a field lost or added in the middle of a table, which the samples and the end checks can
// miss. Any deliberate change to one of these tables needs its number changed here too.
TEST(Dictionary, FieldCountsMatchTheStatedCounts)
{
    const struct
    {
        const char* table;
        qsizetype count;
    } cases[] = {
        {"KRCSHEAD", 85}, {"KRCSHHST", 83}, {"KRCSBODY", 43},  {"KRCSBHST", 43},
        {"KRRMBODY", 43}, {"KRCSZFIL", 93}, {"KRCSZHST", 93},  {"KRRMZFIL", 93},
        {"KRRMHEAD", 85}, {"KRRMSERL", 5},  {"KRINRECI", 123}, {"KRINCROS", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        const TableDef* table = findTable(QString::fromLatin1(c.table));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->fields.size(), c.count);
    }
}

// The check runs one way: each field of the copy must exist in its source with the same type and
// size, while the source may have more. Order is not compared. Changing a type or length in a
// source table therefore means changing it in its copies as well.
TEST(Dictionary, HistoryTablesKeepTheSourceTypes)
{
    const struct
    {
        const char* history;
        const char* source;
    } cases[] = {{"KRCSHHST", "KRCSHEAD"}, {"KRCSBHST", "KRCSBODY"}, {"KRCSZHST", "KRCSZFIL"},
                 {"KRRMZFIL", "KRCSZFIL"}, {"KRRMHEAD", "KRCSHEAD"}, {"KRRMSERL", "KRCSSERL"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.history);
        const TableDef* history = findTable(QString::fromLatin1(c.history));
        const TableDef* source = findTable(QString::fromLatin1(c.source));
        // Both pointers are tested at once, before either is used; a misspelt name on either side
        // ends the test here.
        ASSERT_TRUE(history && source);
        for (const auto& field : history->fields) {
            const auto* original = source->field(field.name);
            ASSERT_NE(original, nullptr) << field.name.toStdString();
            EXPECT_EQ(original->type, field.type) << field.name.toStdString();
            EXPECT_EQ(original->size, field.size) << field.name.toStdString();
        }
    }
    // These two names are the whole difference between the head tables: 85 fields less HD_RDEP and
    // HD_DINE_IN leaves 83. The lookup result is used unchecked because the first pass of the loop
    // has already asserted that KRCSHHST exists.
    EXPECT_EQ(findTable(QStringLiteral("KRCSHHST"))->field(QStringLiteral("HD_RDEP")), nullptr);
    EXPECT_EQ(findTable(QStringLiteral("KRCSHHST"))->field(QStringLiteral("HD_DINE_IN")), nullptr);
}

// An index is found by its name, and the name need not equal its key: "0 - TRAN+ORD" is the name
// and TRAN;ORD the key. Both are listed so that neither can drift.
struct IndexCase
{
    const char* table;
    const char* index;
    const char* fields; // in key order, ';' between
    // Whether a second row with the same key is refused. HD_TRAN is unique in KRCSHEAD and not in
    // KRCSHHST; the last test of this file shows the effect with real rows.
    bool unique;
};

// Some keys are listed under two names, such as "CODE" and "0 - CODE" in KRARMAIN, and both names
// must resolve. In KRCSTAXS, CODE alone may repeat, while CODE and CATEGORY together may not.
const IndexCase indexCases[] = {
    {"KRCSOPER", "CODE", "CODE", true},
    {"KRCSOPER", "PASS", "PASS", false},
    {"KRCSSTAT", "CODE", "CODE", true},
    {"KRCSHEAD", "HD_TRAN", "HD_TRAN", true},
    {"KRCSHEAD", "HD_STAT", "HD_STAT", false},
    {"KRCSHEAD", "HD_CODE", "HD_CODE", false},
    {"KRCSHEAD", "HD_INVNUM", "HD_INVNUM", false},
    {"KRCSHHST", "HD_TRAN", "HD_TRAN", false},
    {"KRCSHHST", "HD_CODE", "HD_CODE", false},
    {"KRCSBODY", "BD_TRAN", "BD_TRAN", false},
    {"KRCSBODY", "BD_TRAN;BD_REF", "BD_TRAN;BD_REF", false},
    {"KRCSBHST", "BD_TRAN", "BD_TRAN", false},
    {"KRCSSERL", "1 - SERL_TRAN", "SERL_TRAN", false},
    {"KRCSZFIL", "STN", "STN", false},
    {"KRCSZHST", "STN", "STN", false},
    {"KRCSTAXS", "CODE", "CODE", false},
    {"KRCSTAXS", "CODE;CATEGORY", "CODE;CATEGORY", true},
    {"KRCSSLDP", "CODE", "CODE", true},
    {"KRCSSLSP", "CODE", "CODE", true},
    {"KRCSTIPS", "0 - TRAN", "TRAN", false},
    {"KRCSTABL", "1 - TBL_CODE", "TBL_CODE", false},
    {"KRRETABL", "0 - CODE", "CODE", true},
    {"KRTCMAIN", "0 - OPER", "OPER", false},
    {"KRTCHIST", "0 - HST_OPER", "HST_OPER", false},
    {"KRINMAIN", "CODE", "CODE", true},
    {"KRINMAIN", "DESC", "DESC", false},
    {"KRINMAIN", "MANF_CODE", "MANF_CODE", false},
    {"KRINSTOR", "CODE;NUM", "CODE;NUM", true},
    {"KRINSERL", "CODE;NUMBER;STORE", "CODE;NUMBER;STORE", false},
    {"KRINMULT", "CODE", "CODE", true},
    {"KRINRECI", "CODE;TYPE", "CODE;TYPE", false},
    {"KRINCENT", "0 - DEF", "DEF", false},
    {"KRINDETL", "DETL_CODE", "DETL_CODE", false},
    {"KRINNOTE", "IN_NOTE_CODE", "IN_NOTE_CODE", false},
    {"KRINCROS", "CODE1", "CODE1", false},
    {"KRINCROS", "CODE6", "CODE6", false},
    {"KRINCATS", "CODE", "CODE", true},
    {"KRINGDET", "DETL_CODE;DETL_ITEM", "DETL_CODE;DETL_ITEM", false},
    {"KRINHIST", "2 - CUST_VEND", "CUST_VEND", false},
    {"KRARMAIN", "CODE", "CODE", true},
    {"KRARMAIN", "0 - CODE", "CODE", true},
    {"KRARINVS", "INV_CODE", "INV_CODE", false},
    {"KRARINFO", "INFO_CODE;INFO_CUST", "INFO_CODE;INFO_CUST", false},
    {"KRARINFO", "5 - INFO_CODE+INFO_CUST", "INFO_CODE;INFO_CUST", false},
    {"KRAPTERM", "Code", "Code", true},
    {"KRARCLAS", "TYPE_Code", "TYPE_Code", false},
    {"KRARTYPE", "Code", "Code", false},
    {"KRARCONT", "0 - CODE", "CODE", false},
    {"KRMNINFO", "NAME", "NAME", false},
    {"KRMNMENU", "2 - FUNC", "FUNC", false},
    {"KRGLACCT", "ACCT_NUM;ACCT_DEPT", "ACCT_NUM;ACCT_DEPT", true},
    {"KRSTMAIN", "CODE", "CODE", true},
    {"KRSTTANS", "0 - TRAN+ORD", "TRAN;ORD", false},
    {"KRSTCANS", "0 - TRAN+LINE+ORD", "TRAN;LINE;ORD", false},
    {"KRSTQUES", "CLASS;ORDER", "CLASS;ORDER", false},
    {"KRCRITEM", "ITEM_CODE", "ITEM_CODE", true},
    {"KRCRHIST", "CUST_CODE", "CUST_CODE", false},
};

// Looks each index up by name, then compares its key and its uniqueness.
TEST(Dictionary, IndexesHaveTheirNamesFieldsAndUniqueness)
{
    for (const IndexCase& c : indexCases) {
        SCOPED_TRACE(std::string(c.table) + " index " + c.index);
        const TableDef* table = findTable(QString::fromLatin1(c.table));
        ASSERT_NE(table, nullptr);
        const auto* index = table->index(QString::fromLatin1(c.index));
        ASSERT_NE(index, nullptr);
        // Joining the key fields checks their number, order and spelling in one comparison:
        // TYPE;CODE in place of CODE;TYPE fails, and so does a missing second field.
        EXPECT_EQ(index->fields.join(QLatin1Char(';')), QString::fromLatin1(c.fields));
        EXPECT_EQ(index->unique, c.unique);
    }
}

// Walks the whole dictionary instead of samples, so a newly added table is covered without a new
// row. It uses EXPECT throughout and reports every breach in one run.
TEST(Dictionary, EveryIndexFieldExistsAndNamesAreDistinct)
{
    QSet<QString> tableNames;
    for (const TableDef& table : storeDictionary()) {
        SCOPED_TRACE(table.name.toStdString());
        EXPECT_FALSE(tableNames.contains(table.name));
        tableNames.insert(table.name);
        // A fresh set for each table, since names have to be distinct within a table only; CODE
        // occurs in many of them.
        QSet<QString> fieldNames;
        for (const auto& field : table.fields) {
            // Compared in upper case because the lookups ignore case: "Code" beside "CODE" would
            // be two fields that one name matches.
            EXPECT_FALSE(fieldNames.contains(field.name.toUpper())) << field.name.toStdString();
            fieldNames.insert(field.name.toUpper());
            // Holds in both directions: a String must have a length above 0, and any other type
            // must not. A String of size 0 fails, and so does a Float of size 8.
            EXPECT_EQ(field.type == FieldType::String, field.size > 0) << field.name.toStdString();
        }
        QSet<QString> indexNames;
        for (const auto& index : table.indexes) {
            // Folded like the field names, and for the same reason: index() ignores case too.
            EXPECT_FALSE(indexNames.contains(index.name.toUpper())) << index.name.toStdString();
            indexNames.insert(index.name.toUpper());
            // Each part of a key must be a field of the same table, so renaming a field without
            // its indexes fails here.
            for (const QString& field : index.fields)
                EXPECT_NE(table.field(field), nullptr) << index.name.toStdString();
        }
    }
}

// Checks the list in both directions: every name is found, and the dictionary holds no table
// beyond them.
TEST(Dictionary, HoldsEveryTableTheDataModuleAndItsDialogsOpen)
{
    const char* names[] = {
        "KRCSOPER", "KRCSSTAT", "KRMNINFO", "KRINMAIN", "KRINSTOR", "KRCSHEAD", "KRCSBODY",
        "KRCSSERL", "KRCSZFIL", "KRARMAIN", "KRINMULT", "KRMNMENU", "KRCSTAXS", "KRGLACCT",
        "KRTCMAIN", "KRTCHIST", "KRINRECI", "KRCSSLDP", "KRINNUTR", "KRINDETL", "KRINNOTE",
        "KRINCROS", "KRINCATS", "KRARINFO", "KRARINVS", "KRINSERL", "KRINGDET", "KRCSTIPS",
        "KRCSHHST", "KRCSBHST", "KRCSZHST", "KRRMHEAD", "KRRMBODY", "KRRMSERL", "KRRMZFIL",
        "KRCSSLSP", "KRINHIST", "KRARLONG", "KRSTMAIN", "KRKDHEAD", "KRKDBODY", "KRSTCANS",
        "KRSTTANS", "KRCRITEM", "KRCRHIST", "KRRETABL", "KRCSTABL", "KRINCENT", "KRSTTQUE",
        "KRSTQUES", "KRAPTERM", "KRARCLAS", "KRARTYPE", "KRARCONT", "KRARCENT",
    };
    for (const char* name : names)
        EXPECT_NE(findTable(QString::fromLatin1(name)), nullptr) << name;
    // With all 55 names found and the dictionary's own names distinct, equal sizes leave no room
    // for an unlisted table. A new table must be added to the list above. The cast keeps the
    // comparison between signed values.
    EXPECT_EQ(storeDictionary().size(), qsizetype(std::size(names)));
}

// The name may carry the suffix ".B" in either case, and it is dropped before the search. Other
// endings stay part of the name, so "KRCSHEAD.DB" is unknown. An empty name gives nullptr like any
// unknown one.
TEST(Dictionary, FindTableTakesTheFileNameAndIgnoresCase)
{
    const struct
    {
        const char* asked;
        const char* found; // nullptr: unknown
    } cases[] = {
        {"KRCSHHST.B", "KRCSHHST"},
        {"KRARMAIN.B", "KRARMAIN"},
        {"krcshead", "KRCSHEAD"},
        {"krcsbhst.b", "KRCSBHST"},
        {"KRNOTHER", nullptr},
        {"KRCSHEAD.DB", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asked);
        const TableDef* table = findTable(QString::fromLatin1(c.asked));
        // Rows that expect no table finish here, before the name is read through the pointer.
        if (!c.found) {
            EXPECT_EQ(table, nullptr);
            continue;
        }
        ASSERT_NE(table, nullptr);
        // The result carries the dictionary's own spelling and not the one asked for: "krcsbhst.b"
        // comes back as KRCSBHST.
        EXPECT_EQ(table->name, QString::fromLatin1(c.found));
    }
}

// A lookup in lower case must return the entry with its stored spelling, for fields and indexes
// alike.
TEST(Dictionary, FieldAndIndexLookupsIgnoreCase)
{
    const TableDef* table = findTable(QStringLiteral("KRMNMENU"));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->field(QStringLiteral("func"))->name, QStringLiteral("FUNC"));
    EXPECT_EQ(table->index(QStringLiteral("2 - func"))->name, QStringLiteral("2 - FUNC"));
    // The match is on the whole name, so an extra letter finds nothing. The number in front of an
    // index name counts as well: "2 - FUNC" exists and "3 - FUNC" doesn't.
    EXPECT_EQ(table->field(QStringLiteral("FUNCX")), nullptr);
    EXPECT_EQ(table->index(QStringLiteral("3 - FUNC")), nullptr);
}

// A transaction number given twice can never merge two sales: the second header
// is refused and nothing is written. The history takes a header again (a reset
// run again after it failed past its copy).
TEST(Dictionary, SaleHeadersRefuseATransactionNumberTwiceTheHistoryDoesNot)
{
    // Builds the store from the dictionary's own definitions, so the uniqueness under test is the
    // real one and not a copy made for the test. Declared outside the loop, the store outlives
    // each table opened on it.
    StoreFixture store(
        {*findTable(QStringLiteral("KRCSHEAD")), *findTable(QStringLiteral("KRCSHHST"))});
    for (const char* name : {"KRCSHEAD", "KRCSHHST"}) {
        SCOPED_TRACE(name);
        TtbTable heads;
        heads.setTableName(QString::fromLatin1(name));
        heads.setIndexFieldNames(QStringLiteral("HD_TRAN"));
        heads.Open();
        // Both rows carry number 1001 and differ in HD_STAT, whose index allows repeats, so a
        // refusal can come from the number alone.
        for (const char* station : {"S1", "S2"}) {
            heads.Append();
            heads.FieldByName(QStringLiteral("HD_TRAN")).setAsFloat(1001);
            heads.FieldByName(QStringLiteral("HD_STAT")).setAsString(QString::fromLatin1(station));
            // QByteArray makes these comparisons go by content; == on two const char* would
            // compare addresses.
            if (QByteArray(name) == "KRCSHEAD" && QByteArray(station) == "S2") {
                EXPECT_THROW(heads.Post(), EDatabaseError);
                // Abandons the refused row before the records are counted.
                heads.Cancel();
            } else {
                heads.Post();
            }
        }
        // KRCSHEAD keeps just the row of S1, which also shows that the refused Post stored
        // nothing; KRCSHHST keeps both.
        EXPECT_EQ(heads.RecordCount(), QByteArray(name) == "KRCSHEAD" ? 1 : 2);
    }
}

} // namespace
