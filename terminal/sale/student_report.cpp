// The student questions report. Terminal layer (the sale's core).
#include "terminal/sale/student_report.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "terminal/sale/own_views.h"
#include "terminal/sale/receipt_finish.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/tillbrookdm.h"

#include <QHash>
#include <QScopeGuard>

namespace tavro::terminal {

using tavro::db::str;

namespace {

// How many rows of `view` (with `filter` on) each value of `field` has. The
// filter is the view's only one and is cleared again afterwards.
QHash<QString, int> countBy(TtbTable& view, const QString& filter, const char* field)
{
    // The guard is set before the filter goes on, so the view is unfiltered again on the normal
    // return and also when a read in the loop throws. The view belongs to the caller, and a filter
    // left on would hide rows from its next user.
    const auto clear = qScopeGuard([&view] {
        view.setFilter(QString());
        view.setFiltered(false);
    });
    view.setFilter(filter);
    view.setFiltered(true);
    QHash<QString, int> counts;
    // First() is needed because the view may stand on any row from earlier use. The pass ends at
    // Eof and the old position is not restored. A value not yet in the hash starts at 0, so its
    // first row makes it 1.
    for (view.First(); !view.Eof(); view.Next())
        ++counts[str(view, field)];
    return counts;
}

} // namespace

// Four heading lines, four per student and five empty ones: two students give 17 lines, an empty
// list gives 9. The caller passes the moment in, so the text depends on the arguments alone.
QStringList studentQuestionsReportLines(const QList<StudentOpenQuestions>& students,
                                        const QDateTime& moment)
{
    QStringList lines{QStringLiteral("Student Questions"), QString(),
                      DateToStr(moment.date()) + QLatin1Char(' ') + TimeToStr(moment.time()),
                      QString()};
    for (const StudentOpenQuestions& student : students) {
        lines << student.lastName + QStringLiteral(", ") + student.firstName
              << QStringLiteral("Transaction Questions: ") + QString::number(student.transactions)
              << QStringLiteral("    Service Questions: ") + QString::number(student.services)
              << QString();
    }
    for (int i = 0; i < 5; ++i)
        lines << QString();
    return lines;
}

QList<StudentOpenQuestions> studentsWithOpenQuestions()
{
    // The data module's second views, as the report has always used them.
    const QHash<QString, int> transactions
        = countBy(*dm->tbKRCSHEADLOOK, QStringLiteral("HD_DINE_IN <> 'Y'"), "HD_SLSP");
    // Keyed by BD_SLSP as the headers are by HD_SLSP; both hashes are looked up below with the
    // student's CODE, so the three fields must hold the same text for a student to be counted.
    const QHash<QString, int> services = countBy(
        *dm->tbKRCSBODYLOOK, QStringLiteral("(BD_IPR <> 'Y') AND (BD_TYPE = 'I')"), "BD_SLSP");
    QList<StudentOpenQuestions> found;
    const std::unique_ptr<TtbTable> students
        = openOwnView(QStringLiteral("KRSTMAIN"), QString(), QStringLiteral("FLAG = 'Y'"));
    for (students->First(); !students->Eof(); students->Next()) {
        const QString code = str(*students, "CODE");
        // A code missing from a hash gives 0, so a student with no open headers but 3 open lines
        // is still listed, as 0 and 3. Open rows whose code matches no student read here are left
        // out of the report.
        const int openTransactions = transactions.value(code);
        const int openServices = services.value(code);
        if (openTransactions > 0 || openServices > 0)
            found << StudentOpenQuestions{str(*students, "LASTNAME"), str(*students, "FIRSTNAME"),
                                          openTransactions, openServices};
    }
    return found;
}

void StudentQuestionsReport(SaleCore& core)
{
    SaleScreen& screen = core.screen();
    // Cleared before the lines are added, because the printed text is read back from the receipt
    // and would otherwise include whatever stood there. The guard below clears it again even when
    // printing throws.
    screen.ClearReceipt();
    const auto clear = qScopeGuard([&screen] { screen.ClearReceipt(); });
    screen.AddReceiptLines(studentQuestionsReportLines(studentsWithOpenQuestions(), Now()));
    // Taken once, after all lines are in, so each copy prints the same text. A copy count of 0 or
    // less prints nothing.
    const QStringList lines = screen.ReceiptLines();
    const int copies
        = receiptCopyCount(core.context().ReceiptCopies(), core.context().Sale.ExtraCopies);
    for (int copy = 0; copy < copies; ++copy)
        screen.PrintLines(lines, core.settings().PrinterName);
}

} // namespace tavro::terminal
