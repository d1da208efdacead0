// cardsim: the card-authorisation simulator's command line. Tool layer.
#include "tools/cardsim/card_simulator.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("cardsim"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Answers the terminals' card requests in DIRECTORY: approves amounts below the limit, "
        "declines the rest."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("directory"),
                                 QStringLiteral("The directory of the request files."));
    const QCommandLineOption limit(QStringLiteral("limit"),
                                   QStringLiteral("Decline amounts of this or more (100.00)."),
                                   QStringLiteral("amount"), QStringLiteral("100.00"));
    const QCommandLineOption delay(QStringLiteral("delay"),
                                   QStringLiteral("Answer this many milliseconds late."),
                                   QStringLiteral("ms"), QStringLiteral("0"));
    const QCommandLineOption half(QStringLiteral("half"),
                                  QStringLiteral("Write half the answer, the rest this many "
                                                 "milliseconds later."),
                                  QStringLiteral("ms"));
    const QCommandLineOption halfOnly(QStringLiteral("half-only"),
                                      QStringLiteral("Write half the answer and never the rest."));
    parser.addOptions({limit, delay, half, halfOnly});
    parser.process(app);
    if (parser.positionalArguments().size() != 1)
        parser.showHelp(2);

    tavro::cardsim::SimulatorOptions options;
    options.directory = QDir(parser.positionalArguments().constFirst()).absolutePath();
    bool ok = true;
    options.limit = parser.value(limit).toDouble(&ok);
    if (ok)
        options.delayMs = parser.value(delay).toInt(&ok);
    if (ok && parser.isSet(half))
        options.halfMs = parser.value(half).toInt(&ok);
    options.halfOnly = parser.isSet(halfOnly);
    if (!ok || !QDir(options.directory).exists()) {
        fprintf(stderr, "cardsim: bad option or no directory %s\n", qPrintable(options.directory));
        return 2;
    }
    tavro::cardsim::CardSimulator simulator(options);
    simulator.start();
    return app.exec();
}
