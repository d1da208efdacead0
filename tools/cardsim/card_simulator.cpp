// CardSimulator: requests in, answers out. Tool layer (tools/cardsim).
#include "tools/cardsim/card_simulator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTextStream>

#include <cmath>

namespace tavro::cardsim {

namespace {

// The quoted fields of a comma-separated request.
QStringList quotedFields(const QString& line)
{
    QStringList fields;
    qsizetype at = 0;
    while (at < line.size()) {
        if (line.at(at) != QLatin1Char('"'))
            return {};
        const qsizetype close = line.indexOf(QLatin1Char('"'), at + 1);
        if (close < 0)
            return {};
        fields << line.mid(at + 1, close - at - 1);
        at = close + 1;
        if (at < line.size() && line.at(at) == QLatin1Char(','))
            ++at;
    }
    return fields;
}

QString masked(const QString& number)
{
    return QStringLiteral("*****") + number.right(4);
}

void report(const QString& text)
{
    QTextStream(stdout) << text << Qt::endl;
}

} // namespace

QString answerFor(const QString& request, bool fixedWidth, double limit, int approval)
{
    const QString code = QStringLiteral("%1").arg(approval, 6, 10, QLatin1Char('0'));
    bool ok = false;
    if (fixedWidth) {
        const QString card = request.mid(36, 20).trimmed();
        const QString type = request.mid(60, 2).trimmed();
        const double amount = request.mid(63, 9).trimmed().toDouble(&ok);
        const bool tip = type == QLatin1String("13");
        if (request.size() < 72 || !ok)
            return QStringLiteral("DECLINED BAD REQUEST");
        if (card.isEmpty())
            return QStringLiteral("DECLINED NO CARD");
        if (std::fabs(amount) >= limit)
            return tip ? QStringLiteral("DECLINED LIMIT") : QStringLiteral("DECLINED OVER LIMIT");
        return QStringLiteral("CAPTURED ") + code;
    }
    const QStringList fields = quotedFields(request);
    if (fields.size() != 6)
        return QStringLiteral("\"NBAD REQUEST\"");
    const double amount = fields.at(5).trimmed().toDouble(&ok);
    const bool tip = fields.at(0) == QLatin1String("CT");
    if (!ok)
        return QStringLiteral("\"NBAD REQUEST\"");
    if (!tip && fields.at(3).isEmpty())
        return QStringLiteral("\"NNO CARD\"");
    if (std::fabs(amount) >= limit)
        return tip ? QStringLiteral("\"NLIMIT\"") : QStringLiteral("\"NDECLINED\"");
    return tip ? QStringLiteral("\"Y\"") : QStringLiteral("\"Y") + code + QLatin1Char('"');
}

CardSimulator::CardSimulator(SimulatorOptions options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    m_timer.setInterval(m_options.pollMs);
    connect(&m_timer, &QTimer::timeout, this, &CardSimulator::scan);
}

void CardSimulator::start()
{
    m_timer.start();
    report(QStringLiteral("cardsim: watching %1; amounts of %2 or more are declined")
               .arg(m_options.directory)
               .arg(m_options.limit, 0, 'f', 2));
}

void CardSimulator::scan()
{
    const QDir dir(m_options.directory);
    const QStringList requests
        = dir.entryList({QStringLiteral("*.REQ"), QStringLiteral("*.INP")}, QDir::Files);
    for (const QString& name : requests)
        take(dir.filePath(name));
}

void CardSimulator::take(const QString& requestFile)
{
    QFile file(requestFile);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    const qsizetype end = bytes.indexOf("\r\n");
    if (end < 0)
        return; // the terminal is still writing it
    QFile::remove(requestFile);
    const QString line = QString::fromLatin1(bytes.left(end));
    const bool fixedWidth = requestFile.endsWith(QLatin1String(".INP"));
    const QString answerFile = requestFile.left(requestFile.size() - 4)
                               + (fixedWidth ? QStringLiteral(".OUT") : QStringLiteral(".ANS"));
    const QString reply = answerFor(line, fixedWidth, m_options.limit, ++m_approvals);
    const QString what = fixedWidth ? line.mid(60, 2).trimmed() : quotedFields(line).value(0);
    const QString card = fixedWidth ? line.mid(36, 20).trimmed() : quotedFields(line).value(3);
    report(QStringLiteral("cardsim: %1 %2 %3 -> %4")
               .arg(QFileInfo(requestFile).fileName(), what, masked(card), reply));
    if (m_pending.contains(answerFile))
        return;
    m_pending.insert(answerFile);
    QTimer::singleShot(m_options.delayMs, this,
                       [this, answerFile, reply] { answer(answerFile, reply); });
}

void CardSimulator::answer(const QString& answerFile, const QString& line)
{
    const QByteArray whole = line.toLatin1() + "\r\n";
    if (m_options.halfMs < 0 && !m_options.halfOnly) {
        // Written aside and renamed, so the terminal never sees half of it.
        const QString aside = answerFile + QStringLiteral(".tmp");
        QFile file(aside);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(whole);
            file.close();
            QFile::remove(answerFile);
            QFile::rename(aside, answerFile);
        }
        m_pending.remove(answerFile);
        return;
    }
    const QByteArray half = whole.left(whole.size() / 2);
    QFile file(answerFile);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(half);
        file.close();
    }
    if (m_options.halfOnly) {
        m_pending.remove(answerFile);
        return;
    }
    QTimer::singleShot(m_options.halfMs, this, [this, answerFile, rest = whole.mid(half.size())] {
        QFile file(answerFile);
        if (file.open(QIODevice::WriteOnly | QIODevice::Append))
            file.write(rest);
        m_pending.remove(answerFile);
    });
}

} // namespace tavro::cardsim
