// CardSimulator: a stand-in for the card-authorisation program, for the tests
// and the demo. It watches a directory for the terminals' request files (the
// comma-separated "*.REQ" and the fixed-width "*.INP"), takes each one (reads
// and deletes it) and writes its answer ("*.ANS", "*.OUT"): an approval, or a
// refusal when the amount reaches the limit. It can answer late, and write an
// answer in two halves or leave it half-written, as a slow or failing card
// program would. Tool layer (tools/cardsim).
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

namespace tavro::cardsim {

struct SimulatorOptions
{
    QString directory;
    double limit = 100.00; // amounts (and tips) from this up are refused
    int delayMs = 0;       // answer this long after taking the request
    int halfMs = -1;       // >= 0: write half the answer, the rest this much later
    bool halfOnly = false; // write half the answer and never the rest
    int pollMs = 50;
};

// The answer line to a request line; `approval` numbers the approvals.
QString answerFor(const QString& request, bool fixedWidth, double limit, int approval);

class CardSimulator : public QObject
{
    Q_OBJECT

public:
    explicit CardSimulator(SimulatorOptions options, QObject* parent = nullptr);
    void start();

private:
    void scan();
    void take(const QString& requestFile);
    void answer(const QString& answerFile, const QString& line);

    SimulatorOptions m_options;
    QTimer m_timer;
    int m_approvals = 0;
    QSet<QString> m_pending; // answers still to write
};

} // namespace tavro::cardsim
