// The grading checks and the questions program. Terminal layer (the sale's core).
#include "terminal/sale/grading.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/os/program_starter.h"
#include "terminal/sale/outside_programs.h"
#include "terminal/sale/own_views.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/terminal_settings.h"

#include <optional>

namespace tavro::terminal {

using tavro::db::num;
using tavro::db::str;

namespace {

// Decides whether a sale's student questions are answered: for plain values, for one sale's table
// rows, and across the stored sales. The first two share headerVerdict, which settles the sale
// from its header or hands the decision to the item lines. The stored-sales check states the same
// conditions as view filters, so a change to the rule has to be made in both places.
const QString yes = QStringLiteral("Y");
const QString none = QStringLiteral("NONE");
const QString invoice = QStringLiteral("I");
const QString itemLine = QStringLiteral("I");

// The header's part of the check; none when the lines decide.
std::optional<bool> headerVerdict(const TerminalSettings& settings, const QString& type,
                                  const QString& student, const QString& answered)
{
    if (!studentExportOn(settings))
        return true;
    if (type != invoice || student == none)
        return true;
    // With FameExport alone the header flag is not looked at and the lines decide. An invoice for
    // student 12 with answer N fails here under GemCorExport, but gets no verdict under FameExport
    // alone.
    if (answered != yes && (settings.FameStudent || settings.GemCorExport))
        return false;
    return std::nullopt;
}

} // namespace

bool studentExportOn(const TerminalSettings& settings)
{
    return settings.FameExport || settings.GemCorExport;
}

bool saleGradingAnswered(const TerminalSettings& settings, const GradedSale& sale)
{
    if (const std::optional<bool> verdict
        = headerVerdict(settings, sale.type, sale.student, sale.answered))
        return *verdict;
    for (const GradedLine& line : sale.lines) {
        if (line.type == itemLine && line.answered != yes)
            return false;
    }
    return true;
}

bool saleGradingAnswered(const TerminalSettings& settings, TtbTable& head, TtbTable& lines)
{
    if (const std::optional<bool> verdict = headerVerdict(
            settings, str(head, "HD_TYPE"), str(head, "HD_SLSP"), str(head, "HD_DINE_IN")))
        return *verdict;
    bool answered = true;
    // Stops at the first open item line; a sale without lines passes.
    for (lines.First(); !lines.Eof() && answered; lines.Next()) {
        if (str(lines, "BD_TYPE") == itemLine && str(lines, "BD_IPR") != yes)
            answered = false;
    }
    // The loop leaves the view on a later row or at its end, so it is rewound for the caller.
    lines.First();
    return answered;
}

bool gradingAnswered(SaleCore& core)
{
    const TerminalSettings& settings = core.settings();
    if (!studentExportOn(settings))
        return true;
    // A student invoice fails on its own flag ...
    if (settings.FameStudent || settings.GemCorExport) {
        // One matching header is enough to fail the whole check, before a line is read.
        const std::unique_ptr<TtbTable> open = openOwnView(
            QStringLiteral("KRCSHEAD"), QStringLiteral("HD_TRAN"),
            QStringLiteral("HD_TYPE = 'I' AND HD_SLSP <> 'NONE' AND HD_DINE_IN <> 'Y'"));
        if (!open->IsEmpty())
            return false;
    }
    // ... or on an item line whose questions are open.
    const std::unique_ptr<TtbTable> lines
        = openOwnView(QStringLiteral("KRCSBODY"), QStringLiteral("BD_TRAN"),
                      QStringLiteral("BD_TYPE = 'I' AND BD_IPR <> 'Y'"));
    const std::unique_ptr<TtbTable> heads
        = openOwnView(QStringLiteral("KRCSHEAD"), QStringLiteral("HD_TRAN"));
    // Lines in BD_TRAN order need one header lookup per sale: 7, 7, 9 makes two. The empty
    // optional equals no number, so the first line is judged whatever its transaction.
    std::optional<double> judged;
    for (lines->First(); !lines->Eof(); lines->Next()) {
        const double tran = num(*lines, "BD_TRAN");
        if (judged == tran)
            continue;
        judged = tran;
        // Open lines without a header, or under a header that is no student invoice, do not count.
        if (heads->FindKey({tran}) && str(*heads, "HD_TYPE") == invoice
            && str(*heads, "HD_SLSP") != none)
            return false;
    }
    return true;
}

void startQuestionsProgram(SaleCore& core)
{
    const ProgramCall questions = questionsProgram(core.context().Operator().slsp);
    tavro::os::startProgram(questions.program, questions.arguments);
}

} // namespace tavro::terminal
