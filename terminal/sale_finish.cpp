// The end of every sale on the sale screen: the receipt's closing lines, its
// copy file, the drawer, the receipt printing, the invoice questions and the
// reset for the next sale; and notes files added to the receipt. Terminal layer
// (TForm1).
#include "terminal/function_codes.h"
#include "terminal/sale/receipt_finish.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/group_box.h"
#include "platform/vcl/label.h"
#include "platform/vcl/rich_edit.h"

using namespace tavro::terminal;

namespace {

const QString errorCaption = QStringLiteral("TavroPOS Error");

QString field(const TtbTable& table, const QString& name)
{
    return table.FieldByName(name).AsString();
}

void addLines(TForm1& form, const QStringList& lines)
{
    for (const QString& line : lines)
        form.RichEdit1->Lines()->Add(line);
}

void addNutrition(TForm1& form)
{
    TtbTable& body = *dm->tbkrcsbody;
    TtbTable& detl = *dm->tbKRINDETL;
    TtbTable& nutr = *dm->tbKRINNUTR;
    if (!detl.Active())
        detl.Open();
    for (body.First(); !body.Eof(); body.Next()) {
        if (field(body, QStringLiteral("BD_TYPE")) != QLatin1String("I"))
            continue;
        if (!detl.FindKey({field(body, QStringLiteral("BD_ITEM"))}))
            continue;
        const double quantity = body.FieldByName(QStringLiteral("BD_QUAN")).AsFloat();
        for (int k = 0; k < nutritionValueCount; ++k)
            form.Context().Sale.NutritionTotals[k]
                += detl.FieldByName(QStringLiteral("DETL_INFO%1").arg(k + 1)).AsFloat() * quantity;
    }
    if (!nutr.Active()) {
        nutr.Open();
        nutr.First();
    }
    NutritionValues totals;
    const auto& sums = form.Context().Sale.NutritionTotals;
    std::copy(sums.begin(), sums.end(), totals.begin());
    NutritionTexts names, units;
    for (int k = 0; k < nutritionValueCount; ++k) {
        names[k] = field(nutr, QStringLiteral("Code%1").arg(k + 1));
        units[k] = field(nutr, QStringLiteral("UOM%1").arg(k + 1));
    }
    addLines(form, nutritionLines(totals, names, units));
}

void addCustomerNotes(TForm1& form, const QString& customer)
{
    TtbTable& info = *dm->tbKRARINFO;
    TtbTable& customers = *dm->tbKRARMAIN;
    // The notes table opens at start-up only with the setting; without it, or
    // for a customer no longer on file, there are no notes to add.
    if (!info.Active() || !customers.Active() || !customers.FindKey({customer}))
        return;
    if (!info.FindKey({field(customers, QStringLiteral("TYPE")), customer}))
        return;
    QStringList subFields;
    for (int k = 1; k <= 15; ++k)
        subFields << field(info, QStringLiteral("INFO_FLD1S%1").arg(k));
    addLines(form, customerNoteLines(field(info, QStringLiteral("INFO_FLD1")),
                                     field(info, QStringLiteral("INFO_FLD2")), subFields));
}

void resetForNextSale(TForm1& form)
{
    form.Context().finishSale();
    form.RichEdit1->Lines()->Clear();
    form.gbCust->Hide();
    form.gbSale->Hide();
    form.llines->setCaption(QString());
    form.SaleDone = true;
    form.eStat->setEnabled(true);
}

} // namespace

// The sale has been stored by the caller when this runs, so a device that fails
// here must not leave it on the screen: print and drawer failures are told to the
// operator (who can ask for a reprint) and the finishing goes on; any other
// failure still clears the screen before it is reported.
void TForm1::FinishSale(bool DoPrint, bool ForcePrint)
{
    const tavro::terminal::TerminalSettings& settings = Settings();
    TtbTable& stat = *dm->tbkrcsstat;
    TtbTable& head = *dm->tbkrcshead;
    try {
        tavro::terminal::locateSaleHeader(Core());
        tavro::terminal::locateStation(Core());
        if (field(stat, QStringLiteral("IPR")) == QLatin1String("Y"))
            KitchenTickets();

        if (settings.UseNutrition)
            addNutrition(*this);

        addLines(*this, stationMessageLines(field(stat, QStringLiteral("MESS1")),
                                            field(stat, QStringLiteral("MESS2")),
                                            field(stat, QStringLiteral("MESS3"))));

        const QString customer = field(head, QStringLiteral("HD_CODE"));
        if (settings.CustomerNotes && customer != QLatin1String("CASH"))
            addCustomerNotes(*this, customer);

        addLines(*this, feedLines(settings.EndLines));

        if (settings.SaveReceipts)
            tavro::rtl::saveLines(
                RichEdit1->Lines()->toStringList(),
                receiptFileName(head.FieldByName(QStringLiteral("HD_TRAN")).AsFloat()));

        if (DoPrint) {
            if (head.FieldByName(QStringLiteral("HD_TEND")).AsFloat() != 0) {
                try {
                    OpenCashDrawer();
                } catch (const Exception& e) {
                    MessageOk(QStringLiteral("The cash drawer could not be opened: ") + e.Message(),
                              errorCaption);
                }
            }
            bool print = settings.AskPrintReceipt == QLatin1String("Y") || ForcePrint;
            if (!print && settings.AskPrintReceipt == QLatin1String("A"))
                print = MessageYesNo(QStringLiteral("Would you like to print a receipt?"),
                                     QStringLiteral("Print Receipt"), QStringLiteral("&Yes"),
                                     QStringLiteral("&No"))
                        == mrYes;
            if (print) {
                try {
                    PrintReceipt(ForcePrint);
                } catch (const Exception& e) {
                    MessageOk(QStringLiteral("The receipt could not be printed: ") + e.Message(),
                              errorCaption);
                }
            }
        }

        if ((settings.FameExport || settings.GemCorExport)
            && field(head, QStringLiteral("HD_TYPE")) == QLatin1String("I")) {
            if (field(head, QStringLiteral("HD_SLSP")) != QLatin1String("NONE")) {
                InvoiceQuestions(head.FieldByName(QStringLiteral("HD_TRAN")).AsFloat());
            } else {
                head.Edit();
                head.FieldByName(QStringLiteral("HD_DINE_IN")).setAsString(QStringLiteral("Y"));
                head.Post();
            }
        }
    } catch (...) {
        resetForNextSale(*this);
        throw;
    }
    resetForNextSale(*this);

    PoleDisplay(Copy(field(stat, QStringLiteral("PD_MESS")), 1, poleWidth), QStringLiteral(" "));
}

void TForm1::PrintReceipt(bool Force)
{
    if (!locateStation(Core()))
        return;
    const QString print = field(*dm->tbkrcsstat, QStringLiteral("PRINT"));
    if ((print == QLatin1String("X") || print == QLatin1String("L")) && !Force)
        return;
    const QStringList lines = RichEdit1->Lines()->toStringList();
    const int copies = receiptCopyCount(Context().ReceiptCopies(), Context().Sale.ExtraCopies);
    for (int copy = 0; copy < copies; ++copy)
        PrintLines(lines, Settings().PrinterName);
}

// The function code AN checks for a running sale; a tender adds its station's
// notes file only while its sale runs.
void TForm1::AddNotesFile(const QString& FileName)
{
    addLines(*this, tavro::rtl::loadLines(FileName));
}

namespace tavro::terminal {

void addNotesFunctionCodes(FunctionTable& table, TForm1& form)
{
    table.add(
        QStringLiteral("AN"), FunctionNeeds::Sale,
        [&form](const QString& argument) { form.AddNotesFile(argument); },
        QStringLiteral("There is no sale started notes can not be added at this time."));
}

} // namespace tavro::terminal
