// Tkrcsztee, the Z-out dialog: the drawer counted by coin and bill, the Z-out of
// the station entered, and its "Z-Out Report" shown and printed. The count is
// fixed-point Currency (terminal/sale/z_out.h). Terminal layer (dialogs).
#pragma once

#include "platform/rtl/currency.h"
#include "platform/vcl/form.h"
#include "terminal/sale/z_out.h"

#include <array>

class TButton;
class TButtonEdit;
class TDosMove;
class TLabel;
class TPanel;
class TRichEdit;

class Tkrcsztee : public TForm
{
    Q_OBJECT

public:
    explicit Tkrcsztee(QWidget* parent = nullptr);
    ~Tkrcsztee() override;

    static constexpr int countEditCount = tavro::terminal::denominationCount + 1;

    TPanel* Panel1;
    TLabel* Label2;
    TButtonEdit* eStat;
    TPanel* Panel2;
    // Pennies, nickels, dimes, quarters, $1, $5, $10, $20, $50, then Other.
    TButtonEdit *cxButtonEdit1, *cxButtonEdit2, *cxButtonEdit3, *cxButtonEdit4, *cxButtonEdit5,
        *cxButtonEdit6, *cxButtonEdit7, *cxButtonEdit8, *cxButtonEdit9, *cxButtonEdit10;
    std::array<TLabel*, countEditCount> CountLabels{};
    TLabel* lTotalLbl;
    TLabel* lTotal;
    TRichEdit* RichEdit1;
    TPanel* Panel3;
    TButton* dxButton1;
    TButton* dxButton2;
    TButton* dxButton3;
    TDosMove* DosMove1;

    // The ten count edits in the order of the count.
    std::array<TButtonEdit*, countEditCount> CountEdits() const;

    // The count as the edits hold it, recounted on every change.
    tavro::terminal::CashCount Count;
    Currency CountedTotal;

    void Recount();
    void dxButton1Click();
    void dxButton2Click();
    void dxButton3Click();

private:
    void eStatButtonClick();
    void countButtonClick(TButtonEdit* edit);

    bool m_recounting = false;
};

extern Tkrcsztee* krcsztee;
