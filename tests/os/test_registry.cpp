// Tests of the operating-system layer's registry stand-in: reading values from the
// registry file in its many hand-written shapes, and writing without disturbing it.
#include "platform/os/registry.h"

#include "platform/rtl/exceptions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tavro::os;

namespace {

// Points TAVRO_REGISTRY at a file in a fresh directory for the test's length.
class RegistryFile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_saved = qgetenv("TAVRO_REGISTRY");
        m_hadSaved = qEnvironmentVariableIsSet("TAVRO_REGISTRY");
        m_path = m_dir.filePath("etc/tavro/registry.ini");
        qputenv("TAVRO_REGISTRY", m_path.toUtf8());
    }

    void TearDown() override
    {
        if (m_hadSaved)
            qputenv("TAVRO_REGISTRY", m_saved);
        else
            qunsetenv("TAVRO_REGISTRY");
    }

    void writeFile(const QByteArray& content)
    {
        QDir().mkpath(QFileInfo(m_path).absolutePath());
        QFile file(m_path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QByteArray fileContent() const
    {
        QFile file(m_path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir m_dir;
    QString m_path;
    QByteArray m_saved;
    bool m_hadSaved = false;
};

constexpr const char* tavroKey = "\\Software\\Titan\\Btrieve\\Aliases\\Tavro";

TEST_F(RegistryFile, PathComesFromTheEnvironmentOrEtc)
{
    EXPECT_EQ(registryFilePath(), m_path);
    qputenv("TAVRO_REGISTRY", "");
    EXPECT_EQ(registryFilePath(), "/etc/tavro/registry.ini");
    qunsetenv("TAVRO_REGISTRY");
    EXPECT_EQ(registryFilePath(), "/etc/tavro/registry.ini");
}

struct ReadCase
{
    const char* name;
    const char* file;
    const char* key;
    const char* value;
    const char* expected;
};

const ReadCase readCases[] = {
    {"AsTheTerminalReadsIt",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=/srv/store\n",
     tavroKey, "PhysicalName", "/srv/store"},
    {"KeyWithoutLeadingBackslash",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=/srv/store\n",
     "Software\\Titan\\Btrieve\\Aliases\\Tavro", "PhysicalName", "/srv/store"},
    {"KeyWithRoot",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=/srv/store\n",
     "HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro", "PhysicalName", "/srv/store"},
    {"CaseIgnored",
     "[hkey_local_machine\\SOFTWARE\\titan\\BTRIEVE\\aliases\\tavro]\nphysicalname=/srv/store\n",
     tavroKey, "PhysicalName", "/srv/store"},
    {"BlanksTrimmed",
     "  [ HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro ]  \n"
     "\tPhysicalName  =  /srv/my store  \n",
     tavroKey, "PhysicalName", "/srv/my store"},
    {"RootlessSection", "[Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=/srv/a\n",
     tavroKey, "PhysicalName", "/srv/a"},
    {"DoubledBackslashes",
     "[HKEY_LOCAL_MACHINE\\\\Software\\Titan\\\\Btrieve\\Aliases\\Tavro\\]\nPhysicalName=/a\n",
     tavroKey, "PhysicalName", "/a"},
    {"CommentsSkipped",
     "; PhysicalName=/wrong\n[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\n"
     "# PhysicalName=/wrong\n;PhysicalName=/wrong\nPhysicalName=/right\n",
     tavroKey, "PhysicalName", "/right"},
    {"MalformedLinesIgnored",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\ngarbage\n=nameless\n"
     "PhysicalName=/right\n",
     tavroKey, "PhysicalName", "/right"},
    {"BadHeaderOwnsItsValues",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nDatabase=x\n"
     "[HKEY_LOCAL_MACHINE\\Software\\Other\nPhysicalName=/wrong\n",
     tavroKey, "PhysicalName", ""},
    {"SpecialCharactersInValue",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=/a=b;c#d\n",
     tavroKey, "PhysicalName", "/a=b;c#d"},
    {"QuotedValue",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\n"
     "\"PhysicalName\"=\" /lead\"\n",
     tavroKey, "PhysicalName", " /lead"},
    {"EmptyValue",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=\n", tavroKey,
     "PhysicalName", ""},
    {"WindowsLineEndsAndBom",
     "\xEF\xBB\xBF[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\r\n"
     "PhysicalName=/srv/store\r\n",
     tavroKey, "PhysicalName", "/srv/store"},
    {"FirstOfDuplicatesWins",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=/first\n"
     "PhysicalName=/second\n[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\n"
     "PhysicalName=/third\n",
     tavroKey, "PhysicalName", "/first"},
    {"DuplicateSectionAddsValues",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nOther=1\n"
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=/later\n",
     tavroKey, "PhysicalName", "/later"},
    {"MissingValue", "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nDatabase=x\n",
     tavroKey, "PhysicalName", ""},
    {"MissingKey", "[HKEY_LOCAL_MACHINE\\Software\\Other]\nPhysicalName=/wrong\n", tavroKey,
     "PhysicalName", ""},
    {"SubkeyIsNotTheKey",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro\\Sub]\nPhysicalName=/no\n",
     tavroKey, "PhysicalName", ""},
    {"OtherRootIsNotMachine",
     "[HKEY_CURRENT_USER\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=/user\n",
     tavroKey, "PhysicalName", ""},
    {"ValuesBeforeAnySection", "PhysicalName=/loose\n", tavroKey, "PhysicalName", ""},
    {"EmptyFile", "", tavroKey, "PhysicalName", ""},
};

class RegistryRead : public RegistryFile, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(RegistryRead, FindsTheValue)
{
    writeFile(GetParam().file);
    EXPECT_EQ(readMachineValue(GetParam().key, GetParam().value).toStdString(),
              GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Files, RegistryRead, ::testing::ValuesIn(readCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryFile, MissingFileReadsEmpty)
{
    EXPECT_EQ(readMachineValue(tavroKey, "PhysicalName"), "");
    EXPECT_EQ(aliasPhysicalName("Tavro"), "");
    EXPECT_FALSE(QFile::exists(m_path)) << "a read must not create the file";
}

TEST_F(RegistryFile, AliasReadsPhysicalNameOfTheAliasKey)
{
    writeFile("[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\n"
              "PhysicalName=/srv/store\n"
              "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Train]\n"
              "PhysicalName=/srv/train\n");
    EXPECT_EQ(aliasPhysicalName("Tavro"), "/srv/store");
    EXPECT_EQ(aliasPhysicalName("train"), "/srv/train");
    EXPECT_EQ(aliasPhysicalName("Other"), "");
    EXPECT_EQ(aliasPhysicalName(""), "");
    EXPECT_EQ(aliasPhysicalName("Tavro\\..\\Train"), "");
}

TEST_F(RegistryFile, WriteCreatesFileAndDirectory)
{
    writeMachineValue(tavroKey, "PhysicalName", "/srv/store");
    EXPECT_EQ(fileContent(), "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\n"
                             "PhysicalName=/srv/store\n");
    EXPECT_EQ(aliasPhysicalName("Tavro"), "/srv/store");
}

struct WriteCase
{
    const char* name;
    const char* before;
    const char* after;
};

const WriteCase writeCases[] = {
    {"ReplacesInPlaceKeepingEverythingElse",
     "; store terminals\n[HKEY_LOCAL_MACHINE\\Software\\Other]\nA=1\n\n"
     "[hkey_local_machine\\software\\titan\\btrieve\\aliases\\tavro]\n"
     "  physicalname = /old\nDatabase=x\n# end\n",
     "; store terminals\n[HKEY_LOCAL_MACHINE\\Software\\Other]\nA=1\n\n"
     "[hkey_local_machine\\software\\titan\\btrieve\\aliases\\tavro]\n"
     "  physicalname =/new\nDatabase=x\n# end\n"},
    {"AddsToExistingSectionAfterItsValues",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nDatabase=x\n\n"
     "[HKEY_LOCAL_MACHINE\\Software\\Other]\nA=1\n",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nDatabase=x\n"
     "PhysicalName=/new\n\n[HKEY_LOCAL_MACHINE\\Software\\Other]\nA=1\n"},
    {"AppendsSectionAfterABlankLine", "[HKEY_LOCAL_MACHINE\\Software\\Other]\nA=1",
     "[HKEY_LOCAL_MACHINE\\Software\\Other]\nA=1\n\n"
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\nPhysicalName=/new\n"},
    {"KeepsWindowsLineEnds",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\r\nDatabase=x\r\n",
     "[HKEY_LOCAL_MACHINE\\Software\\Titan\\Btrieve\\Aliases\\Tavro]\r\nDatabase=x\r\n"
     "PhysicalName=/new\r\n"},
};

class RegistryWrite : public RegistryFile, public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(RegistryWrite, ChangesOnlyTheValue)
{
    writeFile(GetParam().before);
    writeMachineValue(tavroKey, "PhysicalName", "/new");
    EXPECT_EQ(fileContent().toStdString(), GetParam().after);
    EXPECT_EQ(readMachineValue(tavroKey, "PhysicalName"), "/new");
}

INSTANTIATE_TEST_SUITE_P(Files, RegistryWrite, ::testing::ValuesIn(writeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RegistryFile, AwkwardValuesReadBackAsWritten)
{
    const QString values[] = {" /lead and trail ", "\"quoted\"", "a=b",           "; not a comment",
                              "C:\\TAVRO\\DATA",   "",           "/srv/caf\u00e9"};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        writeMachineValue("Software\\Test", "Value", value);
        EXPECT_EQ(readMachineValue("\\Software\\Test", "value"), value);
    }
}

TEST_F(RegistryFile, UnstorableInputIsAFileError)
{
    EXPECT_THROW(writeMachineValue(tavroKey, "PhysicalName", "a\nb"), EInOutError);
    EXPECT_THROW(writeMachineValue(tavroKey, "Physical=Name", "x"), EInOutError);
    EXPECT_THROW(writeMachineValue(tavroKey, "", "x"), EInOutError);
    EXPECT_THROW(writeMachineValue(tavroKey, ";Name", "x"), EInOutError);
    EXPECT_THROW(writeMachineValue("\\", "PhysicalName", "x"), EInOutError);
    EXPECT_THROW(writeMachineValue("HKEY_CURRENT_USER\\Software", "PhysicalName", "x"),
                 EInOutError);
    EXPECT_THROW(writeMachineValue("Software\nX", "PhysicalName", "x"), EInOutError);
    EXPECT_FALSE(QFile::exists(m_path));
}

TEST_F(RegistryFile, UnwritableLocationIsAFileError)
{
    writeFile("");
    qputenv("TAVRO_REGISTRY", (m_path + "/inside-a-file.ini").toUtf8());
    EXPECT_THROW(writeMachineValue(tavroKey, "PhysicalName", "/x"), EInOutError);
}

} // namespace
