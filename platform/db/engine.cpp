// The engine-neutral parts of the engine seam: transaction levels with the row
// locks kept until the outermost one ends, and typed parameter binding. Part of
// the table layer.
#include "platform/db/engine_p.h"

#include <QDate>
#include <QTime>

namespace tavro::db::engine {

void Connection::releaseRow(const QString& table, qint64 rowId)
{
    if (depth > 0)
        m_keptRows.emplace_back(table, rowId);
    else
        unlockRow(table, rowId);
}

void Connection::beginLevel(int level)
{
    beginTransaction(level);
    depth = level;
}

void Connection::commitLevel(int level)
{
    commitTransaction(level);
    depth = level - 1;
    if (depth == 0)
        releaseKeptRows();
}

void Connection::rollbackLevel(int level)
{
    depth = level - 1;
    try {
        rollbackTransaction(level);
    } catch (...) {
        if (depth == 0)
            releaseKeptRows();
        throw;
    }
    if (depth == 0)
        releaseKeptRows();
}

void Connection::releaseKeptRows() noexcept
{
    auto rows = std::exchange(m_keptRows, {});
    for (const auto& [table, rowId] : rows) {
        try {
            unlockRow(table, rowId);
        } catch (...) {
            // A lock that cannot be released goes with the process.
        }
    }
}

void Statement::bind(int index, const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        bindNull(index);
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bindDouble(index, value.toDouble());
        break;
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
    case QMetaType::Bool:
        bindInt(index, value.toLongLong());
        break;
    case QMetaType::QDate:
        bindText(index,
                 value.toDate().isValid() ? value.toDate().toString(Qt::ISODate) : QString(""));
        break;
    case QMetaType::QTime:
        bindText(index, value.toTime().isValid()
                            ? value.toTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                            : QString(""));
        break;
    default:
        bindText(index, value.toString());
        break;
    }
}

} // namespace tavro::db::engine
