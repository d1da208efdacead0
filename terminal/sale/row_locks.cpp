// The shared rows of one operation, locked before its writes. Terminal layer
// (the sale's core).
#include "terminal/sale/row_locks.h"

#include "platform/db/tbtable.h"
#include "terminal/sale/lock_retry.h"

#include <QStringList>

#include <algorithm>

namespace tavro::terminal {

namespace {

// Each row asked for gets a private view in edit mode, which stays in m_held until the RowLocks
// object is destroyed. lock and lockFirst reuse a held view with the same id; otherwise they open
// one, find the row and let hold wait for the edit. The caller changes the rows, then calls
// postAll; the destructor cancels what is still being edited.
QString rowId(const TtbTable& like, const QString& fields, const QVariantList& key)
{
    QStringList parts{like.DatabaseName(), like.TableName().toUpper(), fields.toUpper()};
    for (const QVariant& value : key)
        parts << value.toString();
    return parts.join(QChar(0x1f));
}

} // namespace

RowLocks::~RowLocks()
{
    for (const auto& held : m_held) {
        try {
            if (held->view->State() == dsEdit)
                held->view->Cancel();
        } catch (...) {
            // Closing the view below releases the lock in any case.
        }
    }
}

std::unique_ptr<TtbTable> RowLocks::openLike(const TtbTable& like) const
{
    auto view = std::make_unique<TtbTable>();
    view->setSession(&like.Session());
    view->setDatabaseName(like.DatabaseName());
    view->setTableName(like.TableName());
    view->Open();
    return view;
}

TtbTable* RowLocks::hold(const QString& id, std::unique_ptr<TtbTable> view, const LockWait& wait)
{
    // With quietTries 5 and 3 failures already counted, 2 quiet tries remain; after 7 failures the
    // result is held at 0.
    const int quiet
        = wait.failures ? std::max(0, wait.quietTries - *wait.failures) : wait.quietTries;
    const int failed = editWithRetry(*view, wait.text, quiet);
    if (wait.failures)
        *wait.failures += failed;
    // The row is listed only once its edit has succeeded. The returned pointer stays valid as the
    // list grows, because each entry lives on the heap.
    auto held = std::make_shared<Held>(Held{id, std::move(view)});
    m_held.append(held);
    return held->view.get();
}

TtbTable* RowLocks::lock(const TtbTable& like, const QString& fields, const QVariantList& key,
                         const LockWait& wait)
{
    const QString id = rowId(like, fields, key);
    for (const auto& held : m_held) {
        if (held->id == id)
            return held->view.get();
    }
    std::unique_ptr<TtbTable> view = openLike(like);
    view->setIndexFieldNames(fields);
    // A missing row is not remembered, so a later request searches again.
    if (!view->FindKey(key))
        return nullptr;
    return hold(id, std::move(view), wait);
}

TtbTable* RowLocks::lockFirst(const TtbTable& like, const LockWait& wait)
{
    const QString id = rowId(like, QStringLiteral("(first)"), {});
    for (const auto& held : m_held) {
        if (held->id == id)
            return held->view.get();
    }
    std::unique_ptr<TtbTable> view = openLike(like);
    view->First();
    if (view->IsEmpty())
        return nullptr;
    return hold(id, std::move(view), wait);
}

void RowLocks::postAll()
{
    for (const auto& held : m_held) {
        // Rows already posted are skipped, so a second call does not post them twice.
        if (held->view->State() == dsEdit)
            held->view->Post();
    }
}

} // namespace tavro::terminal
