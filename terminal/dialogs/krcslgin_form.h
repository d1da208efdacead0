// Tkrcslgin: the station login and logout dialog: login opens the station's
// shift row in KRCSZFIL with its starting cash and a copy of the station's
// tender slots, logout stamps it with the time and ending cash. Terminal layer
// (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TButtonEdit;
class TDateEdit;
class TDosMove;
class TLabel;
class TTimeEdit;

class Tkrcslgin : public TForm
{
    Q_OBJECT

public:
    explicit Tkrcslgin(QWidget* parent = nullptr);
    ~Tkrcslgin() override;

    TLabel* Label1;
    TButtonEdit* eStat;
    TLabel* Label2;
    TDateEdit* cxDateEdit1;
    TLabel* Label3;
    TTimeEdit* cxTimeEdit1;
    TLabel* Label4;
    TButtonEdit* eStartCash;
    TButton* bYes;
    TButton* bNo;
    TDosMove* DosMove1;

    // 0 = login, 1 = logout; set by the caller before showing.
    int LoginMode = 0;

    void bYesClick();
    void bNoClick();

protected:
    void FormActivate() override;
    void FormClose(TCloseAction& Action) override;

private:
    void eStatButtonClick();
    void eStartCashButtonClick();
    // Shows a refusal and keeps the dialog open on the station field.
    void refuse(const QString& text, bool clearStation);

    bool CanClose = false;
};

extern Tkrcslgin* krcslgin;
