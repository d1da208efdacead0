// The rebuilt receipt of a stored sale. Terminal layer (the sale's core).
#include "terminal/sale/stored_receipt.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/fileutils.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/textfile.h"
#include "terminal/sale/sale_core.h"
#include "terminal/sale/sale_finish.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/sale/sale_screen.h"
#include "terminal/sale/shared_services.h"
#include "terminal/sale/tender_rules.h"
#include "terminal/tillbrookdm.h"

namespace tavro::terminal {

using namespace tavro::db;
using tavro::rtl::FilledBeyondBlanks;

namespace {

// Rebuilds the receipt text of a stored sale and puts it on the sale screen, for a plain reload or
// for a reprint. ReloadSale collects the header, the lines and the looked-up values from the data
// module's tables, rebuildReceipt turns them into text and counts without touching a table, and
// the result then goes to the sale context and the screen. ReprintSale first swaps the running
// transaction for the stored one, because the reload writes into the context, and afterwards
// relies on the header table still standing on the row the reload found.
QString centred(const QString& text)
{
    return CenterText(text, receiptWidth);
}

// A student line goes before the receipt's last line.
void insertBeforeLast(QStringList& lines, const QString& line)
{
    // With five lines the new one goes in at index 4 and the old last line moves to index 5. The
    // lower bound of 0 lets an empty list take the line as its first.
    lines.insert(std::max<qsizetype>(0, lines.size() - 1), line);
}

} // namespace

RebuiltReceipt rebuildReceipt(const StoredHeader& header, const QList<StoredLine>& lines,
                              const ReceiptSources& sources, const RebuildOptions& options)
{
    RebuiltReceipt r;
    QStringList& out = r.lines;
    const CompanyLines& company = sources.company;
    out << centred(company.name) << company.addr1;
    if (FilledBeyondBlanks(company.addr2, 3))
        out << company.addr2;
    out << company.city + QLatin1Char(' ') + company.state + QLatin1Char(' ') + company.zip
        << QString();

    r.customerSale = header.code != QLatin1String("CASH");
    if (r.customerSale) {
        out << QStringLiteral("Code: ") + header.code << centred(header.name)
            << centred(header.add1);
        if (FilledBeyondBlanks(header.add2, 3))
            out << centred(header.add2);
        out << centred(header.city + QLatin1Char(' ') + header.state + QLatin1Char(' ')
                       + header.zip);
        if (FilledBeyondBlanks(sources.customerPhone, 2))
            out << centred(sources.customerPhone);
        if (FilledBeyondBlanks(sources.customerContact, 2))
            out << centred(sources.customerContact);
        out << QString();
    }

    const QString dateText = DateToStr(header.date);
    if (options.studentExport) {
        out << Format(QStringLiteral("Trans %-7.0f %s   %s"), header.tran, dateText,
                      FormatDateTime(QStringLiteral("hh:mm"), header.time))
            << Format(QStringLiteral("Oper %-5s                Station %-5s"), header.oper,
                      header.stat);
    } else {
        out << Format(QStringLiteral("Trans %-7.0f %s   %s"), header.tran, dateText,
                      FormatDateTime(QStringLiteral("hh:mm am/pm"), header.time))
            << Format(QStringLiteral("Oper %-5s Slsp %-5s      Stat %-5s"), header.oper,
                      header.slsp, header.stat);
    }
    out << QString();

    // The codes keep the order of the slots, so a position found in this list is also the position
    // of the slot itself.
    QStringList slotCodes;
    for (const ReceiptSlot& slot : sources.tenderSlots)
        slotCodes << slot.code;

    for (const StoredLine& line : lines) {
        // An item line with the code "NO" prints no item text and is not counted, but it still
        // passes through the student steps below.
        if (line.isItem() && line.tcode != QLatin1String("NO")) {
            // Rounding is done line by line before adding: two lines of 0.4 add 0 units but 2
            // lines.
            r.unitCount += static_cast<int>(Round(line.quantity));
            r.lineCount += 1;
            const auto known = sources.items.constFind(line.item);
            const bool found = known != sources.items.constEnd();
            // The test of `found` comes before the entry is read, since the iterator may be the
            // end of the hash. An item that is not on file prints the code stored on the line,
            // even when manufacturer codes are asked for.
            const QString code = options.printManuf && found ? known->manfCode : line.item;
            if (options.noCode)
                out << descriptionAmountLine(line.desc, line.ext);
            else
                out << itemAmountLine(code, line.ext) << line.desc;
            // Only a quantity of exactly 1 goes without the quantity line; fractions and negative
            // quantities get one.
            if (line.quantity != 1) {
                if (found && known->package)
                    out << packageQuantityLine(line.quantity);
                out << quantityAtPriceLine(line.quantity, line.price);
            }
        } else if (line.type == QLatin1String("M")) {
            // A department sale as the department sale prints it, not counted.
            out << itemAmountLine(line.item, line.ext) << line.desc;
        }

        // From here to the tender step the line's type does not matter: the student is looked up
        // by the line's BD_SLSP value, whatever kind of line it is.
        const auto student = sources.studentNames.constFind(line.slsp);
        const bool studentFound = student != sources.studentNames.constEnd();
        if (options.studentExport) {
            const auto answer = sources.answers.constFind(line.ref);
            if (answer != sources.answers.constEnd() && studentFound) {
                QString text;
                // The request mark is printed when the student changes. Further lines of the same
                // student in a row repeat the name without it.
                if (line.slsp != r.lastStudentCode) {
                    text = Format(*answer ? QStringLiteral("%-5s %-25sReq-Y")
                                          : QStringLiteral("%-5s %-25sReq-N"),
                                  line.slsp, *student);
                    r.lastStudentCode = line.slsp;
                } else {
                    text = Format(QStringLiteral("%-5s %-25s"), line.slsp, *student);
                }
                insertBeforeLast(out, text);
            }
        }
        // When the export step has just printed this student, the last code already matches and
        // the name is not printed twice. This step still prints a student whose line has no answer
        // row.
        if (options.printStudent && studentFound && line.slsp != r.lastStudentCode) {
            insertBeforeLast(out, Format(QStringLiteral("%-5s %-25s"), line.slsp, *student));
            r.lastStudentCode = line.slsp;
        }

        if (line.type == QLatin1String("T")) {
            // tenderSlotFor counts slots from 1 and the array from 0, hence the subtraction. at()
            // throws on a position outside the array instead of reading past it.
            const ReceiptSlot& slot
                = sources.tenderSlots.at(tenderSlotFor(slotCodes, line.tcode) - 1);
            if (slot.printSign)
                out << QString() << QStringLiteral("Signature  X _________________________")
                    << QString();
            out << QString() << Format(QStringLiteral("%s  %11.2m"), slot.desc, line.ext);
        } else if (line.type == QLatin1String("C")) {
            out << line.desc;
        }
    }
    return r;
}

std::optional<RebuiltReceipt> ReloadSale(SaleCore& core, double tran)
{
    TtbTable& head = *dm->tbkrcshead;
    // Leaving here, before the context or the screen is touched, is what lets ReprintSale put the
    // running sale back after a failed lookup. On success the header table stays on this row, and
    // the balance is read from it further down.
    if (!findOn(head, QStringLiteral("HD_TRAN"), {tran}))
        return std::nullopt;
    const TerminalSettings& settings = core.settings();

    StoredHeader header;
    header.tran = num(head, "HD_TRAN");
    header.code = str(head, "HD_CODE");
    header.name = str(head, "HD_BNAME");
    header.add1 = str(head, "HD_BADD1");
    header.add2 = str(head, "HD_BADD2");
    header.city = str(head, "HD_BCITY");
    header.state = str(head, "HD_BSTATE");
    header.zip = str(head, "HD_BZIP");
    header.date = date(head, "HD_DATE");
    header.time = time(head, "HD_STIME");
    header.oper = str(head, "HD_OPER");
    header.slsp = str(head, "HD_SLSP");
    header.stat = str(head, "HD_STAT");
    const QList<StoredLine> lines = readLines(*dm->tbkrcsbody);

    ReceiptSources sources;
    TtbTable& company = *dm->tbkrmninfo;
    company.First();
    if (!company.IsEmpty())
        sources.company = {str(company, "NAME"),  str(company, "ADDR1"), str(company, "ADDR2"),
                           str(company, "CITY"),  str(company, "STATE"), str(company, "ZIP"),
                           str(company, "PHONE1")};
    // For a cash sale, a closed customer file or an unknown code, phone and contact stay empty.
    // The name and address come from the sale's header either way.
    if (header.code != QLatin1String("CASH") && dm->tbKRARMAIN->Active()
        && findOn(*dm->tbKRARMAIN, QStringLiteral("CODE"), {header.code})) {
        sources.customerPhone = str(*dm->tbKRARMAIN, "TELE1");
        sources.customerContact = str(*dm->tbKRARMAIN, "CONTACT");
    }
    TtbTable& items = *dm->tbkrinmainlook;
    const bool studentExport = settings.FameExport || settings.GemCorExport;
    TtbTable& students = *dm->tbKRSTMAIN;
    TtbTable& answers = *dm->tbKRSTCANS;
    // Gathers the lookups for all lines up front. A found item or student is read once however
    // many lines name it; one that is not found is not remembered and is searched again for its
    // next line.
    for (const StoredLine& line : lines) {
        if (line.isItem() && !sources.items.contains(line.item) && items.Active()
            && findOn(items, QStringLiteral("CODE"), {line.item}))
            sources.items.insert(line.item, {str(items, "MANF_CODE"),
                                             str(items, "PRICE_HOW") == QLatin1String("P")});
        if ((studentExport || settings.PrintStudent) && students.Active()
            && !sources.studentNames.contains(line.slsp)
            && findOn(students, QStringLiteral("CODE"), {line.slsp}))
            sources.studentNames.insert(line.slsp, Copy(str(students, "LASTNAME") + QLatin1Char(',')
                                                            + str(students, "FIRSTNAME"),
                                                        1, 25));
        // Order number 0 is the question whose answer becomes the Req-Y or Req-N mark. A missing
        // row leaves the line out of the hash, which differs from a stored answer of no.
        if (studentExport && answers.Active() && answers.FindKey({line.tran, line.ref, 0}))
            sources.answers.insert(line.ref, str(answers, "ANSWER") == QLatin1String("TRUE"));
    }
    // Without a station row the slots keep their blank codes and descriptions, and no signature
    // line is asked for.
    if (locateStation(core)) {
        const TtbTable& station = *dm->tbkrcsstat;
        // The station's numbered fields start at 1 and the array at 0, so field 1 fills element 0.
        for (int i = 1; i <= tenderSlotCount; ++i)
            sources.tenderSlots[i - 1]
                = {strAt(station, "TN_CODE", i), strAt(station, "TN_DESC", i),
                   strAt(station, "PRINT_SIGN", i) == QLatin1String("Y")};
    }

    RebuiltReceipt rebuilt = rebuildReceipt(
        header, lines, sources,
        {studentExport, settings.PrintManuf, settings.NoCode, settings.PrintStudent});
    SaleContext& context = core.context();
    // The counts are assigned and not added, so reloading the same sale twice does not double
    // them.
    context.Sale.LineCount = rebuilt.lineCount;
    context.Sale.UnitCount = rebuilt.unitCount;
    context.Sale.LastStudentCode = rebuilt.lastStudentCode;
    if (rebuilt.customerSale)
        context.setCustomer(header.code, context.PriceLevel());
    SaleScreen& screen = core.screen();
    screen.ClearReceipt();
    screen.AddReceiptLines(rebuilt.lines);
    screen.ShowLineCounts(lineCountsCaption(rebuilt.lineCount, rebuilt.unitCount));
    screen.ShowBalance(QStringLiteral("Balance"), num(head, "HD_BAL"), BalanceColour::Red);
    return rebuilt;
}

bool ReprintSale(SaleCore& core, double tran)
{
    SaleContext& context = core.context();
    const bool wasRunning = context.SaleStarted();
    // The number is kept before finishSale ends the running sale, because the way back after a
    // failed reload needs it.
    const double running = wasRunning ? context.Tran() : 0;
    if (wasRunning)
        context.finishSale();
    context.startSale(tran);
    // When the sale is not found, the context is finished again and the earlier transaction number
    // restarted, if there was one. After a successful reprint the earlier sale is not resumed
    // here.
    if (!ReloadSale(core, tran)) {
        context.finishSale();
        if (wasRunning)
            context.startSale(running);
        return false;
    }
    const TtbTable& head = *dm->tbkrcshead;
    QStringList tail{
        QString(), Format(QStringLiteral("Balance        %11.2m"), num(head, "HD_BAL")), QString()};
    // The name has no folder, so the file is looked for in the current directory: a station stored
    // as "01 " gives "01_Message.txt". A missing file adds nothing to the receipt.
    const QString notes = Trim(str(head, "HD_STAT")) + QStringLiteral("_Message.txt");
    if (FileExists(notes))
        tail << tavro::rtl::loadLines(notes);
    core.screen().AddReceiptLines(tail);
    FinishSale(core, true, true);
    return true;
}

} // namespace tavro::terminal
