// Tests of Tillbrook.ini read into the one settings value: each default in one
// place, and each key into its member.
#include "terminal/sale/terminal_settings.h"

#include "platform/rtl/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using tavro::terminal::TerminalSettings;

// Writes the text as an ini file in a temporary directory and reads it back through the real ini
// reader. The directory is removed on return, so a test receives the finished settings and cannot
// go back to the file.
TerminalSettings read(const QString& text)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Tillbrook.ini"));
    QFile out(file);
    EXPECT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(text.toUtf8());
    // Closing writes out the buffered bytes; without it the reader below could find an empty or
    // partial file.
    out.close();
    const TIniFile ini(file);
    // The program path and the printer name are passed in, which makes the two machine-dependent
    // defaults predictable here.
    return tavro::terminal::readTerminalSettings(ini, dir.filePath(QStringLiteral("tillbrook")),
                                                 QStringLiteral("Default"));
}

TEST(TerminalSettings, AnEmptyFileGivesTheMembersDefaults)
{
    const TerminalSettings s = read(QString());
    // The expected values come from a freshly made settings value and not from literals, so a
    // changed member default needs no change here, while a second, different default in the reader
    // would fail.
    const TerminalSettings defaults;
    EXPECT_EQ(s.CashDrawerPort, defaults.CashDrawerPort);
    EXPECT_EQ(s.ScreenMode, defaults.ScreenMode);
    EXPECT_EQ(s.EndLines, defaults.EndLines);
    EXPECT_EQ(s.CCTimeOut, defaults.CCTimeOut);
    EXPECT_EQ(s.FameStudent, defaults.FameStudent);
    EXPECT_EQ(s.ShowStandardButtons, defaults.ShowStandardButtons);
    // The two defaults that depend on the machine.
    EXPECT_EQ(s.PrinterName, QStringLiteral("Default"));
    EXPECT_TRUE(s.CCPath.endsWith(QStringLiteral("/tillbrook")));
    // CCPath ends with the program's own name, but ExePath ends with a slash, so a file name can
    // be put straight after it.
    EXPECT_TRUE(s.ExePath.endsWith(QLatin1Char('/')));
}

// Several keys differ from their members, such as Fame for FameExport and Scale for UseScale, so
// each pair has to be checked by value.
TEST(TerminalSettings, EachKeyReachesItsMember)
{
    const TerminalSettings s
        = read(QStringLiteral("[Hardware]\nPrinter=receipt\nPrinter5=bar\nScale=0\n"
                              "[Options]\nDelete=1\nFame=1\nKDS=1\nTables=1\nCustomerRewards=1\n"
                              "Alias=Other\nCompany=Head\nNumberofEndLines=2\nNoQuantity=1\n"
                              "[Printing]\nTaxLabel=GST\nNumberofPAReceipts=3\n"
                              "[Inventory]\nLookupSort=DESC\n"
                              "[WeighandGo]\nWeighandGo=1\nPriceStart=7\n"
                              "[CreditCard]\nFood=1\nCCType=PC\nMID=42\n"));
    EXPECT_EQ(s.PrinterName, QStringLiteral("receipt"));
    // The keys count printers from 1 and the array from 0, so Printer5 lands at index 4.
    EXPECT_EQ(s.RemotePrinters[4], QStringLiteral("bar"));
    EXPECT_FALSE(s.UseScale);
    EXPECT_TRUE(s.AllowDelete);
    EXPECT_TRUE(s.FameExport);
    EXPECT_TRUE(s.UseKDS);
    EXPECT_TRUE(s.TablesOption);
    EXPECT_TRUE(s.CustomerRewardsOption);
    EXPECT_EQ(s.Alias, QStringLiteral("Other"));
    EXPECT_EQ(s.Company, QStringLiteral("Head"));
    EXPECT_EQ(s.EndLines, 2);
    EXPECT_TRUE(s.NoQuantity);
    EXPECT_EQ(s.TaxLabel, QStringLiteral("GST"));
    EXPECT_EQ(s.PAReceipts, 3);
    EXPECT_EQ(s.LookupSort, QStringLiteral("DESC"));
    EXPECT_TRUE(s.WeighAndGo);
    EXPECT_EQ(s.PriceStart, 7);
    // PriceChars is not in the text above, so 4 is its default and setting PriceStart has not
    // disturbed it.
    EXPECT_EQ(s.PriceChars, 4);
    EXPECT_TRUE(s.CCFood);
    EXPECT_EQ(s.CCType, QStringLiteral("PC"));
    // MID is kept as text although it looks like a number.
    EXPECT_EQ(s.CCMID, QStringLiteral("42"));
}

} // namespace
