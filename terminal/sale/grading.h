// The grading checks of the student food-service options: whether a sale's
// questions have been answered (the end-of-day reset posts only sales that pass,
// and the reset and the Z-out hold while some do not), and the outside questions
// program that answers them. Terminal layer (the sale's core).
#pragma once

#include <QList>
#include <QString>

class TtbTable;

namespace tavro::terminal {

class SaleCore;
struct TerminalSettings;

// A student food-service export (Fame or GemCor) is on: everything of the
// student features is active only then.
bool studentExportOn(const TerminalSettings& settings);

// The fields of a sale the check reads: the header's HD_TYPE, HD_SLSP,
// HD_DINE_IN and each line's BD_TYPE and BD_IPR.
struct GradedLine
{
    QString type;
    QString answered; // BD_IPR
};
struct GradedSale
{
    QString type;
    QString student;
    QString answered; // HD_DINE_IN
    QList<GradedLine> lines;
};

// True unless the sale is a student invoice with open questions: the header's
// questions count when FameStudent or GemCorExport is on, the item lines' always.
bool saleGradingAnswered(const TerminalSettings& settings, const GradedSale& sale);

// The same for the current row of `head` and its lines in `lines` (a view that
// follows the header); the lines end on their first row.
bool saleGradingAnswered(const TerminalSettings& settings, TtbTable& head, TtbTable& lines);

// True when every stored sale header passes saleGradingAnswered. Reads the
// headers and lines through views of its own: the sales with open questions
// are found by their flags, not by walking every header.
bool gradingAnswered(SaleCore& core);

// Starts the questions program (questions.exe, looked for in the program's own
// folder, then PATH) with the accepted operator's salesperson code as its one
// argument, without a shell and without waiting. Throws EProgramError when it
// cannot be started.
void startQuestionsProgram(SaleCore& core);

} // namespace tavro::terminal
