// The number texts against number_texts.txt, what the formatter gave for each
// value of the sweep before its fast paths: every digit, separator and sign must
// stay as it was. TAVRO_WRITE_NUMBER_TEXTS=<file> writes the texts instead.
#include "number_sweep.h"
#include "rtl_fixtures.h"

#include <QFile>
#include <QTextStream>

#include <cstdlib>

namespace {

using namespace numbersweep;

// One line per value: kind, value, then its texts, all separated by tabs.
QStringList currentLines()
{
    QStringList lines;
    const std::vector<double> values = doubles();
    for (std::size_t i = 0; i < values.size(); ++i) {
        const bool full = i < 80 || i % 8 == 0;
        lines << (QStringList{full ? QStringLiteral("D") : QStringLiteral("d"), bitsText(values[i])}
                  + doubleTexts(values[i], full))
                     .join(QLatin1Char('\t'));
    }
    for (const qint64 raw : amounts())
        lines << (QStringList{QStringLiteral("m"), QString::number(raw)} + moneyTexts(raw))
                     .join(QLatin1Char('\t'));
    const auto forms = conventions();
    for (std::size_t k = 0; k < forms.size(); ++k) {
        tavro::rtl::setFormatSettings(forms[k]);
        for (const double v : conventionValues())
            lines << (QStringList{QStringLiteral("c%1").arg(k), bitsText(v)} + conventionTexts(v))
                         .join(QLatin1Char('\t'));
        for (const qint64 raw : {qint64(-12345), qint64(123456789012345)})
            lines << (QStringList{QStringLiteral("c%1").arg(k), QString::number(raw)}
                      + moneyTexts(raw))
                         .join(QLatin1Char('\t'));
    }
    tavro::rtl::setFormatSettings(tavro::rtl::FormatSettings{});
    return lines;
}

class NumberSweep : public EnUsFormat
{
};

TEST_F(NumberSweep, StayAsTheyWereForEveryValueOfTheSweep)
{
    const QStringList lines = currentLines();
    if (const char* out = std::getenv("TAVRO_WRITE_NUMBER_TEXTS")) {
        QFile file(QString::fromLocal8Bit(out));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    QFile file(QStringLiteral(TAVRO_RTL_TEST_DIR "/number_texts.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QStringList expected
        = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), expected.size());
    int failures = 0;
    for (qsizetype i = 0; i < lines.size() && failures < 20; ++i) {
        if (lines[i] != expected[i]) {
            ++failures;
            ADD_FAILURE() << "line " << i + 1 << "\n  now:  " << lines[i].toStdString()
                          << "\n  was:  " << expected[i].toStdString();
        }
    }
}

} // namespace
