// TMainForm: Panelwright's main window, a frame of page windows with the File,
// Edit, Window and Help menus, the Document and Components tool bars, the status
// bar of hints, and the commands that open, save and fill pages. Part of the
// page customizer (customizer/).
#pragma once

#include "platform/vcl/file_dialogs.h"
#include "platform/vcl/form.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QAction;
class QActionGroup;
class QMainWindow;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;
class QMdiSubWindow;
class TMDIChild;

class TMainForm : public TForm
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Commands, named as the menus and bars name them.
    QAction* FileNew1 = nullptr;
    QAction* FileOpen1 = nullptr;
    QAction* FileCloseItem = nullptr;
    QAction* FileSaveItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* FileExit1 = nullptr;
    QAction* EditCut1 = nullptr;
    QAction* EditCopy1 = nullptr;
    QAction* EditPaste1 = nullptr;
    QAction* WindowCascade1 = nullptr;
    QAction* WindowTileHorizontal1 = nullptr;
    QAction* WindowTileVertical1 = nullptr;
    QAction* WindowMinimizeAll1 = nullptr;
    QAction* WindowArrangeAll1 = nullptr;
    QAction* HelpAbout1 = nullptr;
    QAction* dxBarButton1 = nullptr; // New Button
    QAction* dxBarButton2 = nullptr; // New Label
    QAction* dxBarButton3 = nullptr; // New Image
    QAction* dxBarButton4 = nullptr; // New Memo
    QMenu* dxBarListWindow = nullptr;

    QMainWindow* Frame = nullptr;
    QMdiArea* ClientWindow = nullptr;
    QStatusBar* StatusBar = nullptr;
    QToolBar* DocumentBar = nullptr;
    QToolBar* ComponentsBar = nullptr;

    tavro::vcl::FileDialogRequest OpenDialog;
    tavro::vcl::FileDialogRequest SaveDialog1;
    tavro::vcl::FileDialogRequest OpenImageEnDialog1;

    bool StartupDone = false;

    void OpenPage(const QString& FileName);
    QString UniqueName(int Kind);

    void FileNew1Execute();
    void FileOpen1Execute();
    void FileCloseItemClick();
    void FileSaveItemClick();
    void FileSaveAsItemClick();
    void FileExit1Execute();
    void HelpAbout1Execute();
    void dxBarButton1Click();
    void dxBarButton2Click();
    void dxBarButton3Click();
    void dxBarButton4Click();
    void dxBarListWindowGetData();
    void dxBarListWindowClick(TMDIChild* window);

    // The page window that is active in the frame; nullptr when none.
    TMDIChild* ActiveMDIChild() const;
    // The open page windows, in the order they were opened.
    QList<TMDIChild*> PageWindows() const;
    // The window list's entries: text and window.
    QList<QPair<QString, TMDIChild*>> WindowListEntries() const;
    void removeWindowEntry(TMDIChild* window);

    // Runs SaveDialog1; true with the chosen name when confirmed.
    bool ExecuteSaveDialog(QString& fileName);

    // The program's arguments after its name; from the process unless set.
    void setCommandLine(const QStringList& arguments)
    {
        m_arguments = arguments;
        m_argumentsSet = true;
    }

protected:
    void FormCreate() override;
    void FormActivate() override;
    void FormShow() override;
    // Leaving the program asks about every changed page first.
    bool CanCloseForm() override;
    bool event(QEvent* event) override;

private:
    void createCommands();
    void createMenusAndBars();
    void updateCommands();
    void subWindowActivated();
    QWidget* addPageControl(const QString& className, int kind);
    void tileSubWindows(Qt::Orientation orientation);
    // Where a new page window of `size` goes in the work space.
    QPoint cascadePosition(const QSize& size) const;
    // Grows a page window that has read a page to show the whole page.
    void fitToPage(QMdiSubWindow* sub, const TMDIChild* child) const;
    void arrangeMinimized();

    QActionGroup* m_windowGroup = nullptr;
    QList<QPair<QAction*, QPointer<TMDIChild>>> m_windowEntries;
    QStringList m_arguments;
    bool m_argumentsSet = false;
    bool m_destroying = false;
};

extern TMainForm* MainForm;
