// Tests of TextFile and the whole-file line helpers: line ends, append, reading
// either line end, and errors that name the file.
#include "platform/rtl/textfile.h"

#include "platform/rtl/exceptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class TextFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString path(const char* name) const { return m_dir.filePath(name); }
    static QByteArray bytesOf(const QString& p)
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void put(const QString& p, const QByteArray& bytes)
    {
        QFile f(p);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    static void expectInOutError(const std::function<void()>& action, const QString& mentions)
    {
        try {
            action();
            ADD_FAILURE() << "no error";
        } catch (const EInOutError& e) {
            EXPECT_TRUE(e.Message().contains(mentions)) << e.Message().toStdString();
        }
    }
    QTemporaryDir m_dir;
};

TEST_F(TextFiles, RewriteWritesCrLfLines)
{
    TextFile f;
    AssignFile(f, path("newresetn.txt"));
    Rewrite(f);
    Writeln(f, "Reset Report");
    Write(f, "a");
    Writeln(f, "b");
    Writeln(f);
    CloseFile(f);
    EXPECT_EQ(bytesOf(path("newresetn.txt")), "Reset Report\r\nab\r\n\r\n");

    Rewrite(f); // replaces the old contents
    Writeln(f, "x");
    CloseFile(f);
    EXPECT_EQ(bytesOf(path("newresetn.txt")), "x\r\n");
}

TEST_F(TextFiles, AppendAddsToAnExistingFileOnly)
{
    put(path("log.txt"), "one\r\n");
    TextFile f(path("log.txt"));
    f.Append();
    f.Writeln("two");
    f.CloseFile();
    EXPECT_EQ(bytesOf(path("log.txt")), "one\r\ntwo\r\n");

    TextFile missing(path("missing.txt"));
    expectInOutError([&] { missing.Append(); }, path("missing.txt"));
}

TEST_F(TextFiles, ResetReadsEitherLineEnd)
{
    put(path("in.txt"), "first\r\nsecond\nthird");
    TextFile f(path("in.txt"));
    f.Reset();
    QStringList lines;
    while (!f.Eof())
        lines << f.Readln();
    EXPECT_EQ(lines, QStringList({"first", "second", "third"}));
    EXPECT_EQ(f.Readln(), ""); // past the end
    f.CloseFile();
}

TEST_F(TextFiles, MisuseAndMissingFilesThrowNamingTheFile)
{
    const QString name = path("absent.SCL");
    TextFile f(name);
    expectInOutError([&] { f.Reset(); }, name);
    expectInOutError([&] { f.Writeln("x"); }, name);
    expectInOutError([&] { f.Readln(); }, name);

    TextFile out(path("out.txt"));
    out.Rewrite();
    expectInOutError([&] { out.Readln(); }, "not open for input");
    out.CloseFile();

    TextFile nodir(path("no/dir/file.txt"));
    expectInOutError([&] { nodir.Rewrite(); }, path("no/dir/file.txt"));
}

TEST_F(TextFiles, LineListsRoundTrip)
{
    const QStringList lines{"Oper 1", "", "  Total   $4.50"};
    tavro::rtl::saveLines(lines, path("1234.ord"));
    EXPECT_EQ(bytesOf(path("1234.ord")), "Oper 1\r\n\r\n  Total   $4.50\r\n");
    EXPECT_EQ(tavro::rtl::loadLines(path("1234.ord")), lines);
    expectInOutError([&] { tavro::rtl::loadLines(path("none.txt")); }, path("none.txt"));
}

} // namespace
