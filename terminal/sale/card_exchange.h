// CardExchange: this terminal's side of the file exchange with the
// card-authorisation program: it writes a request, finds and reads the answer,
// withdraws a request nobody took, keeps the request log and the log of late
// answers, and holds what the run remembers (the merchant id filled from the
// company record, the request log switched off when its names are used up, and
// whether a request is out). The card dialog and the tips share one, so that
// only one request of this terminal is ever out. Terminal layer (the sale's
// core).
//
// One exchange:
//
//              writeRequest               answer complete: poll() -> Ready
//   idle -------------------> waiting ------------------------------------> idle
//    ^                           |  (the answer and the request are deleted)
//    |     abandon() on cancel   |
//    +---------------------------+  or time-out: a request the program has not
//                                   taken is deleted; one it took leaves the
//                                   outcome unknown until its answer turns up,
//                                   which the next request finds, logs and
//                                   reports (removeStaleAnswer).
#pragma once

#include "terminal/sale/card_request.h"

#include <QString>

#include <functional>
#include <optional>

namespace tavro::terminal {

struct TerminalSettings;

class CardExchange
{
public:
    // Becomes the terminal's exchange (cardExchange()) until it is destroyed.
    CardExchange();
    ~CardExchange();
    CardExchange(const CardExchange&) = delete;
    CardExchange& operator=(const CardExchange&) = delete;

    // --- what the run remembers
    // CCMID, or when the ini leaves it empty the company record's UPS_SHIP,
    // which `companyMerchantId` reads once; kept for the rest of the run.
    QString merchantId(const TerminalSettings& settings,
                       const std::function<QString()>& companyMerchantId);
    // CCMID as it stands (a tip does not fill it from the company record).
    QString currentMerchantId(const TerminalSettings& settings) const;
    // CCLog, unless the run has used up the log's names.
    bool logging(const TerminalSettings& settings) const;
    // True while a request of this terminal waits for its answer.
    bool busy() const { return m_busy; }

    // --- the steps of one exchange
    // An answer file that exists before a request is written: it is read (its
    // first line, complete or not), deleted, and kept in the late-answer log.
    // Returns the line read, none when there was no answer file.
    std::optional<QString> removeStaleAnswer(const TerminalSettings& settings);
    // Writes the request file: one line ended by CR LF, in the single-byte code
    // page, the directory made for this user only when it is missing. From now
    // on the exchange is busy. Throws EInOutError.
    void writeRequest(const TerminalSettings& settings, const QString& line);
    // Writes `logLine` into the next free request log CCPath + "cclog.001" to
    // "cclog.999"; when all exist, logging is off for the run and nothing is
    // written. Returns the log's name, empty when none was written. Throws
    // EInOutError.
    QString writeLog(const TerminalSettings& settings, const QString& logLine);

    enum class AnswerState {
        None,       // no answer file
        Incomplete, // an answer file the program is still writing (or holds open)
        Ready,      // a complete first line: read, and both files deleted
    };
    struct Answer
    {
        AnswerState state = AnswerState::None;
        QString line;
    };
    // One look for the answer. An answer is complete once its first line ends
    // with a line break; until then it is left alone for the next look.
    Answer poll(const TerminalSettings& settings);

    // What is known when the terminal stops waiting (cancel or time-out).
    struct Abandoned
    {
        // The request was still there, so the program never saw it: deleted.
        bool withdrawn = false;
        // A complete answer that turned up as the wait ended: deleted and logged.
        std::optional<QString> lateAnswer;
    };
    Abandoned abandon(const TerminalSettings& settings);

    // Keeps an answer nobody waited for in CCPath + "cclate.log" (for this
    // user only), with the time and the answer file's name. Throws EInOutError.
    void logLateAnswer(const TerminalSettings& settings, const QString& line);

private:
    bool m_busy = false;
    bool m_midFilled = false;
    QString m_mid;
    bool m_logUsedUp = false;
};

// The running terminal's exchange; asserts there is one.
CardExchange& cardExchange();
bool hasCardExchange();

} // namespace tavro::terminal
