// Tkrtcclki: the operator clock in and out dialog. The operator enters the
// operator password; clocking in adds the operator's KRTCMAIN row, clocking out
// moves it to the clock history (terminal/sale/operator_clock.h). Terminal layer
// (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TButtonEdit;
class TDateEdit;
class TDosMove;
class TLabel;
class TTimeEdit;

class Tkrtcclki : public TForm
{
    Q_OBJECT

public:
    explicit Tkrtcclki(QWidget* parent = nullptr);
    ~Tkrtcclki() override;

    TLabel* Label1;
    TButtonEdit* eOper;
    TLabel* Label2;
    TDateEdit* cxDateEdit1;
    TLabel* Label3;
    TTimeEdit* cxTimeEdit1;
    TButton* bYes;
    TButton* bNo;
    TDosMove* DosMove1;

    // 0 = clock in, 1 = clock out; set by the caller before showing.
    int ClockMode = 0;

    void SetClockInCaptions();
    void SetClockOutCaptions();
    void bYesClick();
    void bNoClick();

protected:
    void FormActivate() override;
    void FormClose(TCloseAction& Action) override;

private:
    void eOperButtonClick();

    bool CanClose = false;
};

extern Tkrtcclki* krtcclki;
