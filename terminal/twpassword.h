// TwPassword: the password box: the typed (or keypad-entered) password must
// match the one the caller expects before the box closes with OK. Terminal layer
// (shared dialogs).
#pragma once

#include "platform/vcl/form.h"

#include <QString>

class TButton;
class TButtonEdit;
class TDosMove;
class TLabel;

class TwPassword : public TForm
{
    Q_OBJECT

public:
    explicit TwPassword(QWidget* parent = nullptr);

    TLabel* Label1;
    TButtonEdit* ePass;
    TButton* bYes;
    TButton* bNo;
    TDosMove* DosMove1;

    QString ExpectedPassword;
    bool Cancelled = false;

protected:
    void FormActivate() override;
    void FormClose(TCloseAction& Action) override;

private:
    void ePassButtonClick();
};

extern TwPassword* wPassword;
