// Tests of the file-name helpers and file tests.
#include "platform/rtl/fileutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(FileNames, PartsOfAPath)
{
    EXPECT_EQ(ExtractFilePath("/opt/tavro/Tillbrook"), "/opt/tavro/");
    EXPECT_EQ(ExtractFilePath("Tillbrook.ini"), "");
    EXPECT_EQ(ExtractFileName("/opt/tavro/Tillbrook"), "Tillbrook");
    EXPECT_EQ(ExtractFileExt("/a.b/c"), "");
    EXPECT_EQ(ExtractFileExt("a.tar.gz"), ".gz");
    EXPECT_EQ(ChangeFileExt("/a.b/c", ".ord"), "/a.b/c.ord");
    EXPECT_EQ(ChangeFileExt("page.tpp", ".bak"), "page.bak");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt"), "/opt/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/opt/"), "/opt/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/opt/"), "/opt");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/"), "/");
}

TEST(FileNames, ExistsAndDelete)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("1.SCL");
    EXPECT_FALSE(FileExists(file));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path())); // a directory is no file
    EXPECT_TRUE(DirectoryExists(dir.path()));
    EXPECT_FALSE(FileExists(""));
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
}

} // namespace
