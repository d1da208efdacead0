// TwComments: the on-screen keyboard that CommentsPrompt shows: a prompt, a
// memo for the text and a full keyboard of digits and letters. Terminal layer
// (shared dialogs).
#pragma once

#include "platform/vcl/form.h"

class TLabel;
class TMemo;

class TwComments : public TForm
{
    Q_OBJECT

public:
    explicit TwComments(QWidget* parent = nullptr);

    TLabel* Label1;
    TMemo* Memo1;

private:
    void appendText(const QString& text);
    void backspaceClick();
    void clearClick();
};

extern TwComments* wComments;
