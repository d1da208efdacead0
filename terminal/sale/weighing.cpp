// Weighed items: the scale reader exchange and the tare. Terminal layer (the
// sale's core).
#include "terminal/sale/weighing.h"

#include "platform/os/file_tests.h"
#include "platform/os/program_error.h"
#include "platform/os/program_starter.h"
#include "platform/os/sleeper.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_steps.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/shared_services.h"

namespace tavro::terminal {

namespace {

const QString scaleCaption = QStringLiteral("Scale Error");

// The first line of the scale file once the reader has written it; none while
// the file is missing or still empty (the reader has made it but not written).
std::optional<QString> writtenLine(const QString& file)
{
    if (!tavro::os::FileExists(file))
        return std::nullopt;
    try {
        return ReadFirstLine(file);
    } catch (const EInOutError&) {
        return std::nullopt;
    }
}

// Starts the reader on a fresh scale file and waits for its weight; 0 after a
// message when there is none.
double readScale(SaleCore& core)
{
    SaleScreen& screen = core.screen();
    if (core.settings().UseScale)
        screen.MessageOk(QStringLiteral("Place item on scale to be weighed, then click OK"),
                         QStringLiteral("Weigh Item"));
    const QString file = scaleFileName(core.context().Operator().code);
    if (file.isEmpty()) {
        screen.MessageOk(QStringLiteral("The operator code \"%1\" cannot name a scale file.")
                             .arg(core.context().Operator().code),
                         scaleCaption);
        return 0;
    }
    // The file of the last weighing goes before the reader starts: deleted
    // afterwards, it could take the reader's new file with it.
    tavro::os::DeleteFile(file);
    if (tavro::os::FileExists(file)) {
        screen.MessageOk(QStringLiteral("The old scale file %1 could not be deleted.").arg(file),
                         scaleCaption);
        return 0;
    }
    try {
        tavro::os::startProgram(QString::fromLatin1(scaleReaderProgram), {file});
    } catch (const tavro::os::EProgramError& e) {
        screen.MessageOk(QStringLiteral("The scale reader could not be started. ") + e.Message(),
                         scaleCaption);
        return 0;
    }

    std::optional<QString> line;
    for (int tries = 0; !line && tries < scalePolls;) {
        line = writtenLine(file);
        if (!line) {
            ++tries;
            tavro::os::Sleep(scalePollMilliseconds);
        }
    }
    const double weight = line ? scaleWeight(*line) : 0;
    if (weight == 0) {
        if (line)
            screen.MessageOk(QStringLiteral("Error reading scale. Scale file contained ") + *line,
                             scaleCaption);
        else
            screen.MessageOk(QStringLiteral("Scale file not found ") + file, scaleCaption);
    }
    return weight;
}

} // namespace

bool weighedUnit(const QString& Uom)
{
    return Uom.startsWith(QLatin1Char('#'));
}

bool taredUnit(const QString& Uom)
{
    return Uom.startsWith(QLatin1String("##"));
}

QString scaleFileName(const QString& operatorCode)
{
    if (operatorCode.isEmpty() || operatorCode.contains(QLatin1Char('/'))
        || operatorCode.contains(QLatin1Char('\\')) || operatorCode.contains(QLatin1String("..")))
        return {};
    return operatorCode + QStringLiteral(".SCL");
}

double scaleWeight(const QString& firstLine)
{
    double weight = 0;
    return TryStrToFloat(firstLine, weight) ? weight : 0;
}

TaredQuantity applyTare(const QString& Uom, double quantity, double tare)
{
    if (!taredUnit(Uom) || quantity <= 0)
        return {quantity, false};
    if (tare > quantity)
        return {0, true};
    return {quantity - tare, false};
}

double WeighLine(SaleCore& core, const QString& Uom, double Weight, double Quantity)
{
    // Returns are not weighed: the typed quantity stays.
    const double weighed = weighedUnit(Uom) && Quantity >= 0 ? readScale(core) : Quantity;
    const TaredQuantity tared = applyTare(Uom, weighed, Weight);
    if (tared.tareExceedsWeight)
        core.screen().MessageOk(
            QStringLiteral("The tare weight of this item is more than its weight on the scale. "
                           "The item is sold with a weight of 0."),
            scaleCaption);
    return tared.quantity;
}

} // namespace tavro::terminal
