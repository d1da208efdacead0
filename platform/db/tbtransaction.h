// An RAII transaction over every database file of a session: BEGIN IMMEDIATE at
// the outermost level, savepoints inside; rolled back by the destructor unless
// committed. Part of the table layer.
#pragma once

class TtbSession;

// TtbTransaction tx(session); ...writes...; tx.Commit();
// A nested transaction is a savepoint: rolling it back undoes only its own writes.
// Never hold one open across a dialog or while retrying a record lock. Rows held
// in memory by tables are not re-read on rollback; Refresh them if needed.
class TtbTransaction
{
public:
    explicit TtbTransaction(TtbSession& session);
    ~TtbTransaction();
    TtbTransaction(const TtbTransaction&) = delete;
    TtbTransaction& operator=(const TtbTransaction&) = delete;

    void Commit();
    void Rollback();
    bool Active() const { return m_active; }

private:
    TtbSession& m_session;
    int m_level = 0;
    bool m_active = true;
};
