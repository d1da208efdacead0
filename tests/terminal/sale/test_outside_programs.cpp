// Tests of what the store's text may become outside the terminal: one program
// argument, and part of a file name only when it holds no path.
#include "terminal/sale/outside_programs.h"

#include <gtest/gtest.h>

namespace {

using namespace tavro::terminal;

TEST(OutsidePrograms, TheQuestionsProgramTakesTheCodeAsOneArgument)
{
    const ProgramCall call = questionsProgram(QStringLiteral("A B; rm -rf \"x\""));
    EXPECT_EQ(call.program, QStringLiteral("questions.exe"));
    EXPECT_EQ(call.arguments, QStringList{QStringLiteral("A B; rm -rf \"x\"")});
}

TEST(OutsidePrograms, OnlyACodeWithoutAPathIsPartOfAFileName)
{
    struct Case
    {
        const char* code;
        bool usable;
    } cases[] = {{"ST1", true},   {"", true},     {"A B", true},   {"..", false},
                 {"../x", false}, {"a/b", false}, {"a\\b", false}, {"x..y", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(usableInFileName(QString::fromLatin1(c.code)), c.usable);
    }
    EXPECT_FALSE(usableInFileName(QStringLiteral("a") + QChar(u'\0')));
}

} // namespace
