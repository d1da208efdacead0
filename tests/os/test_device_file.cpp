// Tests of the operating-system layer's device files: port names, plain files,
// FIFOs and a pseudo-terminal standing in for a serial pole display.
#include "platform/os/device_file.h"

#include "platform/rtl/exceptions.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

using tavro::os::devicePath;
using tavro::os::writeDevice;

namespace {

const QByteArray drawerKick("\x1bp\x00\x19\xfa", 5);

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Reads what is available on fd, waiting at most a few seconds for the first byte.
QByteArray drain(int fd, qsizetype expected)
{
    QByteArray got;
    char buf[256];
    while (got.size() < expected) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0) {
            break;
        }
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) {
            break;
        }
        got.append(buf, n);
    }
    return got;
}

class DeviceFileTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QTemporaryDir dir;
};

} // namespace

TEST(DevicePath, MapsDosDeviceNamesAndKeepsPaths)
{
    struct Case
    {
        const char* name;
        QString port;
        QString path;
    };
    const Case cases[] = {
        {"COM1", "COM1", "/dev/ttyS0"},
        {"lower case with colon", "com2:", "/dev/ttyS1"},
        {"two digits", "COM10", "/dev/ttyS9"},
        {"LPT1", "LPT1", "/dev/lp0"},
        {"PRN", "prn", "/dev/lp0"},
        {"device path", "/dev/ttyUSB0", "/dev/ttyUSB0"},
        {"blanks trimmed", "  /dev/usb/lp0 ", "/dev/usb/lp0"},
        {"relative file", "pole.txt", "pole.txt"},
        {"COM0 is not a DOS device", "COM0", "COM0"},
        {"COM with suffix is a file", "COM1.txt", "COM1.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(devicePath(c.port), c.path);
    }
}

TEST_F(DeviceFileTest, CreatesAPlainFileAndRewritesItWhole)
{
    const QString path = dir.filePath("drawer.out");
    writeDevice(path, drawerKick);
    EXPECT_EQ(readFile(path), drawerKick);

    // A shorter write leaves nothing of the earlier content, as a rewritten text file.
    writeDevice(path, "AB");
    EXPECT_EQ(readFile(path), "AB");
}

TEST_F(DeviceFileTest, WritesToAFifoWithoutReplacingIt)
{
    const QString path = dir.filePath("pole");
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::mkfifo(native.constData(), 0600), 0);
    const int reader = ::open(native.constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    const QByteArray text = QByteArray("\x0c\r\n", 3) + "WELCOME  \xe9t\xe9";
    writeDevice(path, text);
    EXPECT_EQ(drain(reader, text.size()), text);
    ::close(reader);

    struct stat st
    {
    };
    ASSERT_EQ(::stat(native.constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(DeviceFileTest, FifoWithoutReaderFailsAtOnceNamingThePort)
{
    const QString path = dir.filePath("pole");
    ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    try {
        writeDevice(path, "x");
        FAIL() << "no error for a FIFO nobody reads";
    } catch (const EInOutError& e) {
        EXPECT_TRUE(e.Message().contains(path)) << e.what();
    }
}

TEST(DeviceFile, WritesBytesUnchangedToATerminalDevice)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    termios raw{};
    ASSERT_EQ(::tcgetattr(master, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(master, TCSANOW, &raw), 0);
    const QString slave = QString::fromLocal8Bit(::ptsname(master));

    const QByteArray bytes = QByteArray("\x1b@\r\n", 4) + "TOTAL \x80 9.99";
    writeDevice(slave, bytes);
    EXPECT_EQ(drain(master, bytes.size()), bytes);

    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(slave).constData(), &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    ::close(master);
}

TEST(DeviceFile, WritingToTheNullDeviceKeepsIt)
{
    writeDevice("/dev/null", drawerKick);
    struct stat st
    {
    };
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST_F(DeviceFileTest, PortsThatCannotBeWrittenRaiseInOutErrors)
{
    const QString missingDevice
        = "/dev/tavro-no-such-port-" + QUuid::createUuid().toString(QUuid::Id128);
    struct Case
    {
        const char* name;
        QString port;
        QString inMessage;
    };
    const Case cases[] = {
        {"missing device is not created", missingDevice, missingDevice},
        {"folder", dir.path(), dir.path()},
        {"file in a missing folder", dir.filePath("no/such/dir/pole"), "pole"},
        {"empty name", "  ", "No port name"},
        {"DOS name shows both names", "COM99", "COM99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            writeDevice(c.port, drawerKick);
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().contains(c.inMessage)) << e.what();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(missingDevice));
    QFile::remove(missingDevice);
}
