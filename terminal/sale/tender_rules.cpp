// The plain rules of tenders and header balances. UI-free part of the terminal
// layer.
#include "terminal/sale/tender_rules.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "terminal/sale/shared_services.h"

#include <cmath>

namespace tavro::terminal {

// Only the slot's code is trimmed, so a stored "CA  " matches "CA", while trailing blanks in
// `code` itself prevent a match. The result counts from 1, and a caller cannot tell the fallback 1
// from a real match in slot 1.
int tenderSlotFor(const QStringList& slotCodes, const QString& code)
{
    for (int i = 0; i < slotCodes.size() && i < tenderSlotCount; ++i) {
        if (TrimRight(slotCodes[i]) == code)
            return i + 1;
    }
    return 1;
}

bool chargesAccount(const QString& code, const QString& slotCash)
{
    return code == QLatin1String("AR") || slotCash == QLatin1String("R");
}

double saleBalance(double total, double tendered)
{
    return Round2(Round2(total) - Round2(tendered));
}

TenderOutcome tenderOutcome(double balance, double total)
{
    // A total of 0 counts as a sale. With a total of -20 and a balance of -5 neither test holds,
    // so the return stays partial until the balance reaches 0.
    if (balance <= 0 && total >= 0)
        return TenderOutcome::SalePaid;
    if (balance >= 0 && total < 0)
        return TenderOutcome::ReturnRefunded;
    return TenderOutcome::Partial;
}

bool tenderAmountFits(double amount)
{
    return std::isfinite(amount) && std::fabs(amount) <= largestTenderAmount;
}

bool refundNeedsNegativeAmount(double balance, double amount)
{
    return balance < 0 && amount > 0;
}

bool overCreditLimit(double currentAr, double openBalance, double credit)
{
    // A credit of 0 means no limit. Reaching the limit is allowed: 60 + 40 against 100 is not
    // over, 60 + 40.01 is.
    return credit != 0 && Round2(currentAr + openBalance) > Round2(credit);
}

// Only the one character after "#" is read: "#3" gives 2, "#1" gives 0 and "#12" also gives 0.
std::optional<int> extraCopiesFor(const QString& category)
{
    if (!category.startsWith(QLatin1Char('#')))
        return std::nullopt;
    // StrToInt of one character: "#" alone or "#x" is a conversion error.
    return StrToInt(category.mid(1, 1)) - 1;
}

RecalcBalance recalcBalance(double total, double tendered)
{
    RecalcBalance result;
    result.balance = saleBalance(total, tendered);
    if (result.balance < 0) {
        result.change = std::fabs(result.balance);
        result.balance = 0;
    }
    // The block above has already turned a return's open balance into change: total -10 with -4
    // tendered gives balance 0 and change 6. Both are therefore worked out afresh here, giving -6
    // and 0; with -12 tendered the balance of 2 becomes the change.
    if (total < 0) {
        result.balance = saleBalance(total, tendered);
        result.change = 0;
        if (result.balance > 0) {
            result.change = result.balance;
            result.balance = 0;
        }
    }
    return result;
}

} // namespace tavro::terminal
