// Tkrcsxtee, "Current Sales Totals": the X report of a station's open shift,
// shown and printed without changing anything. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TButtonEdit;
class TLabel;
class TPanel;
class TRichEdit;

class Tkrcsxtee : public TForm
{
    Q_OBJECT

public:
    explicit Tkrcsxtee(QWidget* parent = nullptr);
    ~Tkrcsxtee() override;

    TPanel* Panel1;
    TLabel* Label2;
    TButtonEdit* eStat;
    TButton* bf1;
    TRichEdit* RichEdit1;
    TPanel* Panel2;
    TButton* dxButton1;
    TButton* dxButton2;

    void bf1Click();
    void dxButton1Click();
    void dxButton2Click();

private:
    void eStatButtonClick();
};

extern Tkrcsxtee* krcsxtee;
