// Department sales: an amount rung up on a sales department of KRCSSLDP instead
// of a stocked item, as an "M" line of quantity 1. The line and the header's
// totals are stored together; TForm1::DepartmentSale asks the amount and shows
// the result. Terminal layer (the sale's core).
#pragma once

#include <QString>

#include <optional>

namespace tavro::terminal {

class SaleCore;

// The department row as the sale line takes it.
struct Department
{
    QString code;
    QString desc;
    int comm = 0;
    QString txbl;
};

// The department of `code`, found by key; none when it is not on file.
std::optional<Department> findDepartment(const QString& code);

// The line's taxable flag: the department's, "N" when the sale's customer is untaxed.
QString departmentTaxable(const Department& department, bool customerUntaxed);

// What a stored department line shows.
struct DepartmentLine
{
    double lineRef = 0; // its BD_REF
    QString item;       // BD_ITEM, the department code
    QString desc;
    double extension = 0;
};

// Appends the department line of `amount` to the running sale and adds it and its
// tax to the header's totals in one transaction: the line takes the next line
// reference, so items chosen for it can be linked to it. None, with nothing stored, after a
// message when it could not be written.
std::optional<DepartmentLine> addDepartmentLine(SaleCore& core, const Department& department,
                                                double amount);

} // namespace tavro::terminal
