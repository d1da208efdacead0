// TMDIChild: the page window's panels, its designer, and the close question.
// Part of the page customizer (customizer/).
#include "customizer/Childwin.h"

#include "customizer/Main.h"
#include "platform/vcl/designer.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/file_dialogs.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/panel.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMdiSubWindow>

TMDIChild::TMDIChild(QWidget* parent)
    : TForm(parent)
{
    setObjectName(QStringLiteral("MDIChild"));
    setCaption(QStringLiteral("Custom Panel"));
    // Keys reach the page (and its designer's hot key) once its window is active.
    setFocusPolicy(Qt::StrongFocus);
    resize(424, 311);

    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->setAlign(alClient);
    TavroPOS_Panel = new TPanel(Panel2, QStringLiteral("TavroPOS_Panel"));
    TavroPOS_Panel->setAlign(alClient);

    DreamDesigner1 = new TDreamDesigner(this, QStringLiteral("DreamDesigner1"));
    DreamDesigner1->setDesignedComponent(Panel2);
    DreamDesigner1->setShowInspector(true);
    DreamDesigner1->setShowAlignPalette(true);
    DreamDesigner1->setSnapToGrid(true);
    DreamDesigner1->setHotKey(QKeySequence(Qt::CTRL | Qt::Key_F12));
    DreamDesigner1->OnChange = [this] { DreamDesigner1Change(); };
}

TMDIChild::~TMDIChild()
{
    FormDestroy();
}

void TMDIChild::DreamDesigner1Change()
{
    Modified = true;
}

void TMDIChild::bindPageSurface()
{
    // The stream binds the stored page surface to the field of the same name.
    TavroPOS_Panel = Panel2->findChild<TPanel*>(QStringLiteral("TavroPOS_Panel"));
    if (!TavroPOS_Panel)
        TavroPOS_Panel = Panel2->findChild<TPanel*>();
}

void TMDIChild::ReadPage(const QString& fileName)
{
    DreamDesigner1->clearSelection();
    try {
        DreamDesigner1->LoadFromFile(fileName, Panel2);
    } catch (...) {
        bindPageSurface();
        throw;
    }
    bindPageSurface();
}

void TMDIChild::WritePage(const QString& fileName)
{
    DreamDesigner1->SaveToFile(fileName, Panel2);
}

QMdiSubWindow* TMDIChild::subWindow() const
{
    return qobject_cast<QMdiSubWindow*>(parentWidget());
}

TMDIChild::SaveAnswer TMDIChild::AskSaveChanges()
{
    if (!Modified)
        return SaveAnswer::Unchanged;
    const int answer = MessageDlg(QStringLiteral("Save Changes?"), mtConfirmation, mbYesNoCancel);
    if (answer == mrCancel)
        return SaveAnswer::Cancelled;
    if (answer != mrYes)
        return SaveAnswer::Discarded;
    if (!QFileInfo::exists(FileName)) {
        QString chosen;
        if (!MainForm || !MainForm->ExecuteSaveDialog(chosen))
            return SaveAnswer::SaveDialogCancelled;
        FileName = chosen;
    }
    WritePage(FileName);
    // Saved: a later question (another page's Cancel that keeps the program
    // open) must not ask about this page again.
    Modified = false;
    return SaveAnswer::Saved;
}

void TMDIChild::FormClose(TCloseAction& Action)
{
    // Cancel keeps the proposed action; a cancelled save dialog still closes
    // the window, without the changes.
    if (AskSaveChanges() == SaveAnswer::Cancelled)
        return;
    Action = caFree;
}

void TMDIChild::closeEvent(QCloseEvent* event)
{
    event->ignore();
    if (m_closing) {
        event->accept();
        return;
    }
    // The frame proposes to minimise a document window.
    TCloseAction action = caMinimize;
    if (!tavro::vcl::guarded([&] { FormClose(action); }))
        action = caNone; // a save that failed keeps the page open as it was
    QMdiSubWindow* sub = subWindow();
    switch (action) {
    case caFree:
        m_closing = true;
        event->accept();
        if (sub)
            sub->setAttribute(Qt::WA_DeleteOnClose);
        else
            deleteLater();
        break;
    case caMinimize:
        if (sub)
            sub->showMinimized();
        else
            showMinimized();
        break;
    case caHide:
        if (sub)
            sub->hide();
        else
            hide();
        break;
    case caNone:
        break;
    }
}

void TMDIChild::FormDestroy()
{
    if (MainForm)
        MainForm->removeWindowEntry(this);
}
