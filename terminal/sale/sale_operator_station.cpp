// The operator and station checks before a sale. Terminal layer (the sale's core).
#include "terminal/sale/sale_operator_station.h"

#include "platform/db/db_errors.h"
#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/numbers.h"
#include "terminal/sale/sale_constants.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;

namespace {

QString messageCaption()
{
    return QStringLiteral("TavroPOS Message");
}

} // namespace

bool ValidOperator(SaleCore& core, const QString& Entry)
{
    SaleContext& context = core.context();
    if (context.OperatorValid())
        return true;
    TtbTable& oper = *dm->tbkrcsoper;
    oper.setIndexName(QStringLiteral("Pass"));
    // A blank entry never identifies anyone, even where a row's PASS is blank.
    if (Entry.trimmed().isEmpty() || !oper.FindKey({Entry})) {
        context.clearOperator();
        core.screen().MessageOk(QStringLiteral("You have entered an invalid operator."),
                                messageCaption());
        return false;
    }
    const QString code = str(oper, "CODE");
    if (str(oper, "CLOCK_IN") == QLatin1String("Y") && !dm->tbKRTCMAIN->FindKey({code})) {
        context.clearOperator();
        core.screen().MessageOk(QStringLiteral("You must clock in before starting a transaction"),
                                messageCaption());
        return false;
    }
    // Kept from here on: no check reads whichever KRCSOPER row is current.
    context.acceptOperator({code, str(oper, "SLSP"), integer(oper, "SECURITY")});
    return true;
}

int receiptCopiesOf(const QString& numCopies)
{
    return StrToIntDef(numCopies, 1);
}

StationCheck ValidStation(SaleCore& core, const QString& Code)
{
    SaleScreen& screen = core.screen();
    TtbTable& stat = *dm->tbkrcsstat;
    if (!stat.FindKey({Code})) {
        screen.MessageOk(QStringLiteral("The station that you have entered is invalid."),
                         messageCaption());
        return StationCheck::Invalid;
    }
    TtbTable& zfil = *dm->tbkrcszfil;
    if (!zfil.FindKey({Code})) {
        if (screen.MessageYesNo(QStringLiteral("The station that you have entered is not logged "
                                               "in.  Would you like to login a station now?"),
                                QStringLiteral("Login"), QStringLiteral("&YES"),
                                QStringLiteral("&NO"))
            == 6)
            screen.LoginStation();
        return StationCheck::NotLoggedIn;
    }
    if (num(zfil, "DOUT") != 0) {
        screen.MessageOk(QStringLiteral("The station that you have entered has been logged out."),
                         messageCaption());
        return StationCheck::LoggedOut;
    }
    screen.PoleDisplay(str(stat, "PD_MESS").left(poleWidth), QStringLiteral(" "));
    // A count that another program stored beyond what the field holds is
    // reported and never used: the station prints its one copy.
    int copies = 1;
    try {
        copies = receiptCopiesOf(str(stat, "NUM_COPIES"));
    } catch (const EDatabaseError& e) {
        screen.MessageOk(e.Message(), messageCaption());
    }
    core.context().acceptStation(str(stat, "CODE"), copies);
    return StationCheck::Accepted;
}

} // namespace tavro::terminal
