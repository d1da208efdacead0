// Twkrarmpay: the entry form "Payment on Account": the chosen customer with
// its balance, the payment type from the station's tender slots, the amount,
// check number, description and approval. PaymentOnAccount prepares it, shows
// it and reads the entries back. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TCalcEdit;
class TComboBox;
class TDateEdit;
class TDosMove;
class TEdit;
class TLabel;

class Twkrarmpay : public TForm
{
    Q_OBJECT

public:
    explicit Twkrarmpay(QWidget* parent = nullptr);
    ~Twkrarmpay() override;

    TLabel* Label1;
    TLabel* lCode;
    TLabel* Label2;
    TLabel* lName;
    TLabel* Label9;
    TLabel* lBalance;
    TLabel* Label8;
    TComboBox* cxComboBox1;
    TLabel* Label3;
    TCalcEdit* cxCurrencyEdit1;
    TLabel* Label4;
    TEdit* cxTextEdit1;
    TLabel* Label5;
    TDateEdit* cxDateEdit1;
    TLabel* Label6;
    TEdit* cxTextEdit2;
    TLabel* Label7;
    TEdit* cxTextEdit3;
    TButton* bYes;
    TButton* bNo;
    TDosMove* DosMove1;

    // Fills the form from the customer `CustomerCode` and the tender slots of
    // the running terminal's station (both found by key).
    void PreparePayment(const QString& CustomerCode);

protected:
    void FormKeyPress(QChar& Key) override;
};

extern Twkrarmpay* krarmpay;
