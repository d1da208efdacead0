// Record locks between terminal processes: a no-wait byte-range lock per row on a
// lock file beside the database, held by the process (released on unlock, close
// and crash). Views inside one process share the process's locks, so two views of
// one table never lock each other out. Part of the table layer.
#pragma once

#include <QString>

#include <memory>

namespace tavro::db {

class RecordLockFile
{
public:
    // One shared instance per database file in this process; the lock file is
    // databasePath + "-locks".
    static std::shared_ptr<RecordLockFile> forDatabase(const QString& databasePath);
    virtual ~RecordLockFile() = default;

    // No wait: true when this process now holds the row (counted: a second
    // view locking the same row succeeds and needs its own unlock). `table` is
    // the bare or file name in any case ("KRCSHEAD", "krcshead.b"); a rowId
    // outside [0, 2^31) or an empty table name throws EDatabaseError. Unlocking a
    // row not held does nothing.
    virtual bool tryLock(const QString& table, qint64 rowId) = 0;
    virtual void unlock(const QString& table, qint64 rowId) = 0;
};

} // namespace tavro::db
