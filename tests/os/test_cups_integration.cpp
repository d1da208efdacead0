// Integration test of the operating-system layer's CUPS spooler: the test runs its
// own cupsd on a private socket with a raw AppSocket queue whose printer is a TCP
// listener on loopback, prints through CupsSpooler and compares the bytes.
#include "platform/os/cups_spooler.h"
#include "platform/os/printer_errors.h"
#include "platform/os/program_lookup.h"
#include "platform/rtl/windows1252.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pwd.h>
#include <grp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>

using tavro::os::CupsSpooler;
using tavro::os::EPrinterNotFound;

namespace {

constexpr int waitMs = 20000;
const QString receiptDoc = QStringLiteral("TavroPOS Receipt");

// A network receipt printer: accepts AppSocket connections on 127.0.0.1 and keeps
// each connection's bytes as one job.
class AppSocketPrinter
{
public:
    AppSocketPrinter()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0; // any free port, so parallel runs never collide
        socklen_t len = sizeof addr;
        if (m_fd < 0 || ::bind(m_fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0
            || ::listen(m_fd, 4) != 0
            || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
            return;
        }
        m_port = ntohs(addr.sin_port);
        m_thread = std::thread([this] { serve(); });
    }
    ~AppSocketPrinter()
    {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }

    int port() const { return m_port; }

    // The jobs received so far, once there are count of them or the wait ran out.
    QList<QByteArray> waitForJobs(int count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::milliseconds(waitMs),
                           [&] { return m_jobs.size() >= count; });
        return m_jobs;
    }

private:
    static bool readable(int fd)
    {
        pollfd p{fd, POLLIN, 0};
        return ::poll(&p, 1, 100) > 0;
    }

    void serve()
    {
        while (!m_stop) {
            if (!readable(m_fd)) {
                continue;
            }
            const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) {
                continue;
            }
            QByteArray job;
            char buf[4096];
            const QDeadlineTimer deadline(waitMs);
            while (!m_stop && !deadline.hasExpired()) {
                if (!readable(client)) {
                    continue;
                }
                const ssize_t n = ::read(client, buf, sizeof buf);
                if (n <= 0) {
                    break; // the backend has sent the whole job
                }
                job.append(buf, n);
            }
            ::close(client);
            std::lock_guard lock(m_mutex);
            m_jobs.append(job);
            m_changed.notify_all();
        }
    }

    int m_fd = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    QList<QByteArray> m_jobs;
};

// A private CUPS scheduler in a temporary folder, listening only on its own
// domain socket; stopped whatever happens to the test.
class PrivateCupsd
{
public:
    explicit PrivateCupsd(const QString& cupsd)
        : m_dir(shortTempRoot() + "/tavro-cupsd-XXXXXX")
    {
        if (!m_dir.isValid()) {
            m_error = "cannot make a temporary folder";
            return;
        }
        // The backends run as the unprivileged user and must reach the spool.
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0755);
        for (const char* sub : {"spool", "cache", "state", "tmp", "log"}) {
            QDir(m_dir.path()).mkpath(sub);
        }
        writeConfig();
        m_process.setProgram(cupsd);
        m_process.setArguments({"-f", "-c", path("cupsd.conf"), "-s", path("cups-files.conf")});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        m_process.start();
        if (!m_process.waitForStarted(waitMs)) {
            m_error = "cupsd did not start: " + m_process.errorString();
            return;
        }
        const QDeadlineTimer deadline(waitMs);
        while (!acceptsConnections()) {
            if (deadline.hasExpired() || m_process.state() != QProcess::Running) {
                m_error = "cupsd is not answering on " + socketPath() + "\n" + log();
                return;
            }
            QThread::msleep(50);
        }
        m_ready = true;
    }
    ~PrivateCupsd()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.terminate();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished(5000);
            }
        }
    }

    bool ready() const { return m_ready; }
    const QString& error() const { return m_error; }
    QString socketPath() const { return path("cups.sock"); }
    QString log() const
    {
        QFile f(path("log/error_log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll().right(4000))
                                           : "(no log)";
    }

private:
    static QString shortTempRoot()
    {
        // A domain socket path must stay under about 100 bytes.
        const QString tmp = QDir::tempPath();
        return tmp.size() <= 60 ? tmp : QStringLiteral("/tmp");
    }

    QString path(const QString& name) const { return m_dir.filePath(name); }

    void write(const QString& name, const QString& text)
    {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly)) {
            f.write(text.toUtf8());
        }
    }

    void writeConfig()
    {
        // Anyone reaching the private socket may administer this scheduler.
        write("cupsd.conf", QStringLiteral("LogLevel debug\n"
                                           "Listen %1\n"
                                           "Browsing No\n"
                                           "WebInterface No\n"
                                           "DefaultAuthType None\n"
                                           "<Policy default>\n"
                                           "  <Limit All>\n"
                                           "    Order allow,deny\n"
                                           "    Allow all\n"
                                           "  </Limit>\n"
                                           "</Policy>\n")
                                .arg(socketPath()));
        QString user = "lp", group = "lp";
        if (::geteuid() != 0) {
            // An unprivileged scheduler runs everything as the user starting it.
            if (const passwd* pw = ::getpwuid(::geteuid())) {
                user = QString::fromLocal8Bit(pw->pw_name);
            }
            if (const ::group* gr = ::getgrgid(::getegid())) {
                group = QString::fromLocal8Bit(gr->gr_name);
            }
        }
        const QString root = m_dir.path();
        write("cups-files.conf", QStringLiteral("ServerRoot %1\n"
                                                "RequestRoot %1/spool\n"
                                                "CacheDir %1/cache\n"
                                                "StateDir %1/state\n"
                                                "TempDir %1/tmp\n"
                                                "AccessLog %1/log/access_log\n"
                                                "ErrorLog %1/log/error_log\n"
                                                "PageLog %1/log/page_log\n"
                                                "Printcap %1/printcap\n"
                                                "User %2\n"
                                                "Group %3\n")
                                     .arg(root, user, group));
    }

    bool acceptsConnections() const
    {
        const QByteArray sock = QFile::encodeName(socketPath());
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        if (size_t(sock.size()) >= sizeof addr.sun_path) {
            return false;
        }
        std::memcpy(addr.sun_path, sock.constData(), size_t(sock.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool ok
            = fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        if (fd >= 0) {
            ::close(fd);
        }
        return ok;
    }

    QTemporaryDir m_dir;
    QProcess m_process;
    bool m_ready = false;
    QString m_error;
};

class CupsIntegrationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const QStringList sbin = {"/usr/sbin", "/usr/local/sbin", "/sbin"};
        const QString cupsd = tavro::os::findProgram("cupsd", sbin);
        for (const char* tool : {"lpadmin", "cupsdisable", "cupsreject", "lpstat"}) {
            m_tools[tool] = tavro::os::findProgram(tool, sbin + QStringList{"/usr/bin", "/bin"});
            if (m_tools[tool].isEmpty()) {
                GTEST_SKIP() << tool << " is not installed (scripts/install-deps installs it)";
            }
        }
        if (cupsd.isEmpty()) {
            GTEST_SKIP() << "cupsd is not installed (scripts/install-deps installs the cups "
                            "package)";
        }
        // The client must not take a default printer from the environment.
        qunsetenv("LPDEST");
        qunsetenv("PRINTER");
        ASSERT_GT(printer.port(), 0) << "cannot listen on 127.0.0.1";
        daemon = std::make_unique<PrivateCupsd>(cupsd);
        ASSERT_TRUE(daemon->ready()) << daemon->error().toStdString();
        lpadmin({"-p", "receipt", "-E", "-v",
                 QStringLiteral("socket://127.0.0.1:%1").arg(printer.port()), "-m", "raw"});
    }

    // Runs one of the CUPS tools against the private scheduler; its output.
    QString run(const char* tool, QStringList args)
    {
        QProcess p;
        args.prepend(daemon->socketPath());
        args.prepend("-h");
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(m_tools.value(tool), args);
        const bool finished = p.waitForFinished(waitMs);
        const QString output = QString::fromLocal8Bit(p.readAll());
        EXPECT_TRUE(finished) << tool << " did not finish";
        EXPECT_EQ(p.exitCode(), 0)
            << tool << " " << args.join(' ').toStdString() << ": " << output.toStdString() << "\n"
            << daemon->log().toStdString();
        return output;
    }
    void lpadmin(const QStringList& args) { run("lpadmin", args); }

    // The jobs of a queue that are not finished, as lpstat lists them.
    QString unfinishedJobs(const QString& queue) { return run("lpstat", {"-o", queue}).trimmed(); }

    // What printRaw raised, or "" when it returned.
    static QString printError(CupsSpooler& cups, const QString& queue, const QByteArray& data)
    {
        try {
            cups.printRaw(queue, receiptDoc, data);
        } catch (const EPrinterNotFound& e) {
            return "not found: " + e.Message();
        } catch (const tavro::os::EPrinterError& e) {
            return e.Message();
        }
        return {};
    }

    AppSocketPrinter printer;
    std::unique_ptr<PrivateCupsd> daemon;
    QMap<QString, QString> m_tools;
};

} // namespace

TEST_F(CupsIntegrationTest, RawJobReachesThePrinterByteForByte)
{
    // A receipt line in the printer's code page, every byte value, then the cut.
    QByteArray job
        = tavro::rtl::toWindows1252(QStringLiteral("Caf\u00E9 cr\u00E8me   \u20AC 2.50"));
    job += "\r\n";
    for (int b = 0; b < 256; ++b) {
        job.append(char(b));
    }
    job += QByteArray("\r\n\x1bp\x00\x19\xfa\x1bi", 9);

    CupsSpooler cups(daemon->socketPath());
    cups.printRaw("receipt", receiptDoc, job);

    const QList<QByteArray> jobs = printer.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1) << "nothing reached the printer\n" << daemon->log().toStdString();
    EXPECT_EQ(jobs[0].toHex().toStdString(), job.toHex().toStdString());
}

TEST_F(CupsIntegrationTest, NamesTheDefaultAndRefusesMissingDestinations)
{
    CupsSpooler cups(daemon->socketPath());
    EXPECT_TRUE(cups.destinationExists("receipt"));
    EXPECT_FALSE(cups.destinationExists("kitchen1"));
    EXPECT_THROW(cups.printRaw("kitchen1", receiptDoc, "x"), EPrinterNotFound);

    lpadmin({"-d", "receipt"});
    EXPECT_EQ(cups.defaultDestination(), "receipt");
    cups.printRaw("", receiptDoc, "to the default\r\n");
    const QList<QByteArray> jobs = printer.waitForJobs(1);
    ASSERT_EQ(jobs.size(), 1) << daemon->log().toStdString();
    EXPECT_EQ(jobs[0], "to the default\r\n");
}

TEST_F(CupsIntegrationTest, EmptyJobChecksTheDestinationAndSendsNothing)
{
    CupsSpooler cups(daemon->socketPath());
    EXPECT_THROW(cups.printRaw("kitchen1", receiptDoc, ""), EPrinterNotFound);
    cups.printRaw("receipt", receiptDoc, "");
    cups.printRaw("receipt", receiptDoc, "next");
    const QList<QByteArray> jobs = printer.waitForJobs(1);
    EXPECT_EQ(jobs, QList<QByteArray>{"next"}) << daemon->log().toStdString();
}

// A queue that would keep the job instead of printing it is refused before a job
// is made, with what CUPS says about it.
TEST_F(CupsIntegrationTest, StoppedOrRejectingQueuesAreRefusedBeforeAJobIsMade)
{
    const QString uri = QStringLiteral("socket://127.0.0.1:%1").arg(printer.port());
    lpadmin({"-p", "disabled", "-E", "-v", uri, "-m", "raw"});
    run("cupsdisable", {"-r", "paper jam", "disabled"});
    lpadmin({"-p", "rejecting", "-E", "-v", uri, "-m", "raw"});
    run("cupsreject", {"-r", "closed for stocktaking", "rejecting"});

    struct Case
    {
        const char* queue;
        QByteArray data;
        QString error;
    };
    const Case cases[] = {
        {"disabled", "receipt\r\n", "The print queue disabled is stopped: paper jam"},
        {"disabled", "", "The print queue disabled is stopped: paper jam"},
        {"rejecting", "receipt\r\n",
         "The print queue rejecting is not accepting jobs: closed for stocktaking"},
    };
    CupsSpooler cups(daemon->socketPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.queue);
        EXPECT_EQ(printError(cups, c.queue, c.data), c.error);
        EXPECT_EQ(unfinishedJobs(c.queue), "");
    }
    // The healthy queue beside them still prints.
    cups.printRaw("receipt", receiptDoc, "still here\r\n");
    EXPECT_EQ(printer.waitForJobs(1), QList<QByteArray>{"still here\r\n"});
}

// The scheduler takes a job for a printer it cannot connect to and retries for
// days; the register must hear of it within a moment, and the job must not print
// later, after the operator was told it did not.
TEST_F(CupsIntegrationTest, AJobThePrinterDoesNotTakeIsReportedAndCancelled)
{
    auto gone = std::make_unique<AppSocketPrinter>();
    const int port = gone->port();
    ASSERT_GT(port, 0);
    gone.reset(); // the listener is gone: connections are refused
    lpadmin({"-p", "kitchen", "-E", "-v", QStringLiteral("socket://127.0.0.1:%1").arg(port), "-m",
             "raw"});

    CupsSpooler cups(daemon->socketPath());
    QElapsedTimer timer;
    timer.start();
    const QString error = printError(cups, "kitchen", "ticket\r\n");
    const qint64 elapsed = timer.elapsed();
    EXPECT_TRUE(error.startsWith("The printer kitchen cannot be reached")) << error.toStdString();
    // A moment: the settle time and a little for the requests.
    EXPECT_GE(elapsed, CupsSpooler::defaultSettleMs);
    EXPECT_LT(elapsed, CupsSpooler::defaultSettleMs + 2000);
    EXPECT_EQ(unfinishedJobs("kitchen"), "") << daemon->log().toStdString();
}
