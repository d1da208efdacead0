// TMDIChild: Panelwright's page window, one per open page: the outer panel
// Panel2, the page surface TavroPOS_Panel, the run-time designer over them, the
// page's file name and whether it changed since it was saved. Part of the page
// customizer (customizer/).
#pragma once

#include "platform/vcl/form.h"

#include <QString>

class QMdiSubWindow;
class TDreamDesigner;
class TPanel;

class TMDIChild : public TForm
{
    Q_OBJECT

public:
    explicit TMDIChild(QWidget* parent = nullptr);
    ~TMDIChild() override;

    TPanel* Panel2 = nullptr;
    TPanel* TavroPOS_Panel = nullptr;
    TDreamDesigner* DreamDesigner1 = nullptr;

    bool Modified = false;
    QString FileName;

    // The designer's change event.
    void DreamDesigner1Change();

    // Reads the page file into Panel2 and finds the page surface read from it.
    void ReadPage(const QString& fileName);
    // Writes Panel2 to the page file, creating or replacing it.
    void WritePage(const QString& fileName);

    // What the manager made of the "Save Changes?" question.
    enum class SaveAnswer { Unchanged, Saved, Discarded, Cancelled, SaveDialogCancelled };
    // The close question of a changed page: asks "Save Changes?" and on Yes
    // writes the page to its file, or to the file the save dialog names when it
    // has none. Closing the page window and leaving the program both ask it here.
    SaveAnswer AskSaveChanges();

    // The frame's document window that holds this page window.
    QMdiSubWindow* subWindow() const;
    // True once a close was agreed to; the window is then about to be destroyed.
    bool Closing() const { return m_closing; }

protected:
    void FormClose(TCloseAction& Action) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormDestroy();
    void bindPageSurface();

    bool m_closing = false;
};
