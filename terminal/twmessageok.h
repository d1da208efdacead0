// TwMessageOk: the touch-screen OK box that MessageOk shows: a centred,
// word-wrapped message and one big OK button. Terminal layer (shared dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TLabel;

class TwMessageOk : public TForm
{
    Q_OBJECT

public:
    explicit TwMessageOk(QWidget* parent = nullptr);

    TLabel* Label1;
    TButton* dxButton11;
};

extern TwMessageOk* wMessageOk;
