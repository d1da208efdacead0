// Twkrarlurp, "Customer Purchases": a read-only grid of a customer's purchase
// history that the caller binds; OK closes it. Terminal layer (dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TDBGrid;

class Twkrarlurp : public TForm
{
    Q_OBJECT

public:
    explicit Twkrarlurp(QWidget* parent = nullptr);
    ~Twkrarlurp() override;

    TDBGrid* cxGrid1;
    TButton* bf1; // "OK"
};

extern Twkrarlurp* wkrarlurp;
