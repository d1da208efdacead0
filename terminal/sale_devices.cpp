// The sale screen's devices in the terminal layer: every byte sent is built in
// full before the printer or port is touched, so a bad code list never leaves a
// half-written job or a partial drawer kick behind.
#include "terminal/sale_devices.h"

#include "platform/os/device_file.h"
#include "platform/os/printer_errors.h"
#include "platform/os/program_starter.h"
#include "platform/os/spooler.h"
#include "platform/rtl/windows1252.h"
#include "platform/rtl/exceptions.h"

#include <limits>

namespace {

const QByteArray crLf("\r\n");

bool isBlank(QChar c)
{
    return c.unicode() <= u' ';
}

[[noreturn]] void notAnInteger(const QString& item)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(item));
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9') {
        return u - u'0';
    }
    if (u >= u'a' && u <= u'f') {
        return u - u'a' + 10;
    }
    if (u >= u'A' && u <= u'F') {
        return u - u'A' + 10;
    }
    return -1;
}

// The class library's integer conversion: leading spaces, a sign, decimal or a
// hex prefix ($, 0x, x), nothing after the digits, and a 32-bit range.
int strToInt(const QString& item)
{
    qsizetype i = 0;
    const qsizetype n = item.size();
    while (i < n && item[i] == u' ') {
        ++i;
    }
    bool negative = false;
    if (i < n && (item[i] == u'-' || item[i] == u'+')) {
        negative = item[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && item[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && item[i] == u'0' && (item[i + 1] == u'x' || item[i + 1] == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && (item[i] == u'x' || item[i] == u'X')) {
        base = 16;
        ++i;
    }
    // Hex may fill all 32 bits (it wraps to a negative value); decimal may not.
    const qint64 limit = base == 16 ? qint64(std::numeric_limits<quint32>::max())
                                    : qint64(std::numeric_limits<int>::max()) + (negative ? 1 : 0);
    if (i == n) {
        notAnInteger(item);
    }
    qint64 value = 0;
    for (; i < n; ++i) {
        const int d = hexDigit(item[i]);
        if (d < 0 || d >= base) {
            notAnInteger(item);
        }
        value = value * base + d;
        if (value > limit) {
            notAnInteger(item);
        }
    }
    if (base == 16) {
        value = qint64(qint32(quint32(value)));
    }
    return int(negative ? -value : value);
}

QByteArray codeBytes(const QStringList& items)
{
    QByteArray bytes;
    bytes.reserve(items.size());
    for (const QString& item : items) {
        bytes.append(char(strToInt(item) & 0xFF));
    }
    return bytes;
}

// The class library's Trim on single-byte text: control characters and blanks.
QByteArray trimmedBytes(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') {
        ++begin;
    }
    while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') {
        --end;
    }
    return text.mid(begin, end - begin);
}

// A display line in device bytes, cut or padded to exactly the display width.
QByteArray poleLine(const QString& line)
{
    QByteArray bytes = tavro::rtl::toWindows1252(line).left(tavro::terminal::poleWidth);
    return bytes.leftJustified(tavro::terminal::poleWidth, ' ');
}

// The platform opens an empty port name as its standard output, which a
// terminal without a console discards.
bool writesNowhere(const QString& port)
{
    return port.trimmed().isEmpty();
}

} // namespace

QStringList splitCommaText(const QString& text)
{
    QStringList items;
    // The platform's strings end at a NUL character.
    const QString value = text.left(text.indexOf(QChar(u'\0')));
    const qsizetype n = value.size();
    qsizetype p = 0;
    while (p < n && isBlank(value[p])) {
        ++p;
    }
    while (p < n) {
        QString item;
        if (value[p] == u'"') {
            // Up to the closing quote, or to the end when there is none.
            for (++p; p < n; ++p) {
                if (value[p] == u'"') {
                    if (p + 1 < n && value[p + 1] == u'"') {
                        item.append(u'"');
                        ++p;
                    } else {
                        ++p;
                        break;
                    }
                } else {
                    item.append(value[p]);
                }
            }
        } else {
            const qsizetype start = p;
            while (p < n && !isBlank(value[p]) && value[p] != u',') {
                ++p;
            }
            item = value.mid(start, p - start);
        }
        items.append(item);
        while (p < n && isBlank(value[p])) {
            ++p;
        }
        if (p < n && value[p] == u',') {
            if (p + 1 == n) {
                items.append(QString());
            }
            do {
                ++p;
            } while (p < n && isBlank(value[p]));
        }
    }
    return items;
}

SaleDevices::SaleDevices(const tavro::terminal::TerminalSettings& settings)
    : m_settings(settings)
{}

QByteArray SaleDevices::ControlCodes(const QString& List)
{
    return codeBytes(splitCommaText(List));
}

void SaleDevices::loadCutCodes()
{
    const QString& cut = m_settings.CutCMD;
    CutCodes = cut == QLatin1String("NONE") ? QStringList() : splitCommaText(cut);
}

void SaleDevices::PrintLines(const QStringList& Lines, const QString& PrinterName) const
{
    QByteArray job;
    try {
        QByteArray cut = codeBytes(CutCodes);
        qsizetype size = cut.size();
        for (const QString& line : Lines) {
            size += line.size() + crLf.size();
        }
        job.reserve(size);
        for (const QString& line : Lines) {
            job += tavro::rtl::toWindows1252(line);
            job += crLf;
        }
        job += cut;
    } catch (const EConvertError&) {
        // A missing printer is reported before a bad cut code, as it is met first.
        if (!tavro::os::spooler().destinationExists(PrinterName)) {
            throw tavro::os::EPrinterNotFound(PrinterName);
        }
        throw;
    }
    // An empty job still reaches the spooler, which checks the printer exists.
    tavro::os::spooler().printRaw(PrinterName, QStringLiteral("TavroPOS Receipt"), job);
}

void SaleDevices::OpenCashDrawer()
{
    const QString& CashDrawerPort = m_settings.CashDrawerPort;
    const QString& CashDrawerCMD = m_settings.CashDrawerCMD;
    if (CashDrawerPort == QLatin1String("NONE")) {
        return;
    }
    const bool isFile = CashDrawerPort == QLatin1String("FILE");
    if (!writesNowhere(CashDrawerPort) && !isFile && DrawerCodes.isEmpty()) {
        DrawerCodes = splitCommaText(CashDrawerCMD);
    }
    if (isFile) {
        tavro::os::WinExec(CashDrawerCMD);
        return;
    }
    if (writesNowhere(CashDrawerPort)) {
        return;
    }
    // The port layer writes an existing device or FIFO in place, never creating
    // or truncating it; only a plain file is rewritten.
    tavro::os::writeDevice(CashDrawerPort, codeBytes(DrawerCodes));
}

void SaleDevices::NoSale()
{
    OpenCashDrawer();
}

void SaleDevices::PoleDisplay(const QString& Line1, const QString& Line2) const
{
    const QString& PoleDisplayPort = m_settings.PoleDisplayPort;
    const QString& PoleDisplayInit = m_settings.PoleDisplayInit;
    if (PoleDisplayPort == QLatin1String("NONE")) {
        return;
    }
    QByteArray data;
    if (!PoleDisplayInit.isEmpty()) {
        data = ControlCodes(PoleDisplayInit) + crLf;
    }
    data += trimmedBytes(poleLine(Line1) + poleLine(Line2));
    if (writesNowhere(PoleDisplayPort)) {
        return;
    }
    tavro::os::writeDevice(PoleDisplayPort, data);
}

void SaleDevices::ExitPoleDisplay() const
{
    const QString& PoleDisplayPort = m_settings.PoleDisplayPort;
    const QString& PoleDisplayExit = m_settings.PoleDisplayExit;
    if (PoleDisplayPort == QLatin1String("NONE")) {
        return;
    }
    QByteArray data;
    if (!PoleDisplayExit.isEmpty()) {
        data = ControlCodes(PoleDisplayExit) + crLf;
    }
    if (writesNowhere(PoleDisplayPort)) {
        return;
    }
    tavro::os::writeDevice(PoleDisplayPort, data);
}
