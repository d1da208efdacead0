// The student steps of the end-of-day reset. Terminal layer (the sale's core).
#include "terminal/sale/student_export.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/windows1252.h"
#include "terminal/sale/own_views.h"
#include "terminal/sale/student_questions.h"
#include "terminal/sale/terminal_settings.h"

#include <QSaveFile>

namespace tavro::terminal {

using tavro::db::str;

namespace {

// Counts student meals and gathers fixed-width export records while a reset goes through its
// sales, then writes the records as a file in two stages. Posting a line raises the student's
// counters for the month, picks up the grade and adds its records; the report side shares the same
// answer and student views. The records pile up over the whole reset, while the service and
// product counts restart whenever their line is printed. The file is prepared under a temporary
// name and takes its final name only on commit, so prepareFile has to come before commitFile.
constexpr int recordWidth = 50;
const QString none = QStringLiteral("NONE");
const QString servedMeal = QStringLiteral("N"); // BD_ITEM_TYPE of a served meal item

// The file is read by systems that count its columns in bytes: one byte a
// character, a character outside the code page written as "?".
QByteArray singleBytes(const QString& text)
{
    // The whole text is tried first, and the slower loop runs only when some character has no
    // place in the code page. "Łuk" becomes "?uk"; a character stored as a surrogate pair becomes
    // two question marks, which keeps one byte per QChar.
    if (const std::optional<QByteArray> bytes = tavro::rtl::encodeWindows1252(text))
        return *bytes;
    QByteArray out;
    for (const QChar c : text) {
        const std::optional<QByteArray> one = tavro::rtl::encodeWindows1252(QStringView(&c, 1));
        out += one ? *one : QByteArray("?");
    }
    return out;
}

} // namespace

QString studentExportFileName(bool fame, const QDate& date, int resetNumber)
{
    return Format(fame ? QStringLiteral("ToFAME%4.4d%2.2d%2.2d.%3.3d")
                       : QStringLiteral("ToGemCor%4.4d%2.2d%2.2d.%3.3d"),
                  date.year(), date.month(), date.day(), resetNumber);
}

QString studentExportRecord(const QString& student, double invoice, const QString& type,
                            const QString& itemClass, const QDate& date, int number,
                            const QString& grade)
{
    // The field widths add up to 34, so a record with fitting values ends in 16 blanks after the
    // cut to 50. Month and day are padded with blanks here, March being " 3", while the file name
    // pads them with zeros.
    const QString record
        = Format(QStringLiteral("%5s%7.0f%1s%5s%4d%2d%2d%5d%3s"), student, invoice, type, itemClass,
                 date.year(), date.month(), date.day(), number, grade)
          + QString(46, QLatin1Char(' '));
    return record.left(recordWidth);
}

QString studentExportCountLine(int count)
{
    return Format(QStringLiteral("%5.5d"), count);
}

int servedUnits(double quantity)
{
    // A quantity of 2.5 gives 2 units, 3.5 gives 4 and 0.5 gives none; negative quantities also
    // give 0.
    const qint64 units = Round(quantity);
    return units > 0 ? static_cast<int>(units) : 0;
}

QString studentReportLine(const QString& student, const QString& name, bool newStudent,
                          bool requested)
{
    if (!newStudent)
        return Format(QStringLiteral("%-5s %-25s"), student, name);
    return Format(requested ? QStringLiteral("%-5s %-25sReq-Y") : QStringLiteral("%-5s %-25sReq-N"),
                  student, name);
}

// The date is fixed once from the given moment, so a reset that runs past midnight still uses one
// month slot and one file date.
StudentExport::StudentExport(const TerminalSettings& settings, const QDateTime& moment)
    : m_settings(settings)
    , m_date(moment.date())
    , m_students(openOwnView(QStringLiteral("KRSTMAIN"), QStringLiteral("CODE"),
                             QStringLiteral("FLAG = 'Y'")))
    , m_answers(openOwnView(QStringLiteral("KRSTCANS"), QStringLiteral("TRAN;LINE;ORD")))
{}

// Defined here because the header only forward-declares the table and file classes, and unique_ptr
// needs the complete types to delete them.
StudentExport::~StudentExport() = default;

void StudentExport::count(const QString& student, const char* family)
{
    if (!m_students->FindKey({student}))
        return;
    m_students->Edit();
    try {
        tavro::db::addNumAt(*m_students, family, m_date.month(), 1);
        m_students->Post();
    } catch (...) {
        // The pending edit is dropped before the error goes on, so the shared view is not left in
        // the middle of an edit.
        m_students->Cancel();
        throw;
    }
}

std::optional<QString> StudentExport::answer(const Line& line, int ord, QString* question)
{
    if (!m_answers->FindKey({line.tran, line.ref, ord}))
        return std::nullopt;
    if (question)
        *question = str(*m_answers, "QUESTION");
    return str(*m_answers, "ANSWER");
}

void StudentExport::countSale(const QString& student)
{
    m_grade.clear();
    count(student, "NUM_TRANS");
}

void StudentExport::postLine(const Sale& sale, const Line& line)
{
    // These count lines, not units: a meal line with a quantity of 3 adds 1 here but three export
    // records below.
    if (line.itemType == servedMeal)
        m_services += 1;
    else
        m_products += 1;
    count(line.student, "NUM_SERV");

    // Clearing the grade for each line keeps one line's grade out of the next line's records. It
    // is taken from question 1 only when the wording of that question mentions a student grade.
    m_grade.clear();
    QString question;
    if (const std::optional<QString> grade = answer(line, 1, &question);
        grade && question.toLower().contains(QLatin1String("student grade")))
        m_grade = *grade;
    if (!m_settings.FameGrade && !m_settings.GemCorExport)
        m_grade.clear();

    if (const std::optional<QString> requested = answer(line, 0, &question);
        requested && question.toLower().contains(QLatin1String("requested"))
        && *requested == QLatin1String("TRUE"))
        count(sale.student, "NUM_REQ");

    if (line.itemType != servedMeal || line.student == none)
        return;
    // The record number is the list's size plus one, so it runs on across lines and sales. With 4
    // records present, a quantity of 3 adds numbers 5, 6 and 7.
    for (int unit = servedUnits(line.quantity); unit > 0; --unit)
        m_records << studentExportRecord(line.student, sale.invoice, sale.type, line.itemClass,
                                         m_date, static_cast<int>(m_records.size()) + 1, m_grade);
}

std::optional<QString> StudentExport::reportLine(const Line& line)
{
    const std::optional<QString> requested = answer(line, 0);
    if (!requested || !m_students->FindKey({line.student}))
        return std::nullopt;
    const QString name = studentName(str(*m_students, "LASTNAME"), str(*m_students, "FIRSTNAME"));
    // The last printed student changes only for lines that do print, so a skipped line in between
    // does not bring the request mark back.
    const bool newStudent = line.student != m_lastPrinted;
    m_lastPrinted = line.student;
    return studentReportLine(line.student, name, newStudent, *requested == QLatin1String("TRUE"));
}

QString StudentExport::countLine()
{
    const QString text
        = Format(QStringLiteral("Service=%7.0f   Products=%7.0f"), m_services, m_products);
    m_services = 0;
    m_products = 0;
    return text;
}

QStringList StudentExport::fileLines() const
{
    QStringList lines = m_records;
    lines << studentExportCountLine(static_cast<int>(m_records.size()));
    return lines;
}

QString StudentExport::fileName(int resetNumber) const
{
    return studentExportFileName(m_settings.FameExport, m_date, resetNumber);
}

void StudentExport::prepareFile(int resetNumber)
{
    const QString name = fileName(resetNumber);
    QByteArray bytes;
    for (const QString& line : fileLines())
        bytes += singleBytes(line) + "\r\n";
    auto file = std::make_unique<QSaveFile>(name);
    // The file becomes a member only after it was opened and fully written. On failure the local
    // QSaveFile goes away uncommitted, and nothing appears under the final name.
    if (!file->open(QIODevice::WriteOnly) || file->write(bytes) != bytes.size())
        throw EInOutError(
            QStringLiteral("Cannot write to file \"%1\": %2").arg(name, file->errorString()));
    m_file = std::move(file);
}

void StudentExport::commitFile()
{
    if (!m_file)
        return;
    // Ownership moves out before the commit, so a second call finds nothing to do, even after a
    // failed one.
    const std::unique_ptr<QSaveFile> file = std::move(m_file);
    if (!file->commit())
        throw EInOutError(QStringLiteral("Cannot write to file \"%1\": %2")
                              .arg(file->fileName(), file->errorString()));
}

void StudentExport::discardFile()
{
    if (m_file)
        m_file->cancelWriting();
    m_file.reset();
}

} // namespace tavro::terminal
