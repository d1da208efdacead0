// Record locks as POSIX byte-range locks (fcntl F_SETLK) on one file beside the
// database, one byte per row, counted inside the process. Part of the table layer.
#include "platform/db/record_locks.h"

#include "platform/db/db_errors.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <unordered_map>

#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavro::db {

namespace {

static_assert(sizeof(off_t) >= 8, "row offsets need a 64-bit off_t");

constexpr qint64 rowIdLimit = qint64(1) << 31;

// The process's id, asked once and again in a child after fork: every lock and
// unlock looks at it, and asking the system each time is a system call.
std::atomic<pid_t> g_pid{0};

pid_t currentPid()
{
    pid_t pid = g_pid.load(std::memory_order_relaxed);
    if (pid == 0) {
        static const bool watched = [] {
            ::pthread_atfork(nullptr, nullptr, [] { g_pid.store(0, std::memory_order_relaxed); });
            return true;
        }();
        Q_UNUSED(watched);
        pid = ::getpid();
        g_pid.store(pid, std::memory_order_relaxed);
    }
    return pid;
}

// Bare, upper-cased table name: "krcshead" and "KRCSHEAD.B" are one table.
QByteArray tableKey(const QString& table)
{
    QString name = table.trimmed().toUpper();
    if (name.endsWith(QLatin1StringView(".B")))
        name.chop(2);
    return name.toUtf8();
}

// FNV-1a over the name, folded to 31 bits so that hash << 31 | rowid stays
// below 2^62 and every table gets its own 2^31-byte stretch of the file.
quint32 tableHash(const QByteArray& key)
{
    quint32 hash = 2166136261u;
    for (const char c : key) {
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return (hash >> 31 ^ hash) & 0x7fffffffu;
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

class PosixRecordLockFile final : public RecordLockFile
{
public:
    explicit PosixRecordLockFile(QString lockPath)
        : m_path(std::move(lockPath))
    {
        openFile();
    }

    // Never runs while the process lives: instances stay in the registry, so the
    // descriptor (and with it every lock) is only dropped by exit.
    ~PosixRecordLockFile() override
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    bool tryLock(const QString& table, qint64 rowId) override
    {
        std::lock_guard guard(m_mutex);
        const off_t offset = byteOffset(table, rowId);
        forgetLocksOfParent();
        auto held = m_counts.find(offset);
        if (held != m_counts.end()) {
            ++held->second;
            return true;
        }
        if (!setLock(F_WRLCK, offset)) // our own fd never conflicts, so a no is another process
            return false;
        m_counts.emplace(offset, 1);
        return true;
    }

    void unlock(const QString& table, qint64 rowId) override
    {
        std::lock_guard guard(m_mutex);
        const off_t offset = byteOffset(table, rowId);
        forgetLocksOfParent();
        auto held = m_counts.find(offset);
        if (held == m_counts.end())
            return; // Cancel and Close release whether or not Edit got the lock
        if (--held->second > 0)
            return;
        m_counts.erase(held);
        setLock(F_UNLCK, offset);
    }

    // A lock file deleted or replaced while this process held nothing is opened
    // afresh, so that we lock the same file the other processes do.
    void reopenIfReplaced()
    {
        std::lock_guard guard(m_mutex);
        forgetLocksOfParent();
        if (!m_counts.empty())
            return;
        struct stat onDisk = {};
        struct stat open = {};
        if (::stat(QFile::encodeName(m_path).constData(), &onDisk) == 0 && ::fstat(m_fd, &open) == 0
            && onDisk.st_dev == open.st_dev && onDisk.st_ino == open.st_ino)
            return;
        // Closing drops all of this process's locks on the file; none are held.
        ::close(m_fd);
        m_fd = -1;
        openFile();
    }

private:
    void openFile()
    {
        const QByteArray path = QFile::encodeName(m_path);
        do {
            m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        } while (m_fd < 0 && errno == EINTR);
        if (m_fd < 0)
            throw EDatabaseError(QStringLiteral("Cannot open the record lock file %1: %2")
                                     .arg(m_path, systemError(errno)));
        m_owner = currentPid();
    }

    // Under m_mutex.
    off_t byteOffset(const QString& table, qint64 rowId)
    {
        // A table's stretch of the file, by the name as callers spell it: the
        // day-end reset locks a row of a few tables for every line it posts.
        auto known = m_tableHashes.constFind(table);
        if (known == m_tableHashes.constEnd()) {
            const QByteArray key = tableKey(table);
            if (key.isEmpty())
                throw EDatabaseError(QStringLiteral("Cannot lock a record: no table name"));
            known = m_tableHashes.insert(table, tableHash(key));
        }
        if (rowId < 0 || rowId >= rowIdLimit)
            throw EDatabaseError(
                QStringLiteral("Cannot lock record %1 of %2: record numbers must be below %3")
                    .arg(rowId)
                    .arg(table)
                    .arg(rowIdLimit));
        return off_t(qint64(*known) << 31 | rowId);
    }

    // fcntl locks are not inherited by fork: a child starts holding nothing.
    void forgetLocksOfParent()
    {
        const pid_t self = currentPid();
        if (self != m_owner) {
            m_counts.clear();
            m_owner = self;
        }
    }

    bool setLock(short type, off_t offset)
    {
        struct flock request = {};
        request.l_type = type;
        request.l_whence = SEEK_SET;
        request.l_start = offset;
        request.l_len = 1;
        int result;
        do {
            result = ::fcntl(m_fd, F_SETLK, &request);
        } while (result < 0 && errno == EINTR);
        if (result == 0)
            return true;
        if (type != F_UNLCK && (errno == EACCES || errno == EAGAIN))
            return false;
        throw EDatabaseError(
            QStringLiteral("Record lock on %1 failed: %2").arg(m_path, systemError(errno)));
    }

    const QString m_path;
    std::mutex m_mutex;
    int m_fd = -1;
    pid_t m_owner = 0;
    std::unordered_map<off_t, int> m_counts;
    QHash<QString, quint32> m_tableHashes;
};

QString canonicalDatabasePath(const QString& databasePath)
{
    const QFileInfo info(databasePath);
    if (info.exists())
        return info.canonicalFilePath();
    // Not created yet: resolve the directory at least, so that both spellings of
    // one existing directory still meet.
    const QString directory = info.absoluteDir().canonicalPath();
    if (!directory.isEmpty())
        return directory + u'/' + info.fileName();
    return QDir::cleanPath(info.absoluteFilePath());
}

} // namespace

std::shared_ptr<RecordLockFile> RecordLockFile::forDatabase(const QString& databasePath)
{
    if (databasePath.trimmed().isEmpty())
        throw EDatabaseError(QStringLiteral("Cannot lock records: no database path"));

    // Kept for the process's life: closing any descriptor of the lock file would
    // drop every lock this process holds on it, so there is exactly one, never closed.
    static std::mutex registryMutex;
    static QHash<QString, std::shared_ptr<PosixRecordLockFile>> registry;

    const QString key = canonicalDatabasePath(databasePath);
    std::lock_guard guard(registryMutex);
    auto found = registry.find(key);
    if (found != registry.end()) {
        found.value()->reopenIfReplaced();
        return found.value();
    }
    auto lockFile = std::make_shared<PosixRecordLockFile>(key + QStringLiteral("-locks"));
    registry.insert(key, lockFile);
    return lockFile;
}

} // namespace tavro::db
