// The pick of a stored sale in the Find Order dialog. Terminal layer.
#include "terminal/stored_sale_pick.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button.h"
#include "terminal/dialogs/krcsford_form.h"
#include "terminal/tillbrookdm.h"

namespace {

// The header view as every caller expects it back: unfiltered, by number.
class UnfilterOnExit
{
public:
    explicit UnfilterOnExit(TtbTable& head)
        : m_head(head)
    {}
    ~UnfilterOnExit()
    {
        try {
            m_head.setFilter(QString());
            m_head.setFiltered(false);
            m_head.setIndexFieldNames(QStringLiteral("HD_TRAN"));
        } catch (...) {
            // The next operation sets the order it needs.
        }
        if (krcsford)
            krcsford->bindSource(nullptr);
    }
    UnfilterOnExit(const UnfilterOnExit&) = delete;
    UnfilterOnExit& operator=(const UnfilterOnExit&) = delete;

private:
    TtbTable& m_head;
};

} // namespace

std::optional<PickedSale> pickStoredSale(const StoredSalePick& pick)
{
    if (!krcsford || !dm)
        return std::nullopt;
    TtbTable& head = *dm->tbkrcshead;
    UnfilterOnExit unfilter(head);
    krcsford->ShowHistory = false;
    krcsford->showHistoryCaption();
    krcsford->dxButton3->setVisible(pick.historyButton);
    krcsford->ChosenTran = 0;
    krcsford->bindSource(dm->dsKRCSHEAD);
    head.Refresh();
    krcsford->prepareSearch();
    head.setFilter(pick.filter);
    head.setFiltered(true);

    const bool chosen = krcsford->ShowModal() == mrOk;
    PickedSale picked;
    picked.tran = krcsford->ChosenTran;
    picked.history = krcsford->ShowHistory;
    head.setFilter(QString());
    head.setFiltered(false);
    head.setIndexFieldNames(QStringLiteral("HD_TRAN"));
    if (!chosen) {
        if (picked.history)
            backToCurrentSales();
        return std::nullopt;
    }
    picked.found = head.FindKey({picked.tran});
    return picked;
}

void backToCurrentSales()
{
    Tkrcsford::switchSaleTables(false);
    if (krcsford) {
        krcsford->ShowHistory = false;
        krcsford->showHistoryCaption();
    }
}
