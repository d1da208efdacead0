// TwMessageYesNo: the touch-screen yes/no box that MessageYesNo shows; the
// letters after "&" in its two captions answer it from the keyboard. Terminal
// layer (shared dialogs).
#pragma once

#include "platform/vcl/form.h"

#include <QChar>

class TButton;
class TLabel;

class TwMessageYesNo : public TForm
{
    Q_OBJECT

public:
    explicit TwMessageYesNo(QWidget* parent = nullptr);

    TLabel* Label1;
    TButton* bYes;
    TButton* bNo;

protected:
    void FormActivate() override;
    void FormKeyPress(QChar& Key) override;

private:
    // The answer keys: as written after "&", and the other case for a letter.
    QChar m_yesKey;
    QChar m_yesKeyOther;
    QChar m_noKey;
    QChar m_noKeyOther;
};

extern TwMessageYesNo* wMessageYesNo;
