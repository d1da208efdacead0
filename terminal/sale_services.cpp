// The sale screen's shared dialog services as free functions: the prompts fill
// the shared dialogs, show them through the modal host and read them back.
// Terminal layer.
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
