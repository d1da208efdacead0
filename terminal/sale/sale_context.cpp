// The context of the running sale. Terminal layer (the sale's core).
#include "terminal/sale/sale_context.h"

namespace tavro::terminal {

int SaleContext::OperatorLevel() const
{
    Q_ASSERT(!m_operatorValid || !m_operator.code.isEmpty());
    return m_operatorValid ? m_operator.level : 0;
}

void SaleContext::acceptOperator(const AcceptedOperator& accepted)
{
    Q_ASSERT(!accepted.code.isEmpty());
    m_operator = accepted;
    m_operatorValid = !accepted.code.isEmpty();
}

void SaleContext::clearOperator()
{
    m_operatorValid = false;
    m_operator = {};
}

void SaleContext::acceptStation(const QString& code, int receiptCopies)
{
    // The station box is disabled while a sale runs; its station is the sale's.
    Q_ASSERT(!m_saleStarted || code == m_station);
    m_station = code;
    m_receiptCopies = receiptCopies;
}

double SaleContext::Tran() const
{
    Q_ASSERT(m_saleStarted);
    return m_tran;
}

void SaleContext::startSale(double tran)
{
    Q_ASSERT(!m_saleStarted);
    m_saleStarted = true;
    m_tran = tran;
}

void SaleContext::setCustomer(const QString& code, int priceLevel)
{
    m_customerCode = code;
    m_priceLevel = priceLevel;
}

void SaleContext::finishSale()
{
    m_saleStarted = false;
    m_tran = 0;
    m_customerCode.clear();
    m_priceLevel = 1;
    Sale.PriceOverride = false;
    Sale.OverridePrice = 0;
    Sale.LineCount = 0;
    Sale.UnitCount = 0;
    Sale.FollowOnItems.clear();
}

} // namespace tavro::terminal
