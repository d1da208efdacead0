// The RAII transaction over a session. Part of the table layer.
#include "platform/db/tbtransaction.h"

#include "platform/db/db_errors.h"
#include "platform/db/tbsession.h"

TtbTransaction::TtbTransaction(TtbSession& session)
    : m_session(session)
{
    m_session.beginLevel();
    m_level = m_session.TransactionDepth();
}

TtbTransaction::~TtbTransaction()
{
    if (m_active && m_session.TransactionDepth() == m_level)
        m_session.rollbackLevel();
}

void TtbTransaction::Commit()
{
    if (!m_active)
        throw EDatabaseError(QStringLiteral("Commit: the transaction has already ended"));
    if (m_session.TransactionDepth() != m_level)
        throw EDatabaseError(QStringLiteral("Commit: a nested transaction is still open"));
    m_session.commitLevel();
    m_active = false;
}

void TtbTransaction::Rollback()
{
    if (!m_active)
        return;
    if (m_session.TransactionDepth() != m_level)
        throw EDatabaseError(QStringLiteral("Rollback: a nested transaction is still open"));
    m_session.rollbackLevel();
    m_active = false;
}
