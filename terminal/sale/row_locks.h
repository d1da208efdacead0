// RowLocks: the shared rows one operation changes (items, store stock, the
// company record), each found by key through a view of its own and put in edit
// mode under the record-lock retry loop before anything is written. The
// operation then changes them in memory and posts them all inside its one
// transaction, so no lock is waited for while a transaction is open and no
// other row a shared view happens to stand on is ever changed. Terminal layer
// (the sale's core).
#pragma once

#include <QList>
#include <QString>
#include <QVariantList>

#include <memory>

class TtbTable;

namespace tavro::terminal {

// How a row is waited for while another terminal holds it.
struct LockWait
{
    QString text;       // shown (caption "Record Locked") before a retry
    int quietTries = 0; // the first failures only wait 10 ms
    // When set, the quiet tries are one allowance for every row locked with
    // this wait: the failures of each are counted here.
    int* failures = nullptr;
};

class RowLocks
{
public:
    RowLocks() = default;
    // Cancels what was not posted; declare it before the operation's
    // transaction, so the locks outlive it.
    ~RowLocks();
    RowLocks(const RowLocks&) = delete;
    RowLocks& operator=(const RowLocks&) = delete;

    // The row of the table `like` names (same session, alias and table) whose
    // leading index fields `fields` hold `key`, in edit mode and locked by this
    // terminal; nullptr when there is no such row. A row asked for again is the
    // same view, still in edit mode with what was changed so far.
    TtbTable* lock(const TtbTable& like, const QString& fields, const QVariantList& key,
                   const LockWait& wait);

    // The first row of the table `like` names (the company record), locked as
    // above; nullptr when the table is empty.
    TtbTable* lockFirst(const TtbTable& like, const LockWait& wait);

    // Posts every locked row; inside the operation's transaction.
    void postAll();

private:
    std::unique_ptr<TtbTable> openLike(const TtbTable& like) const;
    TtbTable* hold(const QString& id, std::unique_ptr<TtbTable> view, const LockWait& wait);

    struct Held
    {
        QString id;
        std::unique_ptr<TtbTable> view;
    };
    QList<std::shared_ptr<Held>> m_held;
};

} // namespace tavro::terminal
