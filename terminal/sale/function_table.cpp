// The function-code table. Terminal layer (the sale's core).
#include "terminal/sale/function_table.h"

#include <stdexcept>

namespace tavro::terminal {

// Splits a typed command into code and argument and keeps the table that maps each code to its
// handler. A caller looks the code up with find, asks refusalOf whether the sale's state allows
// it, and calls the entry's run itself; nothing here runs a handler.
FunctionCommand splitFunctionCommand(const QString& command)
{
    if (command.size() > 2)
        return {command.left(2), command.mid(2)};
    return {command, {}};
}

bool functionCodeInRange(const QString& code)
{
    // Compares whole strings and does not check the length: "A" sorts before "AA" and is out,
    // while "M5" lies between the bounds and is in.
    return QString::compare(code, QStringLiteral("AA")) >= 0
           && QString::compare(code, QStringLiteral("ZZ")) <= 0;
}

QString defaultRefusal(FunctionNeeds needs)
{
    switch (needs) {
    case FunctionNeeds::Anything:
        return {};
    case FunctionNeeds::NoSale:
        return QStringLiteral(
            "There is a sale started.  You can not perform this function at this time.");
    case FunctionNeeds::Sale:
        return QStringLiteral("There is no sale started.  You can not perform this function at "
                              "this time.");
    }
    return {};
}

void FunctionTable::add(const QString& code, FunctionNeeds needs,
                        std::function<void(const QString& argument)> run, const QString& refusal)
{
    if (code.size() != 2 || !run)
        throw std::logic_error("a function code is two characters and has a handler: "
                               + code.toStdString());
    // Both checks come before the append, so a refused code leaves the table unchanged.
    if (find(code))
        throw std::logic_error("function code added twice: " + code.toStdString());
    m_entries.append(
        {code, needs, refusal.isEmpty() ? defaultRefusal(needs) : refusal, std::move(run)});
}

const FunctionEntry* FunctionTable::find(const QString& code) const
{
    for (const FunctionEntry& entry : m_entries) {
        // The pointer leads into m_entries, so it must not be kept across a later add or clear.
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

QString FunctionTable::refusalOf(const FunctionEntry& entry, bool saleStarted)
{
    // An empty result means the entry may run, so an entry's refusal text must not be empty where
    // its need can fail; add fills in the default.
    const bool met = entry.needs == FunctionNeeds::Anything
                     || (entry.needs == FunctionNeeds::NoSale && !saleStarted)
                     || (entry.needs == FunctionNeeds::Sale && saleStarted);
    return met ? QString() : entry.refusal;
}

QStringList FunctionTable::codes() const
{
    QStringList codes;
    for (const FunctionEntry& entry : m_entries)
        codes.append(entry.code);
    return codes;
}

} // namespace tavro::terminal
