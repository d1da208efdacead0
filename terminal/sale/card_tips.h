// CardTips: adding a tip to an earlier card sale of food service. The sale and
// its pre-authorisation row are found by the transaction number, the tip
// request goes to the card-authorisation program through the terminal's
// CardExchange, and the sale screen's 250 ms timer polls for the answer while
// the screen stays usable; an approved tip is written into the
// pre-authorisation row (TIP_AMT, PROCESSED). Terminal layer (the sale's core).
//
//   idle --start--> waiting --tick: answer or 100 ticks--> idle
#pragma once

#include <QString>

#include <optional>

class TtbTable;

namespace tavro::terminal {

class SaleCore;

class CardTips
{
public:
    // The wait: 100 ticks of the 250 ms timer, 25 seconds.
    static constexpr int tickLimit = 100;

    // Checks the sale and its pre-authorisation and sends the request of a tip
    // of `tipText` (0 when it is no number) on the sale `tranText`. Every
    // refusal is told to the operator. True when the request is out and tick()
    // must poll.
    bool start(SaleCore& core, const QString& tranText, const QString& tipText);

    // One tick of the poll, `position` ticks after the request; false when the
    // poll has ended (answered, or timed out).
    bool tick(SaleCore& core, int position);

    bool pending() const { return m_pending.has_value(); }

private:
    bool send(SaleCore& core, double tran, double tip);
    void finish(SaleCore& core, const QString& line);
    void abandon(SaleCore& core);

    struct Pending
    {
        double tran = 0;
        double tip = 0;
    };
    std::optional<Pending> m_pending;
};

// BD_TAPRV of the card tender line of sale `tran` whose amount is `amount`
// (the first approved tender line when none has that amount); empty when the
// sale has none. `lines` is a view of KRCSBODY of its own.
QString cardTenderApproval(TtbTable& lines, double tran, double amount);

} // namespace tavro::terminal
