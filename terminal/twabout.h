// TwAbout: the about box: the version, the data path and the hardware settings,
// filled by the sale screen before it is shown. Terminal layer (shared dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TLabel;
class TMemo;

class TwAbout : public TForm
{
    Q_OBJECT

public:
    explicit TwAbout(QWidget* parent = nullptr);

    TLabel* Label1; // "Version: 3.5.3"
    TLabel* Label2; // "Data Path:"
    TLabel* lDataPath;
    TMemo* Memo1;
    TButton* bOK;
};

extern TwAbout* wAbout;
