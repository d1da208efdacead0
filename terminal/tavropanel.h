// TwTavroPanel: the modal page window that covers the screen, shows one page file
// (or buttons built in code by the choice panels) and turns button presses into
// sale-screen actions; it frees itself when it closes. Terminal layer.
#pragma once

#include "platform/vcl/form.h"

#include <QString>

class QObject;
class TDreamDesigner;
class TPanel;

class TwTavroPanel : public TForm
{
    Q_OBJECT

public:
    // `owner` is the sale screen or the page window that opens this one.
    explicit TwTavroPanel(QWidget* owner);
    ~TwTavroPanel() override;

    TPanel* Panel2 = nullptr;
    TDreamDesigner* DreamDesigner1 = nullptr;

    double ParentRef = 0;
    bool Hold = false;
    QString PrevPage;
    QString CurPage;
    int ResultTag = 0;
    QString ResultHint;

    // Every page button the window owns gets the handler.
    void HookButtons();
    void HookTagButtons();
    void HookHintButtons();

    void ButtonClick(QObject* Sender);
    void TagButtonClick(QObject* Sender);
    void HintButtonClick(QObject* Sender);

    // Reads the page file as a new panel under Panel2; the reader's error names
    // the file.
    void ReadPage(const QString& FileName);

    // Ctrl+F12: run-time design of the page, for operators allowed to design.
    void ToggleDesignMode();

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormClose(TCloseAction& Action) override;

private:
    // Opens a nested window on `page`, with this window's page as its previous one,
    // and closes this window once the nested one returns.
    void openNested(const QString& page, const QString& prevPage);
    void closeUnlessHeld();
    void keepFocusOff();
};

namespace tavro::terminal {

// Creates a page window owned by `owner` showing `page` (its PrevPage set to
// `prevPage`), hooks its buttons and shows it modally. A page that cannot be read
// frees the window unshown and the reader's error goes on to the caller.
void showPageWindow(QWidget* owner, const QString& page, const QString& prevPage);

} // namespace tavro::terminal
