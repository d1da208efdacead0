// The sale screen's shared services as free functions: the prompts fill the
// shared dialogs, show them through the modal host and read them back; the rest
// are plain text and number helpers. Terminal layer.
#include "terminal/sale_services.h"

#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strutils.h"
#include "platform/rtl/textfile.h"
#include "platform/vcl/application.h"
#include "platform/vcl/button.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/edit.h"
#include "platform/vcl/label.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/page_control.h"
#include "terminal/twcomments.h"
#include "terminal/twmessageok.h"
#include "terminal/twmessageyesno.h"
#include "terminal/twtouchpad.h"

namespace {

void processPendingMessages()
{
    if (Application)
        Application->ProcessMessages();
}

} // namespace

void MessageOk(const QString& Text, const QString& Caption)
{
    if (!wMessageOk) {
        // Start-up: the data module reports before the dialogs are made.
        MessageDlgCaption(Caption, Text, mtInformation, mbOK);
        processPendingMessages();
        return;
    }
    wMessageOk->Label1->setCaption(Text);
    wMessageOk->setCaption(Caption);
    wMessageOk->ShowModal();
    processPendingMessages();
}

int MessageYesNo(const QString& Text, const QString& Caption, const QString& YesCaption,
                 const QString& NoCaption)
{
    Q_ASSERT(wMessageYesNo);
    wMessageYesNo->Label1->setCaption(Text);
    wMessageYesNo->setCaption(Caption);
    wMessageYesNo->bYes->setCaption(YesCaption);
    wMessageYesNo->bNo->setCaption(NoCaption);
    const int result = wMessageYesNo->ShowModal();
    processPendingMessages();
    return result;
}

void TouchpadPrompt(const QString& Caption, bool Numeric, const QString& Initial, QString& Value)
{
    TouchpadPrompt(Caption, Numeric, Initial, Value, false);
}

void TouchpadPrompt(const QString& Caption, bool Numeric, const QString& Initial, QString& Value,
                    bool Password)
{
    Q_ASSERT(wTouchpad);
    Value.clear();
    wTouchpad->setPassword(Password);
    wTouchpad->eValue->setText(Initial);
    wTouchpad->Numeric = Numeric;
    wTouchpad->setActiveControl(wTouchpad->eValue);
    wTouchpad->setCaption(Caption);
    wTouchpad->PageControl1->setActivePageIndex(TwTouchpad::NumberPage);
    wTouchpad->FitToPage();
    wTouchpad->CanClose = false;
    if (wTouchpad->ShowModal() == mrOk)
        Value = wTouchpad->eValue->Text();
    processPendingMessages();
}

QString CommentsPrompt(const QString& Prompt, const QString& Caption, int Lines, int MaxLen)
{
    Q_ASSERT(wComments);
    QString result;
    wComments->Memo1->Clear();
    wComments->setActiveControl(wComments->Memo1);
    wComments->setCaption(Caption);
    wComments->Label1->setCaption(Prompt);
    wComments->Memo1->setMaxLength(Lines > 1 ? 999 : MaxLen);
    if (wComments->ShowModal() == mrOk)
        result = wComments->Memo1->Text();
    processPendingMessages();
    return result;
}

QString CenterText(const QString& S, int Width)
{
    const int length = Length(S);
    if (Width < length)
        return S;
    const int padded = Width / 2 - length / 2 + length;
    return S.rightJustified(padded, QLatin1Char(' '));
}

QString FormatDecimals(double Value, int Decimals)
{
    return Trim(Format(QStringLiteral("%*.*f"), 7, Decimals, Value));
}

double Round2(double Value)
{
    double r = StrToFloat(Format(QStringLiteral("%.2f"), Value));
    // The half-cent step is for amounts stored just below the half. The
    // formatter already rounds a negative half away from zero, so a negative
    // amount keeps the formatted rounding instead of being pushed back up.
    if (Value >= 0 && (Value - r) * 10000 > 49.999999)
        r += 0.01;
    return r;
}

QString TransTypeText(const QString& TypeCode)
{
    struct Entry
    {
        const char* code;
        const char* text;
    };
    static constexpr Entry table[] = {
        {"I", "Invoice"}, {"O", "Open   "}, {"D", "Deleted"}, {"R", "Return "}, {"V", "VOID"},
        {"S", "Order  "}, {"C", "Closed "}, {"P", "Pd. Out"}, {"A", "Payment"},
    };
    for (const Entry& entry : table) {
        if (TypeCode == QLatin1String(entry.code))
            return QString::fromLatin1(entry.text);
    }
    return {};
}

QString ReadFirstLine(const QString& FileName)
{
    const QStringList lines = tavro::rtl::loadLines(FileName);
    if (lines.isEmpty())
        throw EInOutError(QStringLiteral("Read beyond end of file \"%1\"").arg(FileName));
    return Trim(lines.first());
}
