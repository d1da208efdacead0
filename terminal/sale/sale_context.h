// SaleContext: the one record of who sells, where, and which sale is running:
// the accepted operator, the accepted station, the running sale's transaction
// number and customer, and the per-sale state the operations share. Every
// operation finds the rows it needs by these keys; none trusts the row a shared
// table view happens to stand on. Terminal layer (the sale's core).
#pragma once

#include "terminal/sale/sale_constants.h"

#include <QString>
#include <QStringList>

#include <array>

namespace tavro::terminal {

// The operator ValidOperator accepted: its KRCSOPER row's CODE, SLSP and SECURITY.
struct AcceptedOperator
{
    QString code;
    QString slsp;
    int level = 0;
};

// State of one sale that several operations share; StartSale resets it, and
// FinishSale resets what the next sale must not inherit.
struct SaleState
{
    std::array<double, nutritionValueCount> NutritionTotals{};
    int LineCount = 0;
    int UnitCount = 0;
    int ExtraCopies = 0;        // receipt copies a tender slot added ("#n")
    QString LastStudentCode;    // student of the last student line on the receipt
    bool FSMode = false;        // food-stamp mode of the recalculation
    bool RecalcToggle = false;  // the recalculation's alternating flag
    bool PriceOverride = false; // Alt+F3: OverridePrice prices the next item
    double OverridePrice = 0;
    bool TableAssigned = false; // a restaurant table waits for the next header
    QString TableCode;          // ... and this is its code (KRRETABL CODE)
    // Follow-on items still to be added, each record as the recipes queue it.
    QStringList FollowOnItems;
};

// The sale's states and the operations that move it between them:
//
//          StartSale             Tender (paid in full)
//   idle -----------> items -----------------------> closed --FinishSale--> idle
//    ^   (AddItem, a comment  | ^  AddItem, Tender (part),
//    |    or a customer start | |  ShowTotals, RecalcTotals ...
//    |    one when idle)      +-+
//    +------------ FinishSale (a saved order or a deleted sale) ------------+
//
// Invariants, asserted where they could break:
//  1. OperatorValid() exactly when an operator is accepted, and then its code is
//     not empty. OperatorLevel() is the level every security check reads: the
//     accepted operator's SECURITY, 0 while none is accepted; no check reads a
//     KRCSOPER row.
//  2. SaleStarted() only after StartSale posted and committed the sale's header:
//     Tran() names a KRCSHEAD row (locateSaleHeader finds it or reports the store
//     fault), and it stays the same until FinishSale.
//  3. While a sale runs the station does not change: StationCode() is the sale's
//     HD_STAT.
//  4. CustomerCode() is empty or the code of the sale's customer (HD_CODE); a
//     cash sale started without a customer leaves it as it was.
class SaleContext
{
public:
    // --- the accepted operator (invariant 1)
    bool OperatorValid() const { return m_operatorValid; }
    const AcceptedOperator& Operator() const { return m_operator; }
    // SECURITY of the accepted operator; 0 while none is accepted.
    int OperatorLevel() const;
    void acceptOperator(const AcceptedOperator& accepted);
    void clearOperator();

    // --- the station ValidStation accepted (invariant 3)
    const QString& StationCode() const { return m_station; }
    // NUM_COPIES of that station, 1 when it is not a number.
    int ReceiptCopies() const { return m_receiptCopies; }
    void acceptStation(const QString& code, int receiptCopies);

    // --- the running sale (invariants 2 and 4)
    bool SaleStarted() const { return m_saleStarted; }
    double Tran() const; // the running sale's HD_TRAN; asserts a sale runs
    const QString& CustomerCode() const { return m_customerCode; }
    int PriceLevel() const { return m_priceLevel; }
    // The sale's header is committed: from now on the sale runs.
    void startSale(double tran);
    void setCustomer(const QString& code, int priceLevel);
    void setPriceLevel(int priceLevel) { m_priceLevel = priceLevel; }
    // The sale has ended (paid, kept, deleted): no sale runs, no customer.
    void finishSale();

    // Per-sale state without an invariant of its own.
    SaleState Sale;

private:
    bool m_operatorValid = false;
    AcceptedOperator m_operator;
    QString m_station;
    int m_receiptCopies = 1;
    bool m_saleStarted = false;
    double m_tran = 0;
    QString m_customerCode;
    int m_priceLevel = 1;
};

} // namespace tavro::terminal
