// TwSerial: the serial numbers of a serialised item being sold or returned: one
// number per piece, each checked against the serial numbers in stock in the
// sale's store, the dialog closing by itself once enough were accepted.
// Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TButtonEdit;
class TLabel;
class TListBox;

class TwSerial : public TForm
{
    Q_OBJECT

public:
    explicit TwSerial(QWidget* parent = nullptr);
    ~TwSerial() override;

    TLabel* Label1;
    TButtonEdit* eSerial;
    TLabel* Label2;
    TLabel* lItem;
    TLabel* lCount;
    TListBox* lbSerials; // the accepted numbers, in the order entered
    TButton* bYes;
    TButton* bNo;
    TButton* dxButton1;

    // Set by the caller before showing (TForm1::EnterSerials): the pieces wanted,
    // negative for a return, and whether every number was entered.
    int NeededCount = 0;
    bool Complete = false;

    void bYesClick();
    void bNoClick();

protected:
    void FormClose(TCloseAction& Action) override;

private:
    // The count line: the numbers accepted " of " the numbers needed.
    void showCount();
};

extern TwSerial* wSerial;
