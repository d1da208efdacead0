// FunctionTable: the terminal's function codes as one table of code, the state
// of the sale the function needs (its precondition) and the handler. Each
// feature adds its own codes from its own file; RunFunction checks the code's
// password, the operator's level and the precondition once, then runs the
// handler. Also the split of a command into code and argument. Terminal layer
// (the sale's core).
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace tavro::terminal {

struct FunctionCommand
{
    QString code;
    QString argument;
};

// The first two characters are the code, the rest the argument; a command of two
// characters or fewer is the code alone.
FunctionCommand splitFunctionCommand(const QString& command);

// The function-code table (KRMNMENU) is limited to codes from "AA" to "ZZ" (ordinal).
bool functionCodeInRange(const QString& code);

// What a function needs of the sale before it may run.
enum class FunctionNeeds {
    Anything, // runs in and out of a sale
    NoSale,   // refused while a sale runs
    Sale,     // refused while no sale runs
};

// The refusals RunFunction shows (caption "TavroPOS Message") when a need is not met.
QString defaultRefusal(FunctionNeeds needs);

struct FunctionEntry
{
    QString code;
    FunctionNeeds needs = FunctionNeeds::Anything;
    QString refusal; // shown when `needs` is not met
    // Runs the function with the command's argument (the characters after the code).
    std::function<void(const QString& argument)> run;
};

class FunctionTable
{
public:
    // Adds a code (two characters, exact case). A code added twice is a
    // programming error and throws std::logic_error in every build. An empty
    // refusal takes defaultRefusal(needs).
    void add(const QString& code, FunctionNeeds needs,
             std::function<void(const QString& argument)> run, const QString& refusal = {});

    // The entry of a code, compared exactly (case-sensitive); nullptr for none.
    const FunctionEntry* find(const QString& code) const;

    // The refusal of an entry in the sale's present state; empty when it may run.
    static QString refusalOf(const FunctionEntry& entry, bool saleStarted);

    QStringList codes() const;
    void clear() { m_entries.clear(); }

private:
    QList<FunctionEntry> m_entries;
};

} // namespace tavro::terminal
