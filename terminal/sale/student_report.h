// The student questions report (function code PS): every student who still has
// open transaction or service questions, with how many of each, printed on the
// receipt printer through the sale screen's receipt. Terminal layer (the sale's
// core).
#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace tavro::terminal {

class SaleCore;

// One student of the report: the headers (HD_DINE_IN <> "Y") and item lines
// (BD_IPR <> "Y") of the student whose questions are open.
struct StudentOpenQuestions
{
    QString lastName;
    QString firstName;
    int transactions = 0;
    int services = 0;
};

// The report's lines: the heading with the moment, a block per student, five
// empty lines.
QStringList studentQuestionsReportLines(const QList<StudentOpenQuestions>& students,
                                        const QDateTime& moment);

// The students of KRSTMAIN (FLAG "Y", in the table's order) that have open
// questions. Counts every open header and line in one pass over each table.
QList<StudentOpenQuestions> studentsWithOpenQuestions();

// Builds the report in the receipt, prints it the station's number of copies and
// clears the receipt again. The function code refuses it while a sale runs.
void StudentQuestionsReport(SaleCore& core);

} // namespace tavro::terminal
