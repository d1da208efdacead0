// Twkrstlkup, "Student Lookup": the students whose FLAG is "Y"; OK chooses the
// highlighted student, NONE (or Esc) chooses no student after a confirmation.
// Terminal layer (dialogs).
#pragma once

#include "terminal/dialogs/lookup_dialog.h"

class Twkrstlkup : public TLookupDialog
{
    Q_OBJECT

public:
    explicit Twkrstlkup(QWidget* parent = nullptr);
    ~Twkrstlkup() override;

    TButton* dxButton3; // OK
    TButton* dxButton4; // "NONE"

    // The student code chosen, "NONE", or empty when the lookup was left without a choice.
    QString ChosenCode;
    bool DoubleBuffered = false;

    void dxButton3Click();
    void dxButton4Click();

protected:
    void FormCreate() override;
    void FormShow() override;
};

extern Twkrstlkup* wkrstlkup;
