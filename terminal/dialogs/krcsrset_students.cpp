// TwKRCSRSET's student food-service steps: the grading checks that hold sales
// back, the line's student code, the meal counters, the student lines of the
// report and the meal export file, each a step of the reset driver. Terminal
// layer (dialogs).
#include "terminal/dialogs/krcsrset_form.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/clock.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/check_box.h"
#include "platform/vcl/label.h"
#include "terminal/sale/grading.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/student_export.h"
#include "terminal/sale_services.h"
#include "terminal/tillbrookdm.h"

using tavro::db::num;
using tavro::db::str;
using tavro::rtl::FilledBeyondBlanks;
using tavro::terminal::StudentExport;

namespace {

StudentExport::Line currentLine()
{
    const TtbTable& line = *dm->tbkrcsbody;
    return {num(line, "BD_TRAN"), num(line, "BD_REF"),  str(line, "BD_ITEM_TYPE"),
            str(line, "BD_SLSP"), num(line, "BD_QUAN"), str(line, "BD_CLASS")};
}

} // namespace

bool TwKRCSRSET::SaleGradingAnswered()
{
    return tavro::terminal::saleGradingAnswered(tavro::terminal::saleCore().settings(),
                                                *dm->tbkrcshead, *dm->tbkrcsbody);
}

bool TwKRCSRSET::GradingAnswered()
{
    return tavro::terminal::gradingAnswered(tavro::terminal::saleCore());
}

void TwKRCSRSET::FillLineStudent()
{
    TtbTable& line = *dm->tbkrcsbody;
    if (!FilledBeyondBlanks(str(line, "BD_SLSP"), 5)) {
        line.Edit();
        try {
            tavro::db::setStr(line, "BD_SLSP", str(*dm->tbkrcshead, "HD_SLSP"));
            line.Post();
        } catch (...) {
            line.Cancel();
            throw;
        }
    }
    if (FilledBeyondBlanks(str(line, "BD_SLSP"), 5))
        lStatus->setCaption(QStringLiteral("Updating Student File - ")
                            + str(*dm->tbkrcsstat, "CODE"));
}

void TwKRCSRSET::StartStudentExport()
{
    DiscardStudentExport();
    Students.reset();
    const tavro::terminal::TerminalSettings& settings = tavro::terminal::saleCore().settings();
    if (tavro::terminal::studentExportOn(settings))
        Students = std::make_shared<StudentExport>(settings, Now());
}

void TwKRCSRSET::CountSaleStudent()
{
    if (Students)
        Students->countSale(str(*dm->tbkrcshead, "HD_SLSP"));
}

// The line's student code is filled from its sale's first, so that a line sold
// without one counts and exports under the sale's student, not under a blank.
void TwKRCSRSET::PostLineStudent()
{
    if (!Students)
        return;
    FillLineStudent();
    const TtbTable& head = *dm->tbkrcshead;
    Students->postLine({str(head, "HD_SLSP"), num(head, "HD_INVNUM"), str(head, "HD_TYPE")},
                       currentLine());
}

void TwKRCSRSET::ReportLineStudent()
{
    if (!Students || !cbDetail->Checked())
        return;
    if (const std::optional<QString> line = Students->reportLine(currentLine()))
        AddReport(*line);
}

void TwKRCSRSET::ReportStudentCounts()
{
    if (Students)
        AddReport(Students->countLine());
}

void TwKRCSRSET::PrepareStudentExport()
{
    if (Students)
        Students->prepareFile(LastResetNumber);
}

void TwKRCSRSET::WriteStudentExport()
{
    if (!Students)
        return;
    try {
        Students->commitFile();
    } catch (const Exception& error) {
        MessageOk(QStringLiteral("The reset is complete, but the student export could not be "
                                 "saved: ")
                      + error.Message(),
                  QStringLiteral("TavroPOS Error"));
    }
}

void TwKRCSRSET::DiscardStudentExport()
{
    if (Students)
        Students->discardFile();
}
