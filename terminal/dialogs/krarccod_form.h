// Twkrarccod, "Change Customer Code": the old and the new code of a customer;
// made for each use and freed after it. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TButtonEdit;
class TDosMove;
class TLabel;

class Twkrarccod : public TForm
{
    Q_OBJECT

public:
    explicit Twkrarccod(QWidget* parent = nullptr);

    TLabel* Label1;
    TButtonEdit* txtFrom; // "Old Customer Code:"
    TLabel* Label2;
    TButtonEdit* txtTo; // "New Customer Code:"
    TButton* bYes;      // "&OK"
    TButton* bNo;       // "&CANCEL"
    TDosMove* DosMove1;
};
