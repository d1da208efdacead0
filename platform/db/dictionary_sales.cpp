// The data dictionary's tables of sales, stations, operators, taxes, salespersons,
// tips and restaurant tables, with the history and head-office copies built from
// their source layouts. Part of the table layer.
#include "platform/db/dictionary_p.h"

namespace tavro::db::dict {

namespace {

TableDef krcsoper()
{
    return table(
        "KRCSOPER",
        {str(5, {"CODE", "SLSP"}), str(1, {"CLOCK_IN"}), str(5, {"PASS"}), smallint({"SECURITY"})},
        // The operator entry locates by PASS; two operators may share one.
        {key("CODE", Unique), key("PASS")});
}

TableDef krcsstat()
{
    return table("KRCSSTAT",
                 {str(5, {"CODE"}),
                  str(20, {"DESC"}),
                  str(5, {"PASS", "PASS_DEL", "PASS_CH_PRI"}),
                  str(1, {"ENT_PRI", "ENT_DESC", "ENT_QUAN", "ENT_CV", "ENT_TXBL", "ENT_SLSP",
                          "ENT_ORD", "PRINT", "IPR"}),
                  str(5, {"TN_CAT1..15"}),
                  str(2, {"TN_CODE1..15"}),
                  str(15, {"TN_DESC1..15"}),
                  str(1, {"TN_CASH1..15"}),
                  flt({"TN_ACCT1..15"}),
                  str(5, {"TN_DEPT1..15"}),
                  str(30, {"MESS1..3"}),
                  str(50, {"PRINTER1..5"}),
                  str(1, {"WIDE1..5"}),
                  str(5, {"IPR_CAT1..5"}),
                  smallint({"CD"}),
                  str(1, {"ALLOW_OSALE"}),
                  str(40, {"CD_CMD"}),
                  smallint({"CV"}),
                  str(30, {"CV_CMD"}),
                  flt({"RESET"}),
                  smallint({"PD"}),
                  str(25, {"PD_MESS"}),
                  str(1, {"GET_HEAD"}),
                  flt({"GRAND_TOTAL"}),
                  str(5, {"CD_DEPT", "PO_DEPT"}),
                  flt({"CD_ACCT", "PO_ACCT"}),
                  str(10, {"TAX_AUTH"}),
                  str(100, {"START_MESS"}),
                  flt({"START_ANS", "START_YES"}),
                  str(100, {"END_MESS"}),
                  flt({"END_ANS", "END_YES"}),
                  str(1, {"PRINT_CO", "GET_CUST", "Z_HIST", "DETL_HIST", "ENT_OPER", "TAX_TYPE"}),
                  str(5, {"PASS_REM", "PASS_DISC"}),
                  flt({"DISC_ACCT"}),
                  str(5, {"DISC_DEPT", "PASS_AR", "STORE"}),
                  flt({"TN_PERC1..15", "SC_ACCT"}),
                  str(5, {"SC_DEPT"}),
                  str(1, {"TN_DFLT1..15", "TN_APROVAL1..15", "RENT"}),
                  str(20, {"RO_INFO1..8"}),
                  str(5, {"RO_SUB1..5"}),
                  str(1, {"ENT_HDESC", "ENT_COST", "ERR_COST", "CHECK_CHECK1..15"}),
                  str(2, {"MODULE"}),
                  str(3, {"FS"}),
                  str(5, {"FS_CAT"}),
                  str(1, {"ENT_STORE", "SHOW_BAL", "IMP_DEC", "CURRENCY", "PRINT_TAX", "CLEAR_STAT",
                          "VIEW_STAT", "ENT_DEPT"}),
                  flt({"SALES_ACCT"}),
                  str(5, {"SALES_DEPT"}),
                  str(1, {"UPD_STORE"}),
                  flt({"COGS_ACCT"}),
                  str(5, {"COGS_DEPT"}),
                  flt({"INV_ACCT"}),
                  str(5, {"INV_DEPT"}),
                  str(1, {"COGS_TYPE", "PRINT_SIGN1..15", "ENT_PU", "SHOW_CHANGE"}),
                  str(8, {"FUTURE"}),
                  str(1, {"NUM_COPIES"}),
                  smallint({"PRICE_LVL"}),
                  str(1, {"ENT_VEHICLE", "ENT_CARRY"})},
                 {key("CODE", Unique)});
}

// The sale header; the history keeps everything up to HD_FUTR. The header's
// rounding field HD_ROUND is not stored: the data module declares it as calculated.
Fields krcsheadFields()
{
    return Fields() + str(10, {"HD_CODE"}) + str(15, {"HD_SZIP"}) + str(20, {"HD_SCITY"})
           + str(2, {"HD_SSTATE"}) + str(30, {"HD_SADD1", "HD_SADD2"}) + str(15, {"HD_BZIP"})
           + str(30, {"HD_SNAME"}) + str(20, {"HD_BCITY"}) + str(2, {"HD_BSTATE"})
           + str(30, {"HD_BADD1", "HD_BADD2", "HD_BNAME"}) + date({"HD_DATE"})
           + time({"HD_STIME", "HD_ETIME"}) + flt({"HD_TRAN", "HD_INVNUM"}) + str(15, {"HD_ORDNUM"})
           + str(5, {"HD_SLSP", "HD_OPER"}) + flt({"HD_TAX"}) + money({"HD_TXBL", "HD_NONTXBL"})
           + flt({"HD_DISC"}) + money({"HD_BAL"}) + flt({"HD_CLASS_SUB1..5"}) + str(15, {"HD_DESC"})
           + str(10, {"HD_TAX_AUTH"}) + str(1, {"HD_PRINT", "HD_RESET"}) + flt({"HD_RESET_NUM"})
           + str(15, {"HD_RO1..8"}) + flt({"HD_TEND"}) + str(10, {"HD_SCODE"})
           + str(5, {"HD_STORE"}) + str(1, {"HD_WIDE"}) + flt({"HD_TOTAL"})
           + money({"HD_SBTL", "HD_CHANGE"}) + flt({"HD_COST"}) + str(5, {"HD_STAT"})
           + str(1, {"HD_PRINTED"}) + flt({"HD_MARGIN"}) + str(1, {"HD_UPDATED"})
           + flt({"HD_GROSS", "HD_TAXES1..5", "HD_SC_RATE"}) + str(1, {"HD_TYPE"})
           + flt({"HD_SC", "HD_REF", "HD_DEP"}) + str(5, {"HD_SLSP2", "HD_SLSP3"})
           + flt({"HD_DISCN"}) + str(25, {"HD_SHIP_VIA"}) + date({"HD_SHIP_DATE"})
           + smallint({"HD_NUM_LBLS"}) + str(1, {"HD_READY"}) + str(2, {"HD_MODULE"})
           + str(5, {"HD_TERM"}) + str(1, {"HD_TYPE2"}) + flt({"HD_VTRAN", "HD_FS_TEND"})
           + str(1, {"HD_CLR"}) + date({"HD_SDATE"}) + str(1, {"HD_CC"}) + str(11, {"HD_FUTR"})
           + flt({"HD_RDEP"}) + str(1, {"HD_DINE_IN"});
}

// The orders the sale screen, the reset, the find-order dialog and the customer
// code change put the headers in; the history file is browsed the same way. A
// transaction number is one sale: the current file refuses a second header with
// it, so a number given twice can never merge two sales' lines. The history
// keeps duplicates: a reset that failed after copying a header copies it again
// when it is run again, and must not be stopped by the copy it made before.
QList<IndexDef> headerIndexes(Uniqueness transaction)
{
    return {key("HD_TRAN", transaction), key("HD_STAT"), key("HD_CODE"), key("HD_INVNUM")};
}

Fields krcsbodyFields()
{
    return Fields() + flt({"BD_TRAN"}) + str(20, {"BD_ITEM"}) + date({"BD_DATE"})
           + str(30, {"BD_DESC"}) + flt({"BD_QUAN", "BD_PRICE", "BD_ORG_PRICE", "BD_COST"})
           + str(1, {"BD_TXBL"}) + str(5, {"BD_SLSP"}) + str(1, {"BD_ITEM_TYPE", "BD_TYPE"})
           + flt({"BD_EXT", "BD_TAX"}) + smallint({"BD_PRICE_LVL"}) + str(2, {"BD_TCODE"})
           + str(5, {"BD_CAT", "BD_CLASS"}) + flt({"BD_SACCT"}) + str(5, {"BD_SDEPT"})
           + str(20, {"BD_TAPRV"}) + str(1, {"BD_PRINTED", "BD_UPDATE"})
           + flt({"BD_DISC", "BD_DISC_PERC", "BD_DISC_AMT"}) + str(15, {"BD_TDESC"})
           + flt({"BD_OLD_ORD", "BD_REF"}) + str(5, {"BD_STORE"}) + smallint({"BD_COMM"})
           + str(1, {"BD_DISCYN"}) + str(5, {"BD_SLSP2"})
           + flt({"BD_BO", "BD_SHIPPED", "BD_SHIPPED2", "BD_BO2"}) + str(1, {"BD_IPR", "BD_RENTAL"})
           + str(3, {"BD_UOM"}) + str(1, {"BD_C_PRICE", "BD_STATUS"}) + str(3, {"BD_FUTURE"});
}

QList<IndexDef> lineIndexes()
{
    return {key("BD_TRAN"), key("BD_TRAN;BD_REF")};
}

Fields krcsserlFields()
{
    return Fields() + str(20, {"SERL_CODE"}) + flt({"SERL_TRAN"}) + str(25, {"SERL_NUM"})
           + flt({"SERL_LINE"}) + str(50, {"SERL_FUTURE"});
}

Fields krcszfilFields()
{
    return Fields() + str(5, {"STN"}) + date({"DOUT"}) + str(20, {"DESC"}) + flt({"RESET_NUM"})
           + date({"DIN"}) + flt({"IN_AMOUNT"}) + time({"TIN", "TOUT"})
           + flt({"TXBL", "NON_TXBL", "TAX", "OUT_AMOUNT"}) + str(2, {"TEND_TYPE1..15"})
           + str(15, {"TEND_DESC1..15"}) + money({"TEND_AMOUNT1..15"})
           + str(1, {"TEND_CASH1..15", "CHECK_IN", "CHECK_OUT", "RESET"}) + str(5, {"OPER"})
           + flt({"NET", "OVER_SHORT", "CASH_TOTAL", "CHANGE", "START_ANS", "END_ANS", "COST",
                  "DISC", "NOSALES", "NUM_VOIDS", "VOIDS", "NUM_RETURNS", "RETURNS", "NUM_SALES",
                  "TOTAL", "GROSS"})
           + str(75, {"FUTURE"});
}

// The station total copies hold the shift row's fields with the date in before
// the date out.
Fields zHistoryFields()
{
    Fields result = krcszfilFields();
    qsizetype in = -1;
    qsizetype out = -1;
    for (qsizetype i = 0; i < result.size(); ++i) {
        if (result[i].name == QLatin1String("DIN"))
            in = i;
        else if (result[i].name == QLatin1String("DOUT"))
            out = i;
    }
    Q_ASSERT(in > out && out >= 0);
    result.move(in, out);
    return result;
}

TableDef krcstaxs()
{
    // A code has a row per category besides its default row of five blank
    // categories, so only the pair is a key.
    return table("KRCSTAXS",
                 {str(2, {"CODE"}), str(20, {"DESC"}), str(5, {"CATEGORY"}),
                  flt({"RATE", "ROUND", "MIN", "MAX", "NON_TAX1..13", "TXBL1..13", "TAX1..13",
                       "OUTSTANDING"}),
                  str(20, {"ID"}), str(10, {"VENDOR"}), flt({"PAID", "GL_ACCT"}),
                  str(5, {"GL_DEPT"}), str(1, {"SUB_MIN"}), str(39, {"FUTURE"})},
                 {key("CODE"), key("CODE;CATEGORY", Unique)});
}

TableDef krcssldp()
{
    return table("KRCSSLDP",
                 {str(5, {"CODE"}), str(25, {"DESC"}), flt({"ACCT"}), str(5, {"DEPT"}),
                  str(1, {"TYPE"}), smallint({"COMM"}),
                  str(1, {"DISC", "COST", "TXBL", "NEG", "TOTAL"}), flt({"PERC"}),
                  str(9, {"FUTURE"})},
                 {key("CODE", Unique)});
}

TableDef krcsslsp()
{
    return table(
        "KRCSSLSP",
        {str(5, {"CODE"}), str(30, {"NAME"}),
         flt({"COMM1..3", "COMM_SALES1..13", "COMM_NET1..13", "COMM_COGS1..13", "COMM_PAID1..13"}),
         str(1, {"GN1..3"})},
        {key("CODE", Unique)});
}

TableDef krcstips()
{
    return table("KRCSTIPS",
                 {flt({"TRAN"}), str(25, {"CARD"}), str(4, {"EXP_YEAR"}), str(2, {"EXP_MONTH"}),
                  flt({"ORIG_AMT", "TIP_AMT"}), str(1, {"PROCESSED"}), str(5, {"STAT"})},
                 {named("0 - TRAN", "TRAN")});
}

TableDef krcstabl()
{
    return table("KRCSTABL", {flt({"TBL_TRAN"}), str(20, {"TBL_CODE"}), smallint({"TBL_NUM"})},
                 {named("1 - TBL_CODE", "TBL_CODE")});
}

TableDef krretabl()
{
    return table("KRRETABL",
                 {str(20, {"CODE"}), smallint({"NUM_SEATS"}), str(1, {"TYPE"}),
                  smallint({"LEFT", "TOP", "WIDTH", "HEIGHT"}), str(20, {"GROUP"})},
                 {named("0 - CODE", "CODE", Unique)});
}

TableDef krtcmain()
{
    return table("KRTCMAIN", {str(5, {"OPER"}), time({"IN", "OUT"}), date({"DATE_IN", "DATE_OUT"})},
                 {named("0 - OPER", "OPER")});
}

TableDef krtchist()
{
    return table("KRTCHIST",
                 {str(5, {"HST_OPER"}), time({"HST_IN", "HST_OUT"}), date({"HST_DIN", "HST_DOUT"})},
                 {named("0 - HST_OPER", "HST_OPER")});
}

} // namespace

QList<TableDef> salesTables()
{
    const Fields head = krcsheadFields();
    const Fields body = krcsbodyFields();
    const Fields serials = krcsserlFields();
    return {
        krcsoper(),
        krcsstat(),
        table("KRCSHEAD", {head}, headerIndexes(Unique)),
        table("KRCSHHST", {fieldsThrough(head, QStringLiteral("HD_FUTR"))},
              headerIndexes(Duplicates)),
        table("KRCSBODY", {body}, lineIndexes()),
        table("KRCSBHST", {body}, lineIndexes()),
        table("KRCSSERL", {serials}, {named("1 - SERL_TRAN", "SERL_TRAN")}),
        table("KRCSZFIL", {krcszfilFields()}, {key("STN")}),
        table("KRCSZHST", {zHistoryFields()}, {key("STN")}),
        table("KRRMZFIL", {zHistoryFields()}),
        // The head-office copies take rows field by field from the current files.
        table("KRRMHEAD", {head}),
        table("KRRMBODY", {body}),
        table("KRRMSERL", {serials}),
        krcstaxs(),
        krcssldp(),
        krcsslsp(),
        krcstips(),
        krcstabl(),
        krretabl(),
        krtcmain(),
        krtchist(),
    };
}

} // namespace tavro::db::dict
