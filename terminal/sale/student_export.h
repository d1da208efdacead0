// The student steps of the end-of-day reset: the monthly meal counters of the
// student file (KRSTMAIN NUM_TRANS, NUM_SERV, NUM_REQ), the student lines of the
// report and the meal export file (ToFAME... or ToGemCor...) that the student
// food-service systems import: one 50-character record per served unit and a
// closing count. Terminal layer (the sale's core).
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSaveFile;
class TtbTable;

namespace tavro::terminal {

struct TerminalSettings;

// Format("ToFAME%4.4d%2.2d%2.2d.%3.3d") of the date and the reset number, or
// "ToGemCor..." when the FAME export is off.
QString studentExportFileName(bool fame, const QDate& date, int resetNumber);

// One record: Format("%5s%7.0f%1s%5s%4d%2d%2d%5d%3s") followed by 46 blanks, cut
// to 50 characters (a value wider than its field pushes the rest along).
QString studentExportRecord(const QString& student, double invoice, const QString& type,
                            const QString& itemClass, const QDate& date, int number,
                            const QString& grade);

// The last line: the number of records in five digits, "00000" for none.
QString studentExportCountLine(int count);

// The served units of a quantity: rounded to a whole number (halves to the even
// neighbour), none below 1.
int servedUnits(double quantity);

// The report's student line of a line: Format("%-5s %-25sReq-Y") (or "Req-N")
// for a student other than the last one printed, Format("%-5s %-25s") for the
// same one again.
QString studentReportLine(const QString& student, const QString& name, bool newStudent,
                          bool requested);

// The working values and the tables of the student steps of one reset. The
// counters are edited through views of its own in the data module's session, so
// they commit or roll back with the reset.
class StudentExport
{
public:
    // The fields of the sale and line the steps read.
    struct Sale
    {
        QString student; // HD_SLSP
        double invoice = 0;
        QString type;
    };
    struct Line
    {
        double tran = 0; // BD_TRAN
        double ref = 0;  // BD_REF
        QString itemType;
        QString student; // BD_SLSP
        double quantity = 0;
        QString itemClass;
    };

    // The start of the export of a reset that began at `moment`: its date names
    // the file and its month is the counters' slot.
    StudentExport(const TerminalSettings& settings, const QDateTime& moment);
    ~StudentExport();
    StudentExport(const StudentExport&) = delete;
    StudentExport& operator=(const StudentExport&) = delete;

    // The header's student count: the grade is cleared and the student's
    // NUM_TRANS of the month counted.
    void countSale(const QString& student);
    // The steps of an item line of a posted sale: the service or product count,
    // NUM_SERV, the grade, NUM_REQ for a requested meal, the export records.
    void postLine(const Sale& sale, const Line& line);
    // The report's student line of the line, when its "requested" answer and its
    // student are on file.
    std::optional<QString> reportLine(const Line& line);
    // "Service=...   Products=..." of the sale; both counts start again at 0.
    QString countLine();

    // The file's lines: the records and the count.
    QStringList fileLines() const;
    QString fileName(int resetNumber) const;
    // Writes the file beside its final name, to be put in place by commitFile
    // once the reset's postings are committed; throws EInOutError.
    void prepareFile(int resetNumber);
    // Puts the prepared file in place, replacing one of that name; throws
    // EInOutError.
    void commitFile();
    // Drops a prepared file (the reset did not complete).
    void discardFile();

private:
    // The student's counter of the month in `family` ("NUM_TRANS") += 1; a
    // student not on file (or not flagged "Y") counts nothing.
    void count(const QString& student, const char* family);
    // The answer of the line's question `ord` when it is on file.
    std::optional<QString> answer(const Line& line, int ord, QString* question = nullptr);

    const TerminalSettings& m_settings;
    QDate m_date;
    QStringList m_records;
    double m_services = 0;
    double m_products = 0;
    QString m_lastPrinted;
    QString m_grade;
    std::unique_ptr<TtbTable> m_students;
    std::unique_ptr<TtbTable> m_answers;
    std::unique_ptr<QSaveFile> m_file;
};

} // namespace tavro::terminal
