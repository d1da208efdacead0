// TKRCSMPOS, "Paid Out": cash taken from the drawer for an expense, with its
// amount, description and expense account; OK records it
// (terminal/sale/paid_out.h) and prints its receipt when the station asks for
// one. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"
#include "terminal/sale/paid_out.h"

class TButton;
class TButtonEdit;
class TDosMove;
class TEdit;
class TLabel;

class TKRCSMPOS : public TForm
{
    Q_OBJECT

public:
    explicit TKRCSMPOS(QWidget* parent = nullptr);
    ~TKRCSMPOS() override;

    TLabel* Label1;
    TButtonEdit* eAmount;
    TLabel* Label2;
    TButtonEdit* eDesc;
    TLabel* Label3;
    TEdit* eAcct;
    TLabel* Label4;
    TEdit* eDept;
    TButton* dxButton1;
    TButton* bYes;
    TButton* bNo;
    TDosMove* DosMove1;

    // Records the paid out of the dialog's entry.
    void PostPaidOut();
    // Prints the receipt of the paid out just recorded.
    void PrintPaidOutReceipt();
    void dxButton1Click();
    void bYesClick();

protected:
    void FormCreate() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void eAmountButtonClick();
    void eDescButtonClick();

    tavro::terminal::PaidOutReceipt m_receipt;
};

extern TKRCSMPOS* KRCSMPOS;
