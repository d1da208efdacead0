// TMainForm: the frame, its commands and the page commands. Part of the page
// customizer (customizer/).
#include "customizer/Main.h"

#include "customizer/About.h"
#include "customizer/Childwin.h"
#include "customizer/page_controls.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/application.h"
#include "platform/vcl/designer.h"
#include "platform/vcl/designer_pictures.h"
#include "platform/vcl/dialogs.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/panel.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

TMainForm* MainForm = nullptr;

namespace {

constexpr char kPageFilter[] = "TavroPOS Page|*.tpp|All Files|*.*";
constexpr char kNoPage[]
    = "There is no page active. Create a new page or open a page, and try again.";

// A command with the class library's hint "short|long": the tool tip shows the
// short part, the status bar the long one.
QAction* command(QObject* parent, const QString& name, const QString& caption, const QString& hint,
                 const QKeySequence& shortcut = {})
{
    auto* action = new QAction(caption, parent);
    action->setObjectName(name);
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    const QString shortHint = bar < 0 ? hint : hint.left(bar);
    const QString longHint = bar < 0 ? hint : hint.mid(bar + 1);
    if (!shortHint.isEmpty())
        action->setToolTip(shortHint);
    action->setStatusTip(longHint);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

template<class F> void connectGuarded(QAction* action, F handler)
{
    QObject::connect(action, &QAction::triggered, action,
                     [handler] { tavro::vcl::guarded(handler); });
}

} // namespace

TMainForm::TMainForm(QWidget* parent)
    : TForm(parent)
{
    MainForm = this;
    setObjectName(QStringLiteral("MainForm"));
    setCaption(QStringLiteral("TavroPage Customizer"));
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    resize(630, 444);

    OpenDialog.caption = QStringLiteral("Open");
    OpenDialog.filter = tavro::vcl::qtFileFilter(QString::fromLatin1(kPageFilter));
    OpenDialog.defaultSuffix = QStringLiteral("tpp");
    SaveDialog1.caption = QStringLiteral("Save As");
    SaveDialog1.filter = OpenDialog.filter;
    SaveDialog1.defaultSuffix = QStringLiteral("tpp");
    OpenImageEnDialog1.caption = QStringLiteral("Open Picture");
    OpenImageEnDialog1.filter = tavro::vcl::design::pictureFileFilter();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Frame = new QMainWindow(this);
    // QMainWindow makes itself a window; here it is the form's client area.
    Frame->setWindowFlags(Qt::Widget);
    Frame->setObjectName(QStringLiteral("Frame"));
    layout->addWidget(Frame);
    ClientWindow = new QMdiArea(Frame);
    ClientWindow->setObjectName(QStringLiteral("ClientWindow"));
    // The work-space colour of the desktop scheme.
    ClientWindow->setBackground(QColor(128, 128, 128));
    Frame->setCentralWidget(ClientWindow);
    StatusBar = Frame->statusBar();
    StatusBar->setObjectName(QStringLiteral("StatusBar"));

    createCommands();
    createMenusAndBars();
    connect(ClientWindow, &QMdiArea::subWindowActivated, this, [this] { subWindowActivated(); });
    updateCommands();
}

TMainForm::~TMainForm()
{
    // Page windows go without the close question; their window-list entries are
    // removed while this form is still whole.
    m_destroying = true;
    for (QMdiSubWindow* sub : ClientWindow->subWindowList())
        delete sub;
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::createCommands()
{
    FileNew1 = command(this, QStringLiteral("FileNew1"), QStringLiteral("&New"),
                       QStringLiteral("New|Create a new page"), QKeySequence(Qt::CTRL | Qt::Key_N));
    FileNew1->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    connectGuarded(FileNew1, [this] { FileNew1Execute(); });
    FileOpen1 = command(this, QStringLiteral("FileOpen1"), QStringLiteral("&Open"),
                        QStringLiteral("Open|Open a page"), QKeySequence(Qt::CTRL | Qt::Key_O));
    FileOpen1->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    connectGuarded(FileOpen1, [this] { FileOpen1Execute(); });
    FileCloseItem = command(this, QStringLiteral("FileCloseItem"), QStringLiteral("&Close"),
                            QStringLiteral("Close|Close current page"));
    connectGuarded(FileCloseItem, [this] { FileCloseItemClick(); });
    FileSaveItem
        = command(this, QStringLiteral("FileSaveItem"), QStringLiteral("&Save"),
                  QStringLiteral("Save|Save current page"), QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveItem->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    connectGuarded(FileSaveItem, [this] { FileSaveItemClick(); });
    FileSaveAsItem = command(this, QStringLiteral("FileSaveAsItem"), QStringLiteral("Save &As..."),
                             QStringLiteral("Save As|Save current page with different name"));
    connectGuarded(FileSaveAsItem, [this] { FileSaveAsItemClick(); });
    FileExit1 = command(this, QStringLiteral("FileExit1"), QStringLiteral("E&xit"),
                        QStringLiteral("Exit|Exit application"));
    connectGuarded(FileExit1, [this] { FileExit1Execute(); });

    // Cut, Copy and Paste have no action bound: they stay unavailable.
    EditCut1 = command(this, QStringLiteral("EditCut1"), QStringLiteral("Cu&t"), {},
                       QKeySequence(Qt::CTRL | Qt::Key_X));
    EditCopy1 = command(this, QStringLiteral("EditCopy1"), QStringLiteral("&Copy"), {},
                        QKeySequence(Qt::CTRL | Qt::Key_C));
    EditPaste1 = command(this, QStringLiteral("EditPaste1"), QStringLiteral("&Paste"), {},
                         QKeySequence(Qt::CTRL | Qt::Key_V));
    for (QAction* a : {EditCut1, EditCopy1, EditPaste1})
        a->setEnabled(false);

    WindowCascade1
        = command(this, QStringLiteral("WindowCascade1"), QStringLiteral("&Cascade"), {});
    connect(WindowCascade1, &QAction::triggered, ClientWindow, &QMdiArea::cascadeSubWindows);
    WindowTileHorizontal1 = command(this, QStringLiteral("WindowTileHorizontal1"),
                                    QStringLiteral("Tile &Horizontally"), {});
    connect(WindowTileHorizontal1, &QAction::triggered, this,
            [this] { tileSubWindows(Qt::Horizontal); });
    WindowTileVertical1 = command(this, QStringLiteral("WindowTileVertical1"),
                                  QStringLiteral("Tile &Vertically"), {});
    connect(WindowTileVertical1, &QAction::triggered, this,
            [this] { tileSubWindows(Qt::Vertical); });
    WindowMinimizeAll1
        = command(this, QStringLiteral("WindowMinimizeAll1"), QStringLiteral("&Minimize All"), {});
    connect(WindowMinimizeAll1, &QAction::triggered, this, [this] {
        for (QMdiSubWindow* sub : ClientWindow->subWindowList())
            sub->showMinimized();
    });
    WindowArrangeAll1
        = command(this, QStringLiteral("WindowArrangeAll1"), QStringLiteral("&Arrange All"), {});
    connect(WindowArrangeAll1, &QAction::triggered, this, [this] { arrangeMinimized(); });

    HelpAbout1 = command(this, QStringLiteral("HelpAbout1"), QStringLiteral("&About..."), {});
    connectGuarded(HelpAbout1, [this] { HelpAbout1Execute(); });

    dxBarButton1 = command(this, QStringLiteral("dxBarButton1"), QStringLiteral("New Button"),
                           QStringLiteral("New Button"));
    connectGuarded(dxBarButton1, [this] { dxBarButton1Click(); });
    dxBarButton2 = command(this, QStringLiteral("dxBarButton2"), QStringLiteral("New Label"),
                           QStringLiteral("New Label"));
    connectGuarded(dxBarButton2, [this] { dxBarButton2Click(); });
    dxBarButton3 = command(this, QStringLiteral("dxBarButton3"), QStringLiteral("New Image"),
                           QStringLiteral("New Image"));
    connectGuarded(dxBarButton3, [this] { dxBarButton3Click(); });
    dxBarButton4 = command(this, QStringLiteral("dxBarButton4"), QStringLiteral("New Memo"),
                           QStringLiteral("New Memo"));
    connectGuarded(dxBarButton4, [this] { dxBarButton4Click(); });

    // The main form is a dialog: its shortcuts must reach it from its page windows.
    for (QAction* a : findChildren<QAction*>())
        a->setShortcutContext(Qt::WindowShortcut);
    addActions(findChildren<QAction*>());
}

void TMainForm::createMenusAndBars()
{
    QMenuBar* bar = Frame->menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("File1"));
    file->addActions({FileNew1, FileOpen1, FileCloseItem, FileSaveItem, FileSaveAsItem});
    file->addSeparator();
    file->addAction(FileExit1);
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("Edit1"));
    edit->addActions({EditCut1, EditCopy1, EditPaste1});
    dxBarListWindow = bar->addMenu(QStringLiteral("&Window"));
    dxBarListWindow->setObjectName(QStringLiteral("Window1"));
    dxBarListWindow->addActions({WindowCascade1, WindowTileHorizontal1, WindowTileVertical1,
                                 WindowMinimizeAll1, WindowArrangeAll1});
    dxBarListWindow->addSeparator();
    m_windowGroup = new QActionGroup(this);
    m_windowGroup->setExclusive(true);
    connect(dxBarListWindow, &QMenu::aboutToShow, this, [this] { dxBarListWindowGetData(); });
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("Help1"));
    help->addAction(HelpAbout1);

    DocumentBar = Frame->addToolBar(QStringLiteral("Document"));
    DocumentBar->setObjectName(QStringLiteral("Document"));
    DocumentBar->addActions({FileNew1, FileOpen1, FileSaveItem});
    ComponentsBar = Frame->addToolBar(QStringLiteral("Components"));
    ComponentsBar->setObjectName(QStringLiteral("Components"));
    ComponentsBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    ComponentsBar->addActions({dxBarButton2, dxBarButton3, dxBarButton4, dxBarButton1});
}

void TMainForm::FormCreate()
{
    registerPageClasses();
    StartupDone = false;
}

void TMainForm::FormActivate()
{
    if (StartupDone)
        return;
    StartupDone = true;
    // GIF and LZW-coded TIFF pictures are read by Qt's image plug-ins: nothing to plug in.
    const QStringList args = m_argumentsSet ? m_arguments : QCoreApplication::arguments().mid(1);
    if (args.size() == 1)
        OpenPage(args.front());
}

void TMainForm::FormShow()
{
    // A window manager may never report the first activation; run it once shown.
    QTimer::singleShot(0, this, [this] { tavro::vcl::guarded([this] { FormActivate(); }); });
}

bool TMainForm::event(QEvent* e)
{
    // Menus and tool bars send their status hints up to the frame's status bar.
    if (e->type() == QEvent::StatusTip) {
        StatusBar->showMessage(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return TForm::event(e);
}

// --- pages -------------------------------------------------------------------

TMDIChild* TMainForm::ActiveMDIChild() const
{
    QMdiSubWindow* sub = ClientWindow->activeSubWindow();
    if (!sub)
        sub = ClientWindow->currentSubWindow();
    auto* child = sub ? qobject_cast<TMDIChild*>(sub->widget()) : nullptr;
    return child && !child->Closing() ? child : nullptr;
}

QList<TMDIChild*> TMainForm::PageWindows() const
{
    QList<TMDIChild*> out;
    for (QMdiSubWindow* sub : ClientWindow->subWindowList(QMdiArea::CreationOrder))
        if (auto* child = qobject_cast<TMDIChild*>(sub->widget()); child && !child->Closing())
            out << child;
    return out;
}

QList<QPair<QString, TMDIChild*>> TMainForm::WindowListEntries() const
{
    QList<QPair<QString, TMDIChild*>> out;
    for (const auto& [action, window] : m_windowEntries)
        if (window)
            out.append({action->text(), window.data()});
    return out;
}

void TMainForm::removeWindowEntry(TMDIChild* window)
{
    for (qsizetype i = 0; i < m_windowEntries.size(); ++i) {
        if (m_windowEntries[i].second == window || !m_windowEntries[i].second) {
            delete m_windowEntries[i].first;
            m_windowEntries.removeAt(i--);
        }
    }
    // Called while the page window (and its frame in the work space) is being
    // destroyed: the work space's list still holds that frame, so the commands
    // are brought up to date once it has gone.
    if (!m_destroying)
        QMetaObject::invokeMethod(
            this, [this] { updateCommands(); }, Qt::QueuedConnection);
}

void TMainForm::fitToPage(QMdiSubWindow* sub, const TMDIChild* child) const
{
    // A page read from a file is larger than the window's design: the window
    // grows to show all of it, as far as the work space allows.
    const QWidget* surface = child->TavroPOS_Panel;
    if (!surface)
        return;
    const QRect used = surface->childrenRect();
    if (used.isEmpty())
        return;
    const QSize frame = sub->size() - child->size();
    const QPoint inChild = surface->mapTo(child, QPoint(0, 0));
    const QSize wanted
        = QSize(inChild.x() + used.right() + 8, inChild.y() + used.bottom() + 8) + frame;
    const QRect space = ClientWindow->viewport()->rect();
    const QSize size = wanted.expandedTo(sub->size()).boundedTo(space.size());
    sub->resize(size);
    QPoint at = sub->pos();
    at.setX(qBound(0, at.x(), qMax(0, space.width() - size.width())));
    at.setY(qBound(0, at.y(), qMax(0, space.height() - size.height())));
    sub->move(at);
}

void TMainForm::OpenPage(const QString& FileName)
{
    auto* child = new TMDIChild;
    child->setWindowFlags(Qt::Widget);
    child->setCaption(FileName);
    QMdiSubWindow* sub = ClientWindow->addSubWindow(child);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    // A page's icon, not the toolkit's logo that a frame shows without one.
    sub->setWindowIcon(style()->standardIcon(QStyle::SP_FileIcon));
    sub->resize(424, 311);
    sub->move(cascadePosition(sub->size()));
    child->show();
    sub->show();
    if (QFileInfo::exists(FileName)) {
        child->FileName = FileName;
        try {
            child->ReadPage(FileName);
        } catch (const std::exception& e) {
            // A file that is no page is refused whole: the window it was opening goes.
            delete sub;
            MessageDlg(QStringLiteral("The page \"%1\" cannot be opened.\n\n%2")
                           .arg(QDir::toNativeSeparators(FileName), exceptionReportText(e)),
                       mtError, mbOK);
            updateCommands();
            return;
        }
    }
    fitToPage(sub, child);
    child->DreamDesigner1->setActive(true);
    auto* entry = new QAction(child->Caption(), m_windowGroup);
    entry->setCheckable(true);
    dxBarListWindow->addAction(entry);
    connect(entry, &QAction::triggered, this, [this, w = QPointer<TMDIChild>(child)] {
        if (w)
            dxBarListWindowClick(w);
    });
    m_windowEntries.append({entry, child});
    ClientWindow->setActiveSubWindow(sub);
    subWindowActivated();
}

QPoint TMainForm::cascadePosition(const QSize& size) const
{
    // New pages cascade down from the work space's top-left, as the frame's
    // documents do, starting over where one would leave the visible area.
    constexpr int step = 24;
    const QSize area = ClientWindow->viewport()->size();
    const int room = std::min(area.width() - size.width(), area.height() - size.height());
    const int places = std::max(1, room / step + 1);
    const int open = int(ClientWindow->subWindowList().size()) - 1;
    const int k = std::max(0, open) % places;
    return QPoint(k * step, k * step);
}

void TMainForm::FileNew1Execute()
{
    OpenPage(QStringLiteral("NONAME") + QString::number(PageWindows().size() + 1));
}

void TMainForm::FileOpen1Execute()
{
    QString chosen;
    if (tavro::vcl::fileDialogs().openFile(this, OpenDialog, chosen))
        OpenPage(chosen);
}

bool TMainForm::ExecuteSaveDialog(QString& fileName)
{
    return tavro::vcl::fileDialogs().saveFile(this, SaveDialog1, fileName);
}

void TMainForm::FileSaveItemClick()
{
    TMDIChild* child = ActiveMDIChild();
    if (!child) {
        MessageDlg(QString::fromLatin1(kNoPage), mtInformation, mbOK);
        return;
    }
    if (QFileInfo::exists(child->FileName)) {
        child->WritePage(child->FileName);
        child->Modified = false;
        return;
    }
    FileSaveAsItemClick();
}

void TMainForm::FileSaveAsItemClick()
{
    TMDIChild* child = ActiveMDIChild();
    if (!child) {
        MessageDlg(QString::fromLatin1(kNoPage), mtInformation, mbOK);
        return;
    }
    QString chosen = child->FileName;
    if (!ExecuteSaveDialog(chosen))
        return;
    setCaption(chosen);
    child->FileName = chosen;
    child->WritePage(chosen);
    child->Modified = false;
}

void TMainForm::FileCloseItemClick()
{
    if (QMdiSubWindow* sub = ClientWindow->activeSubWindow())
        sub->close();
    else if (TMDIChild* child = ActiveMDIChild())
        child->subWindow()->close();
}

void TMainForm::FileExit1Execute()
{
    Close();
}

bool TMainForm::CanCloseForm()
{
    // Exit and the close box would destroy the page windows with their changes:
    // each changed page gets its window's close question, shown in front so the
    // manager sees which page is meant. Cancel, or a save dialog cancelled after
    // Yes, keeps the program open; a failed save ends here through the guard.
    for (TMDIChild* child : PageWindows()) {
        if (!child->Modified)
            continue;
        dxBarListWindowClick(child);
        switch (child->AskSaveChanges()) {
        case TMDIChild::SaveAnswer::Cancelled:
        case TMDIChild::SaveAnswer::SaveDialogCancelled:
            return false;
        case TMDIChild::SaveAnswer::Unchanged:
        case TMDIChild::SaveAnswer::Saved:
        case TMDIChild::SaveAnswer::Discarded:
            break;
        }
    }
    return true;
}

void TMainForm::HelpAbout1Execute()
{
    if (!AboutBox)
        AboutBox = new TAboutBox(this);
    AboutBox->ShowModal();
}

void TMainForm::dxBarListWindowGetData()
{
    TMDIChild* active = ActiveMDIChild();
    for (const auto& [action, window] : m_windowEntries)
        action->setChecked(window && window == active);
}

void TMainForm::dxBarListWindowClick(TMDIChild* window)
{
    QMdiSubWindow* sub = window->subWindow();
    if (!sub)
        return;
    if (sub->isMinimized())
        sub->showNormal();
    ClientWindow->setActiveSubWindow(sub);
    sub->raise();
}

// --- new controls ------------------------------------------------------------

QString TMainForm::UniqueName(int Kind)
{
    static const char* const prefixes[] = {"Label", "Image", "Button", "Memo"};
    if (Kind < 0 || Kind > 3)
        return {};
    TMDIChild* child = ActiveMDIChild();
    QStringList taken;
    if (child)
        for (QObject* o : child->findChildren<QObject*>())
            taken << o->objectName();
    for (int n = 1; n <= 999; ++n) {
        const QString candidate = QLatin1String(prefixes[Kind]) + QString::number(n);
        if (!taken.contains(candidate, Qt::CaseSensitive))
            return candidate;
    }
    return {};
}

QWidget* TMainForm::addPageControl(const QString& className, int kind)
{
    TMDIChild* child = ActiveMDIChild();
    if (!child) {
        MessageDlg(QString::fromLatin1(kNoPage), mtInformation, mbOK);
        return nullptr;
    }
    QWidget* control = createPageControl(className, child->TavroPOS_Panel);
    control->setObjectName(UniqueName(kind));
    return control;
}

void TMainForm::dxBarButton1Click()
{
    if (QWidget* c = addPageControl(QStringLiteral("TTavroButton"), 2)) {
        setPageProperty(*c, QStringLiteral("Caption"), QStringLiteral("button"));
        placeNewControl(*c);
        ActiveMDIChild()->DreamDesigner1->componentInserted(c);
    }
}

void TMainForm::dxBarButton2Click()
{
    if (QWidget* c = addPageControl(QStringLiteral("TfcLabel"), 0)) {
        setPageProperty(*c, QStringLiteral("Caption"), QStringLiteral("Label"));
        placeNewControl(*c);
        ActiveMDIChild()->DreamDesigner1->componentInserted(c);
    }
}

void TMainForm::dxBarButton3Click()
{
    TMDIChild* child = ActiveMDIChild();
    if (!child) {
        MessageDlg(QString::fromLatin1(kNoPage), mtInformation, mbOK);
        return;
    }
    QString chosen;
    if (!tavro::vcl::fileDialogs().openFile(this, OpenImageEnDialog1, chosen))
        return;
    // Read before the control exists, so a bad picture leaves the page as it was.
    const tavro::vcl::design::PictureFile picture = tavro::vcl::design::readPictureFile(chosen);
    QWidget* c = addPageControl(QStringLiteral("TTavroImage"), 1);
    setPageProperty(*c, QStringLiteral("Width"), qint64(picture.size.width()));
    setPageProperty(*c, QStringLiteral("Height"), qint64(picture.size.height()));
    setPageProperty(*c, QStringLiteral("Image.Data"), tavro::vcl::design::pictureData(picture));
    placeNewControl(*c);
    child->DreamDesigner1->componentInserted(c);
}

void TMainForm::dxBarButton4Click()
{
    if (QWidget* c = addPageControl(QStringLiteral("TMemo"), 3)) {
        setPageProperty(*c, QStringLiteral("Lines.Strings"), QStringList{QStringLiteral("memo")});
        placeNewControl(*c);
        ActiveMDIChild()->DreamDesigner1->componentInserted(c);
    }
}

// --- frame -------------------------------------------------------------------

void TMainForm::subWindowActivated()
{
    // Only the active page shows its inspector and align palette.
    TMDIChild* active = ActiveMDIChild();
    for (TMDIChild* child : PageWindows())
        child->DreamDesigner1->setToolWindowsAllowed(child == active);
    updateCommands();
}

void TMainForm::updateCommands()
{
    const bool any = !PageWindows().isEmpty();
    for (QAction* a : {WindowCascade1, WindowTileHorizontal1, WindowTileVertical1,
                       WindowMinimizeAll1, WindowArrangeAll1})
        a->setEnabled(any);
}

void TMainForm::tileSubWindows(Qt::Orientation orientation)
{
    QList<QMdiSubWindow*> subs;
    for (QMdiSubWindow* sub : ClientWindow->subWindowList(QMdiArea::CreationOrder))
        if (!sub->isMinimized() && sub->isVisible())
            subs << sub;
    if (subs.isEmpty())
        return;
    const QRect area = ClientWindow->viewport()->rect();
    const int n = int(subs.size());
    for (int i = 0; i < n; ++i) {
        subs[i]->showNormal();
        // Horizontal tiles lie one above the other, vertical ones side by side.
        if (orientation == Qt::Horizontal)
            subs[i]->setGeometry(0, area.height() * i / n, area.width(),
                                 area.height() * (i + 1) / n - area.height() * i / n);
        else
            subs[i]->setGeometry(area.width() * i / n, 0,
                                 area.width() * (i + 1) / n - area.width() * i / n, area.height());
    }
}

void TMainForm::arrangeMinimized()
{
    const QRect area = ClientWindow->viewport()->rect();
    int x = 0;
    int y = area.bottom();
    for (QMdiSubWindow* sub : ClientWindow->subWindowList(QMdiArea::CreationOrder)) {
        if (!sub->isMinimized())
            continue;
        const QSize s = sub->size();
        if (x + s.width() > area.width() && x > 0) {
            x = 0;
            y -= s.height();
        }
        sub->move(x, y - s.height() + 1);
        x += s.width();
    }
}
