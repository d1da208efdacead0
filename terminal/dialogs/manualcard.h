// TwManual: the three-step touch wizard "Manual Credit Card" that keys a card
// number on a keypad and picks the expiry month and year from button groups;
// only the card dialog opens it. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TEdit;
class TLabel;
class TPageControl;
class TPanel;
class TTabSheet;
class TfcButtonGroup;
class TfcShapeBtn;

class TwManual : public TForm
{
    Q_OBJECT

public:
    // The year page offers the current year and the next ten.
    static constexpr int yearCount = 11;

    explicit TwManual(QWidget* parent = nullptr);
    ~TwManual() override;

    TPanel* Panel1;
    TLabel* Label1;
    TEdit* eValue;
    TButton* dxButton28; // Clear
    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TLabel* Label4;
    TButton* dxButton29; // Next
    TButton* bCancel;
    TTabSheet* TabSheet2;
    TLabel* Label2;
    TfcButtonGroup* fcButtonGroup1; // months "01" to "12"
    TTabSheet* TabSheet3;
    TLabel* Label3;
    TfcButtonGroup* fcButtonGroup2; // years

    // The card dialog's preparation before each showing: the card text
    // emptied, both selections released, the cancel flag cleared, the first
    // page active, and the years from the current one.
    void Prepare();

    // The keypad's digit buttons, 0 to 9.
    TButton* DigitButton(int digit) const;

    void dxButton28Click();
    void dxButton29Click();
    void fcButtonGroup1Click();
    void fcButtonGroup2Click();
    void bCancelClick();
    void eValueEnter();

protected:
    void FormCreate() override;
    void FormClose(TCloseAction& Action) override;

private:
    void pageChanged();

    bool Cancelled = false;
    TButton* m_digits[10] = {};
};

extern TwManual* wManual;
