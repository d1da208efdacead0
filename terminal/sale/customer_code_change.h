// The change of a customer's code: every table that holds a customer code is
// renamed from the old code to the new one, and the customer row last, all in
// one transaction, so that an error anywhere leaves every table as it was.
// Terminal layer (the sale's core).
#pragma once

#include <QString>
#include <QStringList>

namespace tavro::terminal {

class SaleCore;

enum class CodeChangeResult {
    Changed,
    EmptyCode,   // the new code is empty or blank
    SameCode,    // the new code, cut to the field's size, is the old one
    CodeExists,  // the new code is another customer's
    OldNotFound, // no customer has the old code
};

// A table and field holding a customer code, with the index that finds it
// (empty: the rows are found by a filter on the field).
struct CustomerCodeColumn
{
    const char* table;
    const char* field;
    const char* index;
};
// Every place of the store's customer codes but the customer row itself, in the
// order they are renamed: invoices, sale headers, their history, item history,
// information answers, contacts, long-term receivables, reward history and the
// head-office copies of the headers.
const QList<CustomerCodeColumn>& customerCodeColumns();

// Renames customer OldCode to NewCode (as typed; cut to the code field's size).
// Nothing is written unless the result is Changed; an error of the access layer
// (a row another terminal holds) rolls everything back and is raised.
CodeChangeResult changeCustomerCode(SaleCore& core, const QString& OldCode, const QString& NewCode);

// The message and caption the sale screen shows for a result other than Changed.
struct CodeChangeMessage
{
    QString text;
    QString caption;
};
CodeChangeMessage codeChangeMessage(CodeChangeResult result);

} // namespace tavro::terminal
