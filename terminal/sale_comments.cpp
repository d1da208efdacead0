// Comment lines of a sale (type "C" lines of KRCSBODY and lines of the live
// receipt) and the category message shown when an item of a flagged category is
// added. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/rich_edit.h"
#include "terminal/function_codes.h"
#include "terminal/sale/sale_rows.h"
#include "terminal/tillbrookdm.h"

namespace {

const QString kMessageCaption = QStringLiteral("TavroPOS Message");
// BD_DESC holds 30 characters; the receipt on screen shows the line whole.
constexpr int kCommentWidth = 30;

} // namespace

void TForm1::AddComment(const QString& Text)
{
    if (!Context().OperatorValid()) {
        MessageOk(QStringLiteral("You can not add an item because there is no operator logged in."),
                  kMessageCaption);
        eOper->SetFocus();
        return;
    }
    if (eStat->Text() <= QLatin1String("   ")) {
        MessageOk(QStringLiteral("You can not add an item because there is no station logged in."),
                  kMessageCaption);
        eStat->SetFocus();
        return;
    }
    TStringList lines;
    if (!Text.isEmpty())
        lines.setText(Text);
    else
        lines.setText(CommentsPrompt(QStringLiteral("Enter Comments"),
                                     QStringLiteral("Enter Comments"), 99, kCommentWidth));
    if (lines.Text().isEmpty())
        return;
    if (!Context().SaleStarted() && !StartSale(QStringLiteral("CASH")))
        return;

    TtbTable& head = tavro::terminal::locateSaleHeader(Core());
    TtbTable& body = *dm->tbkrcsbody;
    for (int i = 0; i < lines.Count(); ++i) {
        const QString line = lines.Strings(i);
        RichEdit1->Lines()->Add(line);
        head.Edit();
        const double ref
            = head.FieldByName(QStringLiteral("HD_REF")).AsFloat() + tavro::terminal::lineRefStep;
        head.FieldByName(QStringLiteral("HD_REF")).setAsFloat(ref);
        body.Append();
        body.FieldByName(QStringLiteral("BD_TRAN"))
            .setAsFloat(head.FieldByName(QStringLiteral("HD_TRAN")).AsFloat());
        body.FieldByName(QStringLiteral("BD_REF")).setAsFloat(ref);
        body.FieldByName(QStringLiteral("BD_TYPE")).setAsString(QStringLiteral("C"));
        body.FieldByName(QStringLiteral("BD_DESC")).setAsString(line.left(kCommentWidth));
        body.FieldByName(QStringLiteral("BD_STORE"))
            .setAsString(head.FieldByName(QStringLiteral("HD_STORE")).AsString());
        body.Post();
        head.Post();
    }
}

bool TForm1::CategoryMessage(const QString& Category)
{
    if (!Settings().CatMessages || !dm->tbKRINCATS->Active())
        return true;
    TtbTable& cats = *dm->tbKRINCATS;
    if (cats.FindKey({Category}) && cats.FieldByName(QStringLiteral("ID")).AsString() == "Y")
        MessageOk(cats.FieldByName(QStringLiteral("QUESTIONA")).AsString(), kMessageCaption);
    return true;
}

namespace tavro::terminal {

void addCommentFunctionCodes(FunctionTable& table, TForm1& form)
{
    // GC asks for the comment's text.
    table.add(QStringLiteral("GC"), FunctionNeeds::Anything,
              [&form](const QString&) { form.AddComment(QString()); });
}

} // namespace tavro::terminal
