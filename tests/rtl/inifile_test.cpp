// Tests of TIniFile: names without regard to case, defaults for missing keys and
// non-numbers, Booleans read as integers, malformed lines, and writes that keep
// the rest of the file.
#include "platform/rtl/inifile.h"

#include "platform/rtl/exceptions.h"
#include "rtl_fixtures.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class IniFile : public EnUsFormat
{
protected:
    void SetUp() override
    {
        EnUsFormat::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_path = m_dir.filePath("Tillbrook.ini");
    }

    void writeFile(const QByteArray& bytes)
    {
        QFile f(m_path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }

    QByteArray fileBytes() const
    {
        QFile f(m_path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_path;
};

const QByteArray kSettings = "; terminal settings\n"
                             "[Options]\n"
                             "  DebugLines = 1  \n"
                             "Screenmode=y\n"
                             "Fame=True\n"
                             "KDS=0\n"
                             "AskDineIn=abc\n"
                             "NumberofEndLines= 7\n"
                             "Hex=$1F\n"
                             "Empty=\n"
                             "Quoted=\"  spaced  \"\n"
                             "Rate=1.5\n"
                             "this line is malformed\n"
                             "=novalue\n"
                             "\n"
                             "[hardware]\n"
                             "Printer=Receipt One\n"
                             "\n"
                             "[Options]\n"
                             "Second=ignored\n";

TEST_F(IniFile, ReadsWithTheClassLibraryRules)
{
    writeFile(kSettings);
    const TIniFile ini(m_path);

    const struct
    {
        const char* name;
        const char* section;
        const char* key;
        bool fallback;
        bool expected;
    } bools[] = {
        {"names_ignore_case", "OPTIONS", "debuglines", false, true},
        {"true_text_is_not_a_number", "Options", "Fame", false, false},
        {"true_text_keeps_true_default", "Options", "Fame", true, true},
        {"zero_is_false", "Options", "KDS", true, false},
        {"missing_key_default", "Options", "Nutrition", true, true},
        {"missing_section_default", "Nowhere", "KDS", true, true},
        {"hex_is_non_zero", "Options", "Hex", false, true},
    };
    for (const auto& c : bools) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini.ReadBool(c.section, c.key, c.fallback), c.expected);
    }

    EXPECT_EQ(ini.ReadInteger("Options", "AskDineIn", 0), 0);
    EXPECT_EQ(ini.ReadInteger("Options", "AskDineIn", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Options", "NumberofEndLines", 5), 7);
    EXPECT_EQ(ini.ReadInteger("Options", "Hex", 0), 31);
    EXPECT_EQ(ini.ReadInteger("Options", "Empty", 4), 4);
    EXPECT_EQ(ini.ReadFloat("Options", "Rate", 0), 1.5);
    EXPECT_EQ(ini.ReadFloat("Options", "Screenmode", 2.5), 2.5);

    EXPECT_EQ(ini.ReadString("Options", "Screenmode", "Y"), "y");
    EXPECT_EQ(ini.ReadString("Options", "Empty", "default"), ""); // present, so not the default
    EXPECT_EQ(ini.ReadString("Options", "Quoted", ""), "  spaced  ");
    EXPECT_EQ(ini.ReadString("Hardware", "PRINTER", ""), "Receipt One");
    EXPECT_EQ(ini.ReadString("Options", "Second", "first section only"), "first section only");
}

TEST_F(IniFile, MalformedLinesAreIgnored)
{
    writeFile(kSettings);
    const TIniFile ini(m_path);
    QStringList keys;
    ini.ReadSection("options", keys);
    EXPECT_EQ(keys, QStringList({"DebugLines", "Screenmode", "Fame", "KDS", "AskDineIn",
                                 "NumberofEndLines", "Hex", "Empty", "Quoted", "Rate"}));
    EXPECT_FALSE(ini.ValueExists("Options", "this line is malformed"));
    EXPECT_TRUE(ini.ValueExists("Options", "empty"));
    EXPECT_TRUE(ini.SectionExists("HARDWARE"));
    EXPECT_FALSE(ini.SectionExists("Printing"));
    QStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections, QStringList({"Options", "hardware", "Options"}));
}

TEST_F(IniFile, OverlongValueAndOddBytesAreKeptWhole)
{
    const QByteArray longValue(100000, 'x');
    writeFile("[A]\r\nLong=" + longValue + "\r\nName=Caf\xe9\r\n[B]\r\n[C\r\nk=v\r\n");
    const TIniFile ini(m_path);
    EXPECT_EQ(ini.ReadString("A", "Long", "").size(), longValue.size());
    EXPECT_EQ(ini.ReadString("A", "Name", ""), QStringLiteral("Caf\u00e9")); // Latin-1 file
    EXPECT_FALSE(ini.SectionExists("C")); // "[C" without its bracket is no section
    EXPECT_EQ(ini.ReadString("B", "k", "none"), "v");
}

TEST_F(IniFile, MissingFileGivesDefaults)
{
    const TIniFile ini(m_dir.filePath("absent.ini"));
    EXPECT_EQ(ini.ReadInteger("Options", "NumberofEndLines", 5), 5);
    EXPECT_EQ(ini.ReadString("CreditCard", "CCType", "IC"), "IC");
    EXPECT_FALSE(ini.SectionExists("Options"));
}

TEST_F(IniFile, WriteReplacesOnlyItsLine)
{
    writeFile(kSettings);
    TIniFile ini(m_path);
    ini.WriteString("OPTIONS", "screenmode", "N");
    QByteArray expected = kSettings;
    expected.replace("Screenmode=y", "Screenmode=N");
    EXPECT_EQ(fileBytes(), expected);
}

TEST_F(IniFile, WriteAddsKeysInTheirSectionAndNewSectionsAtTheEnd)
{
    writeFile("[Options]\r\nKDS=1\r\n\r\n[Hardware]\r\nScale=0\r\n");
    TIniFile ini(m_path);
    ini.WriteInteger("Options", "AskDineIn", 2);
    ini.WriteBool("Printing", "PrintPoints", true);
    EXPECT_EQ(fileBytes(), "[Options]\r\nKDS=1\r\nAskDineIn=2\r\n\r\n[Hardware]\r\nScale=0\r\n"
                           "\r\n[Printing]\r\nPrintPoints=1\r\n");
    EXPECT_TRUE(ini.ReadBool("Printing", "PrintPoints", false));
    EXPECT_EQ(TIniFile(m_path).ReadInteger("options", "askdinein", 0), 2);
}

TEST_F(IniFile, WriteCreatesTheFile)
{
    TIniFile ini(m_path);
    ini.WriteString("CreditCard", "Path", "/var/cc/req");
    EXPECT_EQ(fileBytes(), "[CreditCard]\nPath=/var/cc/req\n");
}

TEST_F(IniFile, LineBreakInAValueCannotAddAKey)
{
    TIniFile ini(m_path);
    ini.WriteString("A", "k", "x\ny=1");
    EXPECT_FALSE(TIniFile(m_path).ValueExists("A", "y"));
    EXPECT_EQ(TIniFile(m_path).ReadString("A", "k", ""), "x y=1");
    EXPECT_THROW(ini.WriteString("A", "bad=key", "v"), Exception);
}

TEST_F(IniFile, ReadsSeeChangesOtherProgramsMake)
{
    writeFile("[Options]\nNoQuantity=0\n");
    const TIniFile ini(m_path);
    EXPECT_FALSE(ini.ReadBool("Options", "NoQuantity", false));
    writeFile("[Options]\nNoQuantity=1\n; changed\n");
    EXPECT_TRUE(ini.ReadBool("Options", "NoQuantity", false));
}

TEST_F(IniFile, UnwritableFileThrowsNamingIt)
{
    const QString path = m_dir.filePath("no/such/dir/x.ini");
    TIniFile ini(path);
    try {
        ini.WriteString("A", "k", "v");
        ADD_FAILURE() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + path);
    }
    EXPECT_THROW(ini.UpdateFile(), EInOutError); // still unsaved
}

TEST_F(IniFile, EraseSectionAndDeleteKey)
{
    writeFile("[A]\nx=1\ny=2\n[B]\nz=3\n");
    TIniFile ini(m_path);
    ini.DeleteKey("a", "X");
    ini.EraseSection("b");
    EXPECT_EQ(fileBytes(), "[A]\ny=2\n");
}

} // namespace
