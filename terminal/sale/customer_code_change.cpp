// The change of a customer's code. Terminal layer (the sale's core).
#include "terminal/sale/customer_code_change.h"

#include "platform/db/filter_parser.h"
#include "platform/db/tbsession.h"
#include "platform/db/tbtable.h"
#include "platform/db/tbtransaction.h"
#include "platform/db/tfield.h"
#include "terminal/sale/sale_core.h"
#include "terminal/tillbrookdm.h"

#include <memory>

namespace tavro::terminal {

namespace {

// A view of its own on a table of the data module's database and session, so
// that the renaming moves none of the views the sale and its dialogs stand on.
std::unique_ptr<TtbTable> ownView(const QString& table)
{
    auto view = std::make_unique<TtbTable>();
    view->setSession(dm->tbSession1);
    view->setDatabaseName(dm->tbKRARMAIN->DatabaseName());
    view->setTableName(table);
    return view;
}

// Every row of `view` whose `field` holds `from` gets `to`.
void renameRows(TtbTable& view, const CustomerCodeColumn& column, const QString& from,
                const QString& to)
{
    const QString field = QString::fromLatin1(column.field);
    if (column.index[0] != '\0') {
        view.setIndexName(QString::fromLatin1(column.index));
        view.Open();
        while (view.FindKey({from})) {
            view.Edit();
            view.FieldByName(field).setAsString(to);
            view.Post();
        }
        return;
    }
    // No index leads with the field: a filter finds the rows (a code change is
    // rare and done by a manager; the value is quoted, never pasted).
    view.setFilter(QStringLiteral("[%1] = %2").arg(field, tavro::db::QuotedFilterValue(from)));
    view.setFiltered(true);
    view.Open();
    for (view.First(); !view.IsEmpty(); view.First()) {
        view.Edit();
        view.FieldByName(field).setAsString(to);
        view.Post();
    }
}

} // namespace

const QList<CustomerCodeColumn>& customerCodeColumns()
{
    static const QList<CustomerCodeColumn> columns{
        {"KRARINVS", "INV_CODE", "INV_CODE"},
        {"KRCSHEAD", "HD_CODE", "HD_CODE"},
        {"KRCSHHST", "HD_CODE", "HD_CODE"},
        {"KRINHIST", "CUST_VEND", "2 - CUST_VEND"},
        {"KRARINFO", "INFO_CUST", ""},
        {"KRARCONT", "CODE", "0 - CODE"},
        {"KRARLONG", "CODE", ""},
        {"KRCRHIST", "CUST_CODE", "CUST_CODE"},
        {"KRRMHEAD", "HD_CODE", ""},
    };
    return columns;
}

CodeChangeResult changeCustomerCode(SaleCore& core, const QString& OldCode, const QString& NewCode)
{
    Q_UNUSED(core);
    const std::unique_ptr<TtbTable> customers = ownView(QStringLiteral("KRARMAIN"));
    customers->setIndexFieldNames(QStringLiteral("CODE"));
    customers->Open();
    const int size = customers->FieldByName(QStringLiteral("CODE")).Size();
    const QString to = NewCode.left(size);
    if (to.trimmed().isEmpty())
        return CodeChangeResult::EmptyCode;
    if (to == OldCode.left(size))
        return CodeChangeResult::SameCode;

    // The checks and the writes are one transaction: no other terminal can give
    // the new code away in between.
    TtbTransaction transaction(*dm->tbSession1);
    if (customers->FindKey({to}))
        return CodeChangeResult::CodeExists;
    if (!customers->FindKey({OldCode}))
        return CodeChangeResult::OldNotFound;
    for (const CustomerCodeColumn& column : customerCodeColumns()) {
        const std::unique_ptr<TtbTable> view = ownView(QString::fromLatin1(column.table));
        renameRows(*view, column, OldCode, to);
    }
    customers->Edit();
    customers->FieldByName(QStringLiteral("CODE")).setAsString(to);
    customers->Post();
    transaction.Commit();
    return CodeChangeResult::Changed;
}

CodeChangeMessage codeChangeMessage(CodeChangeResult result)
{
    switch (result) {
    case CodeChangeResult::EmptyCode:
        return {QStringLiteral("You must enter a value."), QStringLiteral("Error changing code.")};
    case CodeChangeResult::SameCode:
    case CodeChangeResult::CodeExists:
        return {QStringLiteral("The new customer code already exists."),
                QStringLiteral("Error changing code.")};
    case CodeChangeResult::OldNotFound:
        return {QStringLiteral("The customer code that you have entered does not exist."),
                QStringLiteral("Customer not found.")};
    case CodeChangeResult::Changed:
        break;
    }
    return {};
}

} // namespace tavro::terminal
