// Device file writes of the operating-system layer, on plain POSIX handles so that
// a device is never truncated and a FIFO or serial line without a peer fails
// instead of hanging the terminal.
#include "platform/os/device_file.h"

#include "platform/rtl/exceptions.h"

#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace tavro::os {

namespace {

QString portLabel(const QString& portName, const QString& path)
{
    return path == portName.trimmed()
               ? QStringLiteral("port %1").arg(path)
               : QStringLiteral("port %1 (%2)").arg(portName.trimmed(), path);
}

QString errnoText(int err)
{
    if (err == ENXIO) {
        return QStringLiteral("no device or reader is attached");
    }
    return QString::fromLocal8Bit(std::strerror(err));
}

[[noreturn]] void fail(const QString& what, const QString& label, int err)
{
    throw EInOutError(QStringLiteral("%1 %2: %3").arg(what, label, errnoText(err)));
}

// Closes on every path; a failing close is reported by the caller.
class Fd
{
public:
    explicit Fd(int fd)
        : m_fd(fd)
    {}
    ~Fd()
    {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    int release() { return std::exchange(m_fd, -1); }

private:
    int m_fd;
};

int openRetrying(const QByteArray& path, int flags, mode_t mode = 0)
{
    int fd;
    do {
        fd = ::open(path.constData(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

} // namespace

QString devicePath(const QString& portName)
{
    static const QRegularExpression dosName(QStringLiteral("^(COM|LPT)([1-9][0-9]?):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QString name = portName.trimmed();
    if (name.compare(QLatin1String("PRN"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("PRN:"), Qt::CaseInsensitive) == 0) {
        return QStringLiteral("/dev/lp0");
    }
    const QRegularExpressionMatch m = dosName.match(name);
    if (!m.hasMatch()) {
        return name;
    }
    const int index = m.captured(2).toInt() - 1;
    const bool serial = m.captured(1).compare(QLatin1String("COM"), Qt::CaseInsensitive) == 0;
    return (serial ? QStringLiteral("/dev/ttyS%1") : QStringLiteral("/dev/lp%1")).arg(index);
}

void writeDevice(const QString& portName, const QByteArray& data)
{
    const QString path = devicePath(portName);
    if (path.isEmpty()) {
        throw EInOutError(QStringLiteral("No port name given for the device"));
    }
    const QString label = portLabel(portName, path);
    const QByteArray native = path.toLocal8Bit();

    // Open without creating or truncating, then look at what was opened: only a
    // plain file may be truncated, and only outside /dev may one be created.
    int fd = openRetrying(native, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && !path.startsWith(QLatin1String("/dev/"))) {
        fd = openRetrying(native, O_WRONLY | O_NOCTTY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            fd = openRetrying(native, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        }
    }
    if (fd < 0) {
        fail(QStringLiteral("Cannot open"), label, errno);
    }
    Fd file(fd);

    struct stat st
    {
    };
    if (::fstat(fd, &st) != 0) {
        fail(QStringLiteral("Cannot open"), label, errno);
    }
    if (S_ISREG(st.st_mode)) {
        if (::ftruncate(fd, 0) != 0) {
            fail(QStringLiteral("Cannot rewrite"), label, errno);
        }
    } else if (!S_ISCHR(st.st_mode) && !S_ISFIFO(st.st_mode)) {
        throw EInOutError(
            QStringLiteral("Cannot open %1: not a device, FIFO or plain file").arg(label));
    }
    // Writes block again, as the caller waits until the device has the bytes.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        fail(QStringLiteral("Cannot open"), label, errno);
    }

    const char* p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(QStringLiteral("Cannot write to"), label, errno);
        }
        p += n;
        left -= n;
    }
    if (::close(file.release()) != 0 && errno != EINTR) {
        fail(QStringLiteral("Cannot write to"), label, errno);
    }
}

} // namespace tavro::os
