// Tests of the function-code table on its own: one entry per code, handlers
// required, and the precondition refusals RunFunction shows.
#include "terminal/sale/function_table.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using tavro::terminal::FunctionNeeds;
using tavro::terminal::FunctionTable;

// Checks how a typed command becomes a handler call. The command is split into a code and an
// argument, the table finds the entry for the code, the entry's need is weighed against whether a
// sale is started, and its handler runs with the argument. Each test builds its own small table,
// so no core, screen or store takes part.
TEST(FunctionCommand, SplitsTheCodeFromTheArgument)
{
    struct Case
    {
        const char* command;
        const char* code;
        const char* argument;
    };
    // The first two characters are the code and the rest is passed on untouched, so "DC x" keeps
    // its blank in the argument. A shorter command is all code.
    for (const Case& c : {Case{"ANnotes.txt", "AN", "notes.txt"}, Case{"AN", "AN", ""},
                          Case{"A", "A", ""}, Case{"", "", ""}, Case{"DC x", "DC", " x"}}) {
        SCOPED_TRACE(c.command);
        const auto split = tavro::terminal::splitFunctionCommand(QString::fromLatin1(c.command));
        EXPECT_EQ(split.code, QString::fromLatin1(c.code));
        EXPECT_EQ(split.argument, QString::fromLatin1(c.argument));
    }
}

// The refusals are exceptions, so they do not depend on assertions being compiled in. The
// three-letter VEX is refused as well: splitting yields at most two letters, so no command could
// reach it.
TEST(FunctionTable, ACodeAddedTwiceOrWithoutAHandlerIsRefusedInEveryBuild)
{
    FunctionTable table;
    table.add(QStringLiteral("VE"), FunctionNeeds::Anything, [](const QString&) {});
    EXPECT_THROW(table.add(QStringLiteral("VE"), FunctionNeeds::NoSale, [](const QString&) {}),
                 std::logic_error);
    EXPECT_THROW(table.add(QStringLiteral("XY"), FunctionNeeds::Anything, {}), std::logic_error);
    EXPECT_THROW(table.add(QStringLiteral("VEX"), FunctionNeeds::Anything, [](const QString&) {}),
                 std::logic_error);
    // A refused entry leaves nothing behind; the first VE is still the only code.
    EXPECT_EQ(table.codes(), QStringList{QStringLiteral("VE")});
}

// An empty refusal means that the function may run. SS brings its own text, which is shown in
// place of a standard one, while NS gets the standard text.
TEST(FunctionTable, APreconditionRefusesWithItsText)
{
    FunctionTable table;
    const auto nothing = [](const QString&) {};
    table.add(QStringLiteral("AA"), FunctionNeeds::Anything, nothing);
    table.add(QStringLiteral("NS"), FunctionNeeds::NoSale, nothing);
    table.add(QStringLiteral("SS"), FunctionNeeds::Sale, nothing, QStringLiteral("Own text."));
    struct Case
    {
        const char* code;
        bool saleStarted;
        const char* refusal;
    } cases[] = {
        {"AA", false, ""},
        {"AA", true, ""},
        {"NS", false, ""},
        {"NS", true, "There is a sale started.  You can not perform this function at this time."},
        {"SS", true, ""},
        {"SS", false, "Own text."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + (c.saleStarted ? " in a sale" : " out of a sale"));
        EXPECT_EQ(FunctionTable::refusalOf(*table.find(QString::fromLatin1(c.code)), c.saleStarted),
                  QString::fromLatin1(c.refusal));
    }
}

TEST(FunctionTable, TheHandlerGetsTheCommandsArgument)
{
    FunctionTable table;
    QString received;
    table.add(QStringLiteral("AN"), FunctionNeeds::Anything,
              [&received](const QString& argument) { received = argument; });
    const auto command = tavro::terminal::splitFunctionCommand(QStringLiteral("ANnotes.txt"));
    // Looks up by the split code, so this also shows that the two halves fit together.
    table.find(command.code)->run(command.argument);
    EXPECT_EQ(received, QStringLiteral("notes.txt"));
}

} // namespace
