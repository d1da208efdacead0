// The data dictionary's tables of items and their stock, customers and their
// invoices, the company record, function codes, ledger accounts, students and
// question answers, kitchen display rows and customer rewards. Part of the table layer.
#include "platform/db/dictionary_p.h"

namespace tavro::db::dict {

namespace {

TableDef krinmain()
{
    return table(
        "KRINMAIN",
        {str(20, {"CODE"}),
         str(30, {"DESC"}),
         str(20, {"MANF_CODE"}),
         str(1, {"TYPE"}),
         date({"SALE_SDATE", "SALE_EDATE"}),
         flt({"SALE_PRICE"}),
         money({"PRICE_LVLS1..10"}),
         smallint({"PRICE_MUL"}),
         flt({"PRICE_QUAN1..10", "SALES1..13", "COGS1..13", "NET1..13", "ONHAND", "RESERVE"}),
         str(5, {"CAT", "CLASS"}),
         flt({"VARIANCE", "REORD_LVL", "REORD_AMT", "LAST_COST", "AVG_COST"}),
         str(10, {"VENDOR1..5"}),
         str(20, {"ALT_CODES1..5"}),
         flt({"ALT_COST1..5"}),
         str(1, {"DISC", "TXBL", "PRICE_HOW"}),
         str(3, {"UOM"}),
         flt({"NPC"}),
         str(20, {"CASE_CODE"}),
         str(30, {"PO_DESC", "CASE_DESC", "EXP_DESC1..3"}),
         str(1, {"PRINT_EXPD"}),
         flt({"AMT_PO", "AMT_BO"}),
         date({"LAST_SDATE", "LAST_RDATE"}),
         smallint({"COMM"}),
         str(11, {"ALPHA_COST"}),
         str(2, {"FUTR2"}),
         flt({"INV_ACCT"}),
         str(5, {"INV_DEPT"}),
         flt({"WEIGHT"}),
         str(5, {"COGS_DEPT"}),
         flt({"UNITS_SOLD1..13", "RET_SOLD", "WHL_SOLD"}),
         date({"START_DATE"}),
         str(10, {"SVENDOR"}),
         str(5, {"LOC"}),
         str(10, {"MANUF"}),
         date({"REC_DATE"}),
         flt({"PRICE_NEW", "FRGHT_COST"}),
         str(1, {"RENTAL", "DEF_STORE"}),
         str(5, {"STORE"}),
         flt({"SPIF1", "SPIF2"}),
         str(1, {"LOCK"}),
         flt({"ACT_COST"}),
         str(17, {"FUTURE"})},
        // DESC and MANF_CODE: the lookup's sort orders and the manufacturer-code search.
        {key("CODE", Unique), key("DESC"), key("MANF_CODE")});
}

TableDef krinstor()
{
    return table("KRINSTOR",
                 {str(20, {"CODE"}), str(5, {"NUM"}), flt({"ONHAND", "RESERVE", "SAL_ACCT"}),
                  str(5, {"SAL_DEPT"}), flt({"INV_ACCT"}), str(5, {"INV_DEPT", "COGS_DEPT"}),
                  flt({"OLD_ORD", "VARI"}), str(1, {"FLAG"}), flt({"PO"}), str(1, {"CHANGED"}),
                  flt({"REORD_LVL", "REORD_AMT"}), str(21, {"FUTURE"}), flt({"COGS_ACCT", "SOLD"})},
                 // One stock row per item and store.
                 {key("CODE;NUM", Unique)});
}

TableDef krinserl()
{
    return table("KRINSERL",
                 {str(20, {"CODE"}), str(25, {"NUMBER"}), str(1, {"ON_RESRV"}), flt({"ORD_NUM"}),
                  str(5, {"STORE"})},
                 {key("CODE;NUMBER;STORE")});
}

TableDef krinreci()
{
    return table("KRINRECI",
                 {str(20, {"CODE"}), str(30, {"DESC"}), str(1, {"TYPE"}), str(20, {"ITEMS1..30"}),
                  // Print flags stop at 28.
                  str(1, {"USE_PRICE1..30", "PRINT1..28", "AUTO", "FUTURE"}),
                  flt({"QUANTITY1..30"})},
                 {key("CODE;TYPE")});
}

// Names and units of the 15 nutrition values, read by the receipt's totals.
TableDef krinnutr()
{
    return table("KRINNUTR", {str(20, {"Code1..15"}), str(5, {"UOM1..15"})});
}

TableDef krinnote()
{
    return table("KRINNOTE",
                 {str(20, {"IN_NOTE_CODE"}), str(1, {"IN_NOTE_PRINT"}),
                  smallint({"IN_NOTE_NUM_LN"}), str(40, {"IN_NOTE_NOTES1..20"}),
                  str(255, {"IN_NOTE_FUTURE"})},
                 {key("IN_NOTE_CODE")});
}

TableDef krincros()
{
    // Each alternative code is searched on an index of its own.
    return table("KRINCROS", {str(20, {"CODE", "CODE1..6"})},
                 {key("CODE1"), key("CODE2"), key("CODE3"), key("CODE4"), key("CODE5"),
                  key("CODE6"), key("CODE")});
}

TableDef krincats()
{
    return table("KRINCATS",
                 {str(5, {"CODE"}), str(25, {"DESC"}), str(1, {"EC", "ID"}), str(30, {"QUESTIONA"}),
                  smallint({"AGE"}), str(16, {"FUTURE"})},
                 {key("CODE", Unique)});
}

TableDef krinhist()
{
    return table("KRINHIST",
                 {str(20, {"CODE"}), str(30, {"DESC"}), str(1, {"IO"}), str(10, {"CUST_VEND"}),
                  flt({"INV_NUM", "PRICE", "COST", "QUAN"}), str(20, {"SERLNUM", "MSERIAL"}),
                  date({"DATE"}), str(5, {"TO_PC", "FROM_PC"})},
                 {named("2 - CUST_VEND", "CUST_VEND"), key("CUST_VEND"), key("CODE")});
}

// The customer's balance TotalBal (OPEN_BAL + CUR_AR) is not stored: the data
// module declares it as calculated.
TableDef krarmain()
{
    return table("KRARMAIN",
                 {str(10, {"CODE"}),
                  str(30, {"NAME", "ADD1", "ADD2"}),
                  str(20, {"CITY"}),
                  str(2, {"STATE"}),
                  str(15, {"ZIP"}),
                  smallint({"TERMS"}),
                  str(20, {"TERMS_DESC", "TAX_ID"}),
                  flt({"CREDIT"}),
                  str(20, {"TELE1", "TELE2", "COUNTRY"}),
                  str(1, {"TXBL"}),
                  smallint({"LEVEL"}),
                  date({"START_DATE"}),
                  str(1, {"FLAG"}),
                  str(40, {"FLAG_MESS1..3"}),
                  str(5, {"SLSP"}),
                  money({"OPEN_BAL"}),
                  str(1, {"STATEMENT"}),
                  flt({"NUM_OPEN", "SALES1..13", "NET1..13", "GROSS1..13"}),
                  money({"CUR_AR"}),
                  date({"LAST_PURCH"}),
                  flt({"PERC1..13"}),
                  smallint({"INT_RATE"}),
                  str(10, {"TAX_AUTH", "TYPE"}),
                  flt({"RENT_FEE"}),
                  smallint({"VISITS"}),
                  date({"LPD"}),
                  str(25, {"CONTACT"}),
                  str(5, {"CLASS"}),
                  str(6, {"FUTURE"})},
                 {key("CODE", Unique), named("0 - CODE", "CODE", Unique), key("NAME")});
}

TableDef krarinvs()
{
    return table("KRARINVS",
                 {flt({"INV_NUM"}),
                  str(10, {"INV_OTH_NUM"}),
                  flt({"INV_DISC_AMT", "INV_NON_DISC"}),
                  smallint({"INV_TERMS"}),
                  str(30, {"INV_DESC"}),
                  date({"INV_DATE", "INV_DDATE"}),
                  str(1, {"INV_TYPE"}),
                  flt({"INV_ACCT_NUM"}),
                  str(5, {"INV_ACCT_DEP"}),
                  str(10, {"INV_CODE"}),
                  str(1, {"INV_POSTED"}),
                  flt({"INV_DBAL", "INV_NBAL"}),
                  str(1, {"INV_PAID"}),
                  flt({"CHECK_AMT", "INV_CHK_NUM", "CUR_PAID", "CUR_DISC"}),
                  str(1, {"INV_INT"}),
                  flt({"INV_TEMP"}),
                  date({"INV_PDATE"}),
                  smallint({"INV_CHK_ACCT"}),
                  str(1, {"INV_EOM"}),
                  str(5, {"INV_STORE"}),
                  str(30, {"INV_FUTURE"})},
                 // The customer code change walks a customer's invoices.
                 {key("INV_CODE"), key("INV_NUM")});
}

TableDef krarinfo()
{
    return table(
        "KRARINFO",
        {str(10, {"INFO_CODE", "INFO_CUST"}), date({"NEXT_DATE", "LAST_DATE"}),
         str(30, {"INFO_FLD1", "INFO_FLD2", "INFO_FLD1S1..15"}), str(20, {"INFO_FLD2S1..7"}),
         str(30, {"QUESTIONS1..17"}), flt({"INFO_TOTAL"}), str(50, {"INFO_FUTURE"})},
        {key("INFO_CODE;INFO_CUST"), named("5 - INFO_CODE+INFO_CUST", "INFO_CODE;INFO_CUST")});
}

TableDef krarlong()
{
    return table("KRARLONG", {str(10, {"CODE"}), flt({"NUM", "ACCOUNT"}), str(5, {"DEPT"}),
                              flt({"INT", "PMT", "ORG", "BAL"}), str(1, {"TYPE"}),
                              str(20, {"ITEM"}), date({"LDATE", "SDATE"}), str(255, {"FUTURE"})});
}

// The customer form's pick lists and defaults carry the fields that form binds;
// their codes have the sizes of the customer fields they fill.
TableDef krapterm()
{
    return table("KRAPTERM", {smallint({"Code"}), str(30, {"Desc"})}, {key("Code", Unique)});
}

TableDef krarclas()
{
    return table("KRARCLAS", {str(10, {"TYPE_Code"}), str(5, {"CODE"}), str(30, {"DESC"})},
                 {key("TYPE_Code"), key("CODE")});
}

TableDef krartype()
{
    return table("KRARTYPE", {str(10, {"Code", "TYPE_CODE"}), str(30, {"TYPE_DESC"})},
                 {key("Code"), key("TYPE_CODE")});
}

TableDef krarcont()
{
    return table(
        "KRARCONT",
        {str(10, {"CODE"}), str(30, {"NAME"}), date({"BDATE", "CDATE"}), str(60, {"NOTES1..10"})},
        {named("0 - CODE", "CODE")});
}

TableDef krarcent()
{
    return table("KRARCENT", {smallint({"Def_Terms"}), str(1, {"Def_Txbl"}), str(10, {"Def_Tax"}),
                              smallint({"Def_price"}), flt({"Def_credit"}), str(1, {"Def_stmt"}),
                              smallint({"Def_int"}), str(5, {"Def_slsp"})});
}

TableDef krmninfo()
{
    return table("KRMNINFO",
                 {str(35, {"NAME"}), str(30, {"ADDR1", "ADDR2"}), str(20, {"CITY"}),
                  str(2, {"STATE"}), str(15, {"ZIP"}), str(20, {"PHONE1", "PHONE2"}),
                  smallint({"QUAN_DEC", "PRICE_DEC"}), flt({"NEXT_CSTRAN", "NEXT_PO", "NEXT_AR"}),
                  str(1, {"DEF_NOTES", "DEF_MERGE", "DEF_LONG_AR"}), str(20, {"UPS_SHIP"})},
                 {key("NAME")});
}

TableDef krmnmenu()
{
    return table("KRMNMENU",
                 {str(30, {"NAME"}), str(5, {"PASS"}), str(21, {"PROG"}), str(1, {"TYPE"}),
                  str(2, {"FUNC"}), smallint({"SEC"})},
                 {named("2 - FUNC", "FUNC"), key("FUNC")});
}

TableDef krglacct()
{
    return table("KRGLACCT",
                 {flt({"ACCT_NUM"}), str(5, {"ACCT_DEPT"}), str(30, {"ACCT_DESC"}),
                  str(1, {"ACCT_TYPE", "ACCT_DC"})},
                 // ACCT_DESC: the account lookup's sort by description.
                 {key("ACCT_NUM;ACCT_DEPT", Unique), key("ACCT_DESC")});
}

TableDef krstmain()
{
    return table("KRSTMAIN",
                 {str(5, {"CODE"}), str(25, {"PROGRAM"}), str(15, {"LASTNAME", "FIRSTNAME"}),
                  str(1, {"MI", "FLAG"}), flt({"NUM_TRANS1..13", "NUM_SERV1..13", "NUM_REQ1..13"}),
                  str(255, {"FUTURE"})},
                 {key("CODE", Unique)});
}

TableDef krcritem()
{
    return table("KRCRITEM", {str(20, {"ITEM_CODE"}), flt({"ITEM_POINTS", "ITEM_EXP"})},
                 {key("ITEM_CODE", Unique)});
}

TableDef krcrhist()
{
    return table("KRCRHIST",
                 {str(10, {"CUST_CODE"}), date({"DATE_ISSUED"}), flt({"DATE_INVNUM"}),
                  date({"DATE_EXPIRE", "DATE_CREDIT"}), str(20, {"HIST_ITEM"}), flt({"POINTS"}),
                  str(235, {"FUTURE"})},
                 {key("CUST_CODE")});
}

} // namespace

QList<TableDef> itemTables()
{
    return {
        krinmain(),
        krinstor(),
        krinserl(),
        table("KRINMULT", {smallint({"CODE"}), flt({"MULTS1..10"})}, {key("CODE", Unique)}),
        krinreci(),
        table("KRINCENT", {str(1, {"DEF"}), flt({"DEF_MAX"})}, {named("0 - DEF", "DEF")}),
        krinnutr(),
        table("KRINDETL",
              {str(20, {"DETL_CODE"}), flt({"DETL_INFO1..15"}), str(100, {"DETL_FUTR"})},
              {key("DETL_CODE")}),
        krinnote(),
        krincros(),
        krincats(),
        table("KRINGDET", {str(25, {"DETL_CODE"}), str(20, {"DETL_ITEM"})},
              {key("DETL_CODE;DETL_ITEM")}),
        krinhist(),
        krarmain(),
        krarinvs(),
        krarinfo(),
        krarlong(),
        krapterm(),
        krarclas(),
        krartype(),
        krarcont(),
        krarcent(),
        krmninfo(),
        krmnmenu(),
        krglacct(),
        krstmain(),
        table("KRSTTANS",
              {flt({"TRAN"}), smallint({"ORD"}), str(128, {"QUESTION"}), str(80, {"ANSWER"}),
               smallint({"TYPE"})},
              {named("0 - TRAN+ORD", "TRAN;ORD")}),
        table("KRSTCANS",
              {flt({"TRAN", "LINE"}), smallint({"ORD"}), str(80, {"ANSWER"}),
               str(128, {"QUESTION"}), smallint({"TYPE"})},
              {named("0 - TRAN+LINE+ORD", "TRAN;LINE;ORD")}),
        table("KRSTTQUE",
              {smallint({"ORD", "TYPE"}), str(128, {"QUESTION"}), str(255, {"OTHER", "FUTURE"})}),
        table("KRSTQUES",
              {str(5, {"CLASS"}), smallint({"ORDER", "TYPE"}), str(128, {"QUESTION"}),
               str(255, {"OTHER"}), str(1, {"LOCKED"}), str(254, {"FUTURE"})},
              {key("CLASS;ORDER")}),
        table("KRKDHEAD",
              {flt({"HD_TRAN"}), str(1, {"HD_STATUS"}), str(5, {"HD_STAT"}),
               time({"HD_START", "HD_END"}), str(1, {"HD_TYPE"}), str(255, {"HD_FUTURE"})}),
        table("KRKDBODY", {flt({"BD_TRAN", "BD_REF"}), str(20, {"BD_ITEM_CODE"}),
                           str(35, {"BD_DESC"}), str(5, {"BD_CAT", "BD_CLASS"}),
                           str(1, {"BD_TYPE"}), flt({"BD_QUAN"}), str(1, {"BD_STATUS"})}),
        krcritem(),
        krcrhist(),
    };
}

} // namespace tavro::db::dict
