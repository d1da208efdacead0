// Tests of the operating-system layer's file tests.
#include "platform/os/file_tests.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using tavro::os::DeleteFile;
using tavro::os::FileExists;

TEST(FileTests, TellFilesFromFoldersAndDeleteOnlyFiles)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath("OP1.SCL");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();

    EXPECT_TRUE(FileExists(file));
    EXPECT_FALSE(FileExists(dir.path()));
    EXPECT_FALSE(FileExists(dir.filePath("missing")));
    EXPECT_FALSE(FileExists(QString()));

    EXPECT_FALSE(DeleteFile(dir.path()));
    EXPECT_TRUE(QDir(dir.path()).exists());
    EXPECT_TRUE(DeleteFile(file));
    EXPECT_FALSE(FileExists(file));
    EXPECT_FALSE(DeleteFile(file));
}
