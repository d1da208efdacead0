// Tests of the terminal layer's sale devices: receipt jobs through a recording
// spooler, the cash drawer through a recording starter, a FIFO and plain files,
// the pole display's bytes and the comma lists of byte codes.
#include "terminal/sale_devices.h"

#include "platform/os/printer_errors.h"
#include "platform/os/program_starter.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/recording_spooler.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

using tavro::test::RecordingSpooler;

namespace {

// The size is passed explicitly because a literal converted without it ends at its first NUL, and
// some of the expected code sequences contain one.
QByteArray bytes(const char* text, qsizetype size)
{
    return QByteArray(text, size);
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened gives a visible marker instead of an empty result, which would
    // pass wherever no bytes are expected.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString& path, const QByteArray& data)
{
    // Opening for writing empties the file first. It is closed when the function returns, so the
    // data is on disk before a device opens the same path.
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Records the programs the devices start; in place while it lives.
class RecordingStarter : public tavro::os::ProgramStarter
{
public:
    // Installs itself and remembers the starter it replaces. The destructor puts that one back, so
    // no test leaves a pointer to a destroyed object behind.
    RecordingStarter()
        : m_previous(tavro::os::setProgramStarter(this))
    {}
    ~RecordingStarter() override { tavro::os::setProgramStarter(m_previous); }
    // A copy would restore the previous starter when destroyed, while the original is still meant
    // to be in place.
    RecordingStarter(const RecordingStarter&) = delete;
    RecordingStarter& operator=(const RecordingStarter&) = delete;

    void startDetached(const QString& program, const QStringList& arguments) override
    {
        // The program and its arguments form one flat list, so a whole call is compared at once.
        detached.append(QStringList{program} + arguments);
    }
    void openWithDesktop(const QString& target) override { others.append(target); }
    int runAndWait(const QString& program, const QStringList&, const QString&) override
    {
        others.append(program);
        return 0;
    }

    // Detached starts are kept apart from the other two ways of starting something, so a test can
    // show that the drawer uses only the detached one.
    QList<QStringList> detached;
    QStringList others;

private:
    tavro::os::ProgramStarter* m_previous;
};

class SaleDevicesTest : public ::testing::Test
{
protected:
    // A fatal failure in SetUp keeps the test body from running without a usable directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    RecordingSpooler spooler;
    RecordingStarter starter;
    tavro::terminal::TerminalSettings settings;
    // Declared after the settings it is built from. The tests change those settings afterwards and
    // the devices act on the new values, so no new object is needed for each configuration.
    SaleDevices devices{settings};
};

} // namespace

// ---- comma lists of codes ----

TEST(SaleDevicesCommaText, SplitsAsThePlatformStringList)
{
    struct Case
    {
        const char* name;
        QString text;
        QStringList items;
    };
    // Commas and blanks separate differently. A comma always marks a further item, so "1,,2" gives
    // three and "1," gives two, the empty ones included. A run of blanks separates but creates no
    // empty item, so "   " gives none.
    const Case cases[] = {
        {"commas", "27,105", {"27", "105"}},
        {"blanks separate too", "27 105\t0", {"27", "105", "0"}},
        {"blanks around commas", "  27 , 105  ", {"27", "105"}},
        {"quoted item keeps commas and blanks", "\"1, 2\",3", {"1, 2", "3"}},
        {"doubled quote inside quotes", "\"a\"\"b\"", {"a\"b"}},
        {"unterminated quote runs to the end", "\"12 3", {"12 3"}},
        {"two commas give an empty item", "1,,2", {"1", "", "2"}},
        {"trailing comma gives an empty item", "1,", {"1", ""}},
        {"empty text", "", {}},
        {"only blanks", "   ", {}},
        {"text ends at NUL", QString("1,2") + QChar(u'\0') + "3", {"1", "2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitCommaText(c.text), c.items);
    }
}

TEST(SaleDevicesControlCodes, GivesTheLowByteOfEachNumber)
{
    struct Case
    {
        const char* name;
        QString list;
        QByteArray expected;
    };
    // A number is reduced to its low byte: 256 is 0x100 and gives 00, 321 is 0x141 and gives 41,
    // -1 gives FF. Decimal, $ and 0x may be mixed in one list: +27 and $1B are the same byte and
    // 0x69 is the letter i.
    const Case cases[] = {
        {"cutter", "27,105", "\x1bi"},
        {"drawer kick with NUL", "27,112,0,25,250", bytes("\x1bp\x00\x19\xfa", 5)},
        {"codes above 127 stay bytes", "128,164,255", "\x80\xa4\xff"},
        {"low byte of larger and negative numbers", "256,321,-1", bytes("\x00\x41\xff", 3)},
        {"sign and hex prefix", "+27,$1B,0x69", "\x1b\x1bi"},
        {"quoted number with leading spaces", "\"  65\"", "A"},
        {"empty list", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SaleDevices::ControlCodes(c.list), c.expected);
    }
}

TEST(SaleDevicesControlCodes, ItemThatIsNotAnIntegerRaisesConversionError)
{
    struct Case
    {
        const char* name;
        QString list;
        QString message;
    };
    // One bad item fails the whole list even after good ones, and the message quotes that item as
    // split. Blanks are accepted before a number but not after it. 4294967296 is 2 to the power 32
    // and is refused, not reduced to its low byte 0.
    const Case cases[] = {
        {"word", "27,x", "'x' is not a valid integer value"},
        {"empty item", "27,,105", "'' is not a valid integer value"},
        {"trailing comma", "27,", "'' is not a valid integer value"},
        {"decimal fraction", "1.5", "'1.5' is not a valid integer value"},
        {"trailing blank inside quotes", "\"27 \"", "'27 ' is not a valid integer value"},
        {"beyond 32 bits", "4294967296", "'4294967296' is not a valid integer value"},
        {"prefix without digits", "$", "'$' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            SaleDevices::ControlCodes(c.list);
            // Reached only when nothing was thrown. The try block is used because the message has
            // to be compared as well as the type.
            ADD_FAILURE() << "no error";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
}

// ---- receipt printer ----

TEST_F(SaleDevicesTest, PrintLinesSendsOneRawJobEndingWithTheCutCodes)
{
    settings.CutCMD = "27,105";
    // Setting CutCMD changes nothing until the codes are loaded, so this call has to stand between
    // the setting and the printing.
    devices.loadCutCodes();
    devices.PrintLines({"Tavro Store", "Caf\u00e9  \u20ac3.50", ""}, "receipt");

    ASSERT_EQ(spooler.jobs().size(), 1);
    const auto& job = spooler.jobs().first();
    EXPECT_EQ(job.destination, "receipt");
    EXPECT_EQ(job.documentName, "TavroPOS Receipt");
    // Each line ends in CR LF, the empty one too, and the cut codes follow without a line end. The
    // text is sent in Windows-1252, with E9 for the accented e and 80 for the euro sign. The
    // literal is split because the 3 after \x80 would otherwise be read as another hex digit.
    EXPECT_EQ(job.data, QByteArray("Tavro Store\r\nCaf\xe9  \x80"
                                   "3.50\r\n\r\n\x1bi"));
}

TEST_F(SaleDevicesTest, CutCodesAreLoadedUnlessNone)
{
    settings.CutCMD = "NONE";
    // A code left from before shows that NONE clears the list and does not merely skip the
    // loading.
    devices.CutCodes = {"1"};
    devices.loadCutCodes();
    EXPECT_TRUE(devices.CutCodes.isEmpty());
    settings.CutCMD = "27, 105";
    devices.loadCutCodes();
    EXPECT_EQ(devices.CutCodes, QStringList({"27", "105"}));
}

TEST_F(SaleDevicesTest, EmptyLinesMakeAJobOfOnlyTheCutCodesOrAnEmptyOne)
{
    struct Case
    {
        const char* name;
        QString cutCmd;
        QByteArray data;
    };
    // An empty receipt still makes one job, so the paper can be cut without printing; with NONE
    // that job has no bytes at all.
    const Case cases[] = {
        {"with cutter", "27,105", "\x1bi"},
        {"cutter NONE", "NONE", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Jobs of the previous case are dropped, since each case must produce exactly one.
        spooler.clear();
        settings.CutCMD = c.cutCmd;
        devices.loadCutCodes();
        devices.PrintLines({}, "receipt");
        ASSERT_EQ(spooler.jobs().size(), 1);
        EXPECT_EQ(spooler.jobs().first().data, c.data);
    }
}

TEST_F(SaleDevicesTest, PrintFailuresRaiseTypedErrorsAndSendNothing)
{
    spooler.markMissing("kitchen");
    struct Case
    {
        const char* name;
        QString printer;
        QStringList cutCodes;
        bool spoolerFails;
        QString message;
    };
    // The cases fix the order of the checks: the printer is looked up first, then the cut codes
    // are converted, and only then is the job sent. With both an unknown printer and a bad code,
    // the printer's error is the one reported.
    const Case cases[] = {
        {"unknown printer", "kitchen", {}, false, "Printer not found"},
        {"unknown printer before a bad cut code", "kitchen", {"x"}, false, "Printer not found"},
        {"bad cut code", "receipt", {"27", "x"}, false, "'x' is not a valid integer value"},
        {"job refused mid-way", "receipt", {}, true, "Cannot send the job to receipt: gone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        devices.CutCodes = c.cutCodes;
        if (c.spoolerFails) {
            spooler.failJobsWith("Cannot send the job to receipt: gone");
        } else {
            // The spooler is shared by the cases, so a failure set for one must be switched off
            // for the others.
            spooler.stopFailing();
        }
        try {
            devices.PrintLines({"line"}, c.printer);
            ADD_FAILURE() << "no error";
        } catch (const tavro::os::EPrinterNotFound& e) {
            // This more specific type is caught ahead of the general one because it also carries
            // the name of the printer that was not found.
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.destination(), c.printer);
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.message);
            // A job the spooler refuses is a printer error, while a bad cut code is a conversion
            // error and must not look like one.
            EXPECT_EQ(dynamic_cast<const tavro::os::EPrinterError*>(&e) != nullptr, c.spoolerFails);
        }
        // A code that cannot be converted is found before anything is sent, so no receipt goes out
        // without its cut.
        EXPECT_TRUE(spooler.jobs().isEmpty());
    }
}

// ---- cash drawer ----

TEST_F(SaleDevicesTest, DrawerNoneAndEmptyPortDoNothing)
{
    for (const QString port : {"NONE", ""}) {
        SCOPED_TRACE(port.toStdString());
        settings.CashDrawerPort = port;
        settings.CashDrawerCMD = "27,112,0,25,250";
        devices.OpenCashDrawer();
        devices.NoSale();
        // With no drawer the command is not even split, so the code list stays empty although
        // CashDrawerCMD is set.
        EXPECT_TRUE(devices.DrawerCodes.isEmpty());
        EXPECT_TRUE(starter.detached.isEmpty());
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SaleDevicesTest, DrawerFileRunsTheCommandAtEveryOpening)
{
    settings.CashDrawerPort = "FILE";
    // With FILE the setting is a command line and not a list of byte codes. The quotes keep the
    // blank inside the program's name; the remaining words are its arguments.
    settings.CashDrawerCMD = "\"My Tools\\kick.exe\" 1 2";
    devices.OpenCashDrawer();
    devices.NoSale();

    const QStringList call{"My Tools\\kick.exe", "1", "2"};
    // OpenCashDrawer and NoSale each start the program once, giving two identical calls.
    EXPECT_EQ(starter.detached, QList<QStringList>({call, call}));
    EXPECT_TRUE(starter.others.isEmpty());
    EXPECT_TRUE(devices.DrawerCodes.isEmpty());
}

TEST_F(SaleDevicesTest, DrawerDeviceGetsTheCodesWhichAreLoadedOnce)
{
    const QString fifo = path("drawer");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The reading end is opened first because opening a FIFO for writing waits for, or fails
    // without, a reader. O_NONBLOCK lets this open return although no writer exists yet.
    const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);

    settings.CashDrawerPort = fifo;
    settings.CashDrawerCMD = "27,112,0,25,250";
    devices.OpenCashDrawer();
    // The new command must have no effect: the codes were loaded at the first opening and NoSale
    // sends them again.
    settings.CashDrawerCMD = "1,2";
    devices.NoSale();

    QByteArray got;
    char buf[64];
    pollfd p{reader, POLLIN, 0};
    // Two openings of five codes make 10 bytes, which may arrive in more than one read. The time
    // limit of five seconds for each wait keeps the test from hanging when fewer are sent.
    while (got.size() < 10 && ::poll(&p, 1, 5000) > 0) {
        const ssize_t n = ::read(reader, buf, sizeof buf);
        // Zero means that the writing end is closed and nothing is left to read.
        if (n <= 0) {
            break;
        }
        got.append(buf, n);
    }
    ::close(reader);

    const QByteArray kick = bytes("\x1bp\x00\x19\xfa", 5);
    EXPECT_EQ(got, kick + kick);
    EXPECT_EQ(devices.DrawerCodes, QStringList({"27", "112", "0", "25", "250"}));
}

TEST_F(SaleDevicesTest, DrawerPlainFileIsRewrittenAtEveryOpening)
{
    const QString file = path("drawer.out");
    writeFile(file, "old contents");
    settings.CashDrawerPort = file;
    settings.CashDrawerCMD = "7, 200";
    devices.OpenCashDrawer();
    devices.OpenCashDrawer();
    // 7 and 200 give the bytes 07 and C8. Two openings leave just one pair, so each one starts the
    // file afresh and neither the old contents nor the first pair remains.
    EXPECT_EQ(readFile(file), "\x07\xc8");
}

TEST_F(SaleDevicesTest, DrawerFailuresRaiseAndWriteNothing)
{
    const QString file = path("drawer.out");
    writeFile(file, "untouched");
    struct Case
    {
        const char* name;
        QString port, cmd;
        QString message;
    };
    const Case cases[] = {
        {"bad code", file, "27,kick", "'kick' is not a valid integer value"},
        {"missing device", "/dev/tavro-no-such-drawer", "7",
         "Cannot open port /dev/tavro-no-such-drawer"},
        {"FILE without a command", "FILE", "", "No program given to start"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Codes already loaded are used again, so without this the list 27,kick of the first case
        // would fail the second one before its missing device was tried.
        devices.DrawerCodes.clear();
        settings.CashDrawerPort = c.port;
        settings.CashDrawerCMD = c.cmd;
        try {
            devices.OpenCashDrawer();
            ADD_FAILURE() << "no error";
        } catch (const Exception& e) {
            // Only the beginning is compared, which leaves room for further detail after the fixed
            // text.
            EXPECT_TRUE(e.Message().startsWith(c.message)) << e.what();
        }
    }
    // The bad code is found before the port is opened; opening it first would already have emptied
    // the file.
    EXPECT_EQ(readFile(file), "untouched");
    // A missing device must raise an error and not be created as an ordinary file that swallows
    // the codes.
    EXPECT_FALSE(QFile::exists("/dev/tavro-no-such-drawer"));
    EXPECT_TRUE(starter.detached.isEmpty());
}

// ---- pole display ----

struct PoleCase
{
    const char* name;
    QString init, line1, line2;
    QByteArray expected;
};

void PrintTo(const PoleCase& c, std::ostream* os)
{
    *os << c.name;
}

class SaleDevicesPoleTest : public SaleDevicesTest, public ::testing::WithParamInterface<PoleCase>
{
};

TEST_P(SaleDevicesPoleTest, WritesInitCodesAndTheTrimmedFortyCharacters)
{
    const PoleCase& c = GetParam();
    const QString file = path("pole.out");
    // The old text is longer than several of the expected results, so any part of it left behind
    // would show.
    writeFile(file, "previous text of the display");
    settings.PoleDisplayPort = file;
    settings.PoleDisplayInit = c.init;
    devices.PoleDisplay(c.line1, c.line2);
    EXPECT_EQ(readFile(file), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SaleDevicesPoleTest,
    ::testing::Values(
        PoleCase{"init_codes_then_two_lines", "27,64", "Coffee", "2.50",
                 "\x1b@\r\nCoffee              2.50"},
        PoleCase{"no_init_codes_no_line_end", "", "Welcome", "", "Welcome"},
        // "   Hi" keeps its 15 padding blanks; only the ends of the whole are trimmed.
        PoleCase{"leading_blanks_of_line1_trimmed", "", "   Hi", "there ",
                 "Hi" + QByteArray(15, ' ') + "there"},
        PoleCase{"long_line1_cut_to_20", "", "Extra large espresso!", "1.00",
                 "Extra large espresso1.00"},
        PoleCase{"long_line2_cut_to_20", "", "Total", "Tendered 20.00 Change 3.50",
                 "Total               Tendered 20.00 Chang"},
        PoleCase{"high_codes_and_windows_1252_text", "128,255", "Caf\u00e9", "\u20ac1",
                 "\x80\xff\r\nCaf\xe9                \x80"
                 "1"},
        PoleCase{"blank_lines_give_only_init", "12", "", "", "\x0c\r\n"}),
    [](const ::testing::TestParamInfo<PoleCase>& info) { return std::string(info.param.name); });

TEST_F(SaleDevicesTest, ExitPoleDisplaySendsTheExitCodesOrAnEmptyWrite)
{
    const QString file = path("pole.out");
    settings.PoleDisplayPort = file;
    struct Case
    {
        const char* name;
        QString exitCodes;
        QByteArray expected;
    };
    // With exit codes the display gets them followed by CR LF. Without them the port is still
    // opened for writing, which leaves a plain file empty and removes the "Welcome".
    const Case cases[] = {
        {"exit codes", "27,64,12", "\x1b@\x0c\r\n"},
        {"no exit codes", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is written again for each case, so an empty result can only come from this
        // case's exit call.
        writeFile(file, "Welcome");
        settings.PoleDisplayExit = c.exitCodes;
        devices.ExitPoleDisplay();
        EXPECT_EQ(readFile(file), c.expected);
    }
}

TEST_F(SaleDevicesTest, PoleNoneAndEmptyPortWriteNothing)
{
    for (const QString port : {"NONE", ""}) {
        SCOPED_TRACE(port.toStdString());
        settings.PoleDisplayPort = port;
        settings.PoleDisplayInit = "27,64";
        settings.PoleDisplayExit = "12";
        // The init and exit codes are both set, so only the port setting can be what keeps the
        // display silent.
        devices.PoleDisplay("Welcome", "");
        devices.ExitPoleDisplay();
    }
    EXPECT_TRUE(QDir(dir.path()).isEmpty());
}

TEST_F(SaleDevicesTest, PoleFailuresRaiseAndLeaveTheDisplayAlone)
{
    const QString file = path("pole.out");
    writeFile(file, "Welcome");
    settings.PoleDisplayPort = file;
    // One list holds a word and the other ends in a comma, which makes an empty last item. Neither
    // converts to a number.
    settings.PoleDisplayInit = "27,at";
    settings.PoleDisplayExit = "12,";
    EXPECT_THROW(devices.PoleDisplay("Coffee", "2.50"), EConvertError);
    EXPECT_THROW(devices.ExitPoleDisplay(), EConvertError);
    // Both calls fail while converting, before the port is opened, so the display keeps its text.
    EXPECT_EQ(readFile(file), "Welcome");

    settings.PoleDisplayPort = "/dev/tavro-no-such-pole";
    // The codes are emptied so that conversion succeeds and the error can only come from opening
    // the port. ExitPoleDisplay has nothing to send then, yet it still opens the port and fails.
    settings.PoleDisplayInit.clear();
    settings.PoleDisplayExit.clear();
    EXPECT_THROW(devices.PoleDisplay("Coffee", "2.50"), EInOutError);
    EXPECT_THROW(devices.ExitPoleDisplay(), EInOutError);
}
