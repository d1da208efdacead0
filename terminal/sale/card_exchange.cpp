// CardExchange: the request, answer and log files of the card exchange.
// Terminal layer (the sale's core).
#include "terminal/sale/card_exchange.h"

#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/format.h"
#include "platform/rtl/windows1252.h"
#include "terminal/sale/terminal_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavro::terminal {

namespace {

CardExchange* current = nullptr;

constexpr QFileDevice::Permissions ownerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions ownerOnlyDirectory = ownerOnlyFile | QFileDevice::ExeOwner;
// An answer is one short line; a file far larger is not an answer being written.
constexpr qint64 answerLimit = 64 * 1024;

[[noreturn]] void fileError(const QString& what, const QString& fileName)
{
    throw EInOutError(QStringLiteral("%1 %2").arg(what, fileName));
}

// Makes the directory of `fileName` and any missing parent, each for this user
// only; an existing directory keeps its permissions.
void makeDirectoryOf(const QString& fileName)
{
    const QString directory = QFileInfo(fileName).absolutePath();
    if (QFileInfo(directory).isDir())
        return;
    QStringList missing;
    QString at = directory;
    while (!QFileInfo(at).exists()) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString& level : missing)
        if (!QDir().mkdir(level, ownerOnlyDirectory) && !QFileInfo(level).isDir())
            fileError(QStringLiteral("Unable to create the directory"), level);
}

// The file's bytes up to `answerLimit`; none when it cannot be opened now.
std::optional<QByteArray> readSome(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(answerLimit);
}

// The first line of `bytes` and whether a line break ended it.
QString firstLine(const QByteArray& bytes, bool* complete)
{
    qsizetype end = bytes.indexOf('\n');
    const qsizetype cr = bytes.indexOf('\r');
    if (cr >= 0 && (end < 0 || cr < end))
        end = cr;
    if (complete)
        *complete = end >= 0;
    return tavro::rtl::decodeWindows1252(end < 0 ? bytes : bytes.left(end));
}

void writeNewFile(const QString& fileName, const QByteArray& bytes, QIODevice::OpenMode mode)
{
    QFile file(fileName);
    if (!file.open(mode, ownerOnlyFile) || file.write(bytes) != bytes.size() || !file.flush())
        fileError(QStringLiteral("Unable to write"), fileName);
}

} // namespace

CardExchange::CardExchange()
{
    current = this;
}

CardExchange::~CardExchange()
{
    if (current == this)
        current = nullptr;
}

CardExchange& cardExchange()
{
    Q_ASSERT(current);
    return *current;
}

bool hasCardExchange()
{
    return current != nullptr;
}

QString CardExchange::merchantId(const TerminalSettings& settings,
                                 const std::function<QString()>& companyMerchantId)
{
    if (!m_midFilled && settings.CCMID.isEmpty()) {
        m_mid = companyMerchantId();
        m_midFilled = true;
    }
    return currentMerchantId(settings);
}

QString CardExchange::currentMerchantId(const TerminalSettings& settings) const
{
    return m_midFilled ? m_mid : settings.CCMID;
}

bool CardExchange::logging(const TerminalSettings& settings) const
{
    return settings.CCLog && !m_logUsedUp;
}

std::optional<QString> CardExchange::removeStaleAnswer(const TerminalSettings& settings)
{
    const QString answer = cardFileNames(settings).answer;
    if (!FileExists(answer))
        return std::nullopt;
    const QString line = firstLine(readSome(answer).value_or(QByteArray()), nullptr);
    if (!DeleteFile(answer) && FileExists(answer))
        fileError(QStringLiteral("Unable to delete"), answer);
    logLateAnswer(settings, line);
    return line;
}

void CardExchange::writeRequest(const TerminalSettings& settings, const QString& line)
{
    const QString request = cardFileNames(settings).request;
    makeDirectoryOf(request);
    writeNewFile(request, tavro::rtl::toWindows1252(line) + "\r\n",
                 QIODevice::WriteOnly | QIODevice::Truncate);
    m_busy = true;
}

QString CardExchange::writeLog(const TerminalSettings& settings, const QString& logLine)
{
    if (!logging(settings))
        return {};
    for (int n = 1; n <= 999; ++n) {
        const QString name
            = settings.CCPath + QStringLiteral("cclog.") + Format(QStringLiteral("%.3d"), n);
        if (FileExists(name))
            continue;
        makeDirectoryOf(name);
        writeNewFile(name, tavro::rtl::toWindows1252(logLine) + "\r\n",
                     QIODevice::WriteOnly | QIODevice::NewOnly);
        return name;
    }
    m_logUsedUp = true;
    return {};
}

CardExchange::Answer CardExchange::poll(const TerminalSettings& settings)
{
    const CardFileNames files = cardFileNames(settings);
    if (!FileExists(files.answer))
        return {};
    const std::optional<QByteArray> bytes = readSome(files.answer);
    bool complete = false;
    const QString line = bytes ? firstLine(*bytes, &complete) : QString();
    if (!complete)
        return {AnswerState::Incomplete, QString()};
    if (!DeleteFile(files.answer) && FileExists(files.answer))
        fileError(QStringLiteral("Unable to delete"), files.answer);
    // The program may leave its request behind; an answered one is done with.
    DeleteFile(files.request);
    m_busy = false;
    return {AnswerState::Ready, line};
}

CardExchange::Abandoned CardExchange::abandon(const TerminalSettings& settings)
{
    const CardFileNames files = cardFileNames(settings);
    Abandoned result;
    result.withdrawn = FileExists(files.request) && DeleteFile(files.request);
    m_busy = false;
    if (FileExists(files.answer)) {
        const std::optional<QByteArray> bytes = readSome(files.answer);
        bool complete = false;
        const QString line = bytes ? firstLine(*bytes, &complete) : QString();
        if (complete) {
            DeleteFile(files.answer);
            logLateAnswer(settings, line);
            result.lateAnswer = line;
        }
    }
    return result;
}

void CardExchange::logLateAnswer(const TerminalSettings& settings, const QString& line)
{
    const QString log = settings.CCPath + QStringLiteral("cclate.log");
    makeDirectoryOf(log);
    const QString entry = FormatDateTime(QStringLiteral("yyyy-mm-dd hh:nn:ss"), Now())
                          + QLatin1Char(' ') + cardFileNames(settings).answer + QStringLiteral(": ")
                          + maskCardNumbersIn(line);
    writeNewFile(log, tavro::rtl::toWindows1252(entry) + "\r\n",
                 QIODevice::WriteOnly | QIODevice::Append);
}

} // namespace tavro::terminal
