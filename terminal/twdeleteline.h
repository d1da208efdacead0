// TwDeleteLine: the list of sale lines from which the operator picks the one to
// delete; the line deletion fills it and reads the choice. Terminal layer
// (shared dialogs).
#pragma once

#include "platform/vcl/form.h"

class TButton;
class TListView;
class TPanel;

class TwDeleteLine : public TForm
{
    Q_OBJECT

public:
    explicit TwDeleteLine(QWidget* parent = nullptr);

    TListView* ListView1;
    TPanel* Panel1;
    TButton* bYes;
    TButton* bNo;
};

extern TwDeleteLine* wDeleteLine;
