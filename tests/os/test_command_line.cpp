// Tests of the operating-system layer's command-line splitting.
#include "platform/os/command_line.h"

#include <gtest/gtest.h>

using tavro::os::splitCommandLine;

TEST(SplitCommandLine, FollowsTheWindowsRunTimeRules)
{
    struct Case
    {
        const char* name;
        QString line;
        QStringList args;
    };
    const Case cases[] = {
        {"program and one argument", "scale.exe OP1.SCL", {"scale.exe", "OP1.SCL"}},
        {"runs of blanks and tabs", "  kick \t 1   2  ", {"kick", "1", "2"}},
        {"quoted program with a space",
         R"("My Tools\kick.exe" 27,112)",
         {R"(My Tools\kick.exe)", "27,112"}},
        {"quotes inside an argument join", R"(a"b c"d)", {"ab cd"}},
        {"empty quoted argument", R"(prog "" x)", {"prog", "", "x"}},
        {"doubled quote inside quotes", R"("say ""hi""")", {R"(say "hi")"}},
        {"escaped quote", R"(a\"b)", {R"(a"b)"}},
        {"even backslashes before a quote", R"("a\\" b)", {R"(a\)", "b"}},
        {"odd backslashes before a quote", R"(a\\\"b)", {R"(a\"b)"}},
        {"backslashes elsewhere are literal",
         R"(C:\dir\x.exe a\\b)",
         {R"(C:\dir\x.exe)", R"(a\\b)"}},
        {"unclosed quote runs to the end", R"(prog "a b)", {"prog", "a b"}},
        {"shell characters are plain",
         "prog $HOME ; rm -rf | x 'a b'",
         {"prog", "$HOME", ";", "rm", "-rf", "|", "x", "'a", "b'"}},
        {"empty line", "", {}},
        {"blanks only", "   \t ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(splitCommandLine(c.line), c.args);
    }
}
