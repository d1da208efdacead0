// Command-line splitting of the operating-system layer.
#include "platform/os/command_line.h"

namespace tavro::os {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

} // namespace

QStringList splitCommandLine(const QString& commandLine)
{
    QStringList args;
    QString current;
    bool inArgument = false; // also true for an argument that is only ""
    bool quoted = false;
    const qsizetype n = commandLine.size();

    for (qsizetype i = 0; i < n;) {
        const QChar c = commandLine.at(i);
        if (c == QLatin1Char('\\')) {
            qsizetype slashes = 0;
            while (i < n && commandLine.at(i) == QLatin1Char('\\')) {
                ++slashes;
                ++i;
            }
            inArgument = true;
            if (i < n && commandLine.at(i) == QLatin1Char('"')) {
                current.append(QString(slashes / 2, QLatin1Char('\\')));
                if (slashes % 2 == 1) {
                    current.append(QLatin1Char('"'));
                    ++i;
                }
            } else {
                current.append(QString(slashes, QLatin1Char('\\')));
            }
            continue;
        }
        if (c == QLatin1Char('"')) {
            inArgument = true;
            if (quoted && i + 1 < n && commandLine.at(i + 1) == QLatin1Char('"')) {
                current.append(QLatin1Char('"'));
                i += 2;
                continue;
            }
            quoted = !quoted;
            ++i;
            continue;
        }
        if (isBlank(c) && !quoted) {
            if (inArgument) {
                args.append(current);
                current.clear();
                inArgument = false;
            }
            ++i;
            continue;
        }
        current.append(c);
        inArgument = true;
        ++i;
    }
    if (inArgument) {
        args.append(current);
    }
    return args;
}

} // namespace tavro::os
