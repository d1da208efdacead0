// TAboutBox: Panelwright's about box with the product name, its version, the
// maker and the maker's web and support addresses. Part of the page customizer
// (customizer/).
#pragma once

#include "platform/vcl/form.h"

class QLabel;
class TButton;
class THyperLinkLabel;
class TLabel;
class TPanel;

class TAboutBox : public TForm
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    TPanel* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    TLabel* ProductName = nullptr;
    TLabel* Version = nullptr;
    TLabel* Copyright = nullptr;
    THyperLinkLabel* WebLink = nullptr;
    THyperLinkLabel* MailLink = nullptr;
    TButton* OKButton = nullptr;

private:
    // Places the texts and sizes the box to show all of them.
    void layOut();
};

extern TAboutBox* AboutBox;
