// TwGetTran: the dialog "Enter Tip Info." that asks for the transaction number
// of an earlier card sale and the tip to add to it. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TButtonEdit;
class TDosMove;
class TLabel;

class TwGetTran : public TForm
{
    Q_OBJECT

public:
    explicit TwGetTran(QWidget* parent = nullptr);
    ~TwGetTran() override;

    TLabel* Label1;
    TButtonEdit* txtTran;
    TLabel* Label2;
    TButtonEdit* txtTip;
    TButton* dxButton11;
    TButton* bNo;
    TDosMove* DosMove1;

    void txtTranPropertiesButtonClick();
    void txtTipPropertiesButtonClick();

protected:
    void FormShow() override;
};

extern TwGetTran* wGetTran;
