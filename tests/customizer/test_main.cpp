// Flow tests of Panelwright through its real windows, offscreen: new, open, save
// and close of pages, the four new-control commands, the close question, the
// command line, the designer's edits reaching the saved page, and a page read
// back by the terminal's reader.
#include "customizer/About.h"
#include "customizer/Childwin.h"
#include "customizer/Main.h"
#include "platform/vcl/button.h"
#include "platform/vcl/component_io.h"
#include "platform/vcl/designer.h"
#include "platform/vcl/designer_geometry.h"
#include "platform/vcl/fc_label.h"
#include "platform/vcl/memo.h"
#include "platform/vcl/object_inspector.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/stream/component_stream.h"
#include "platform/vcl/stream/picture_data.h"
#include "terminal/buttons/tavrobutton.h"
#include "terminal/buttons/tavroimage.h"
#include "tests/customizer/scripted_file_dialogs.h"
#include "tests/support/gui/scripted_modal_host.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QScreen>
#include <QTemporaryDir>
#include <QToolBar>

#include <gtest/gtest.h>

using tavro::test::ScriptedFileDialogs;
using tavro::test::ScriptedModalHost;
using tavro::test::ShownDialog;

namespace {

constexpr char kNoPage[]
    = "There is no page active. Create a new page or open a page, and try again.";

void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Panelwright's main window, shown offscreen, with scripted dialogs and a
// temporary folder for page files.
struct Panelwright : ::testing::Test
{
    ScriptedModalHost host;
    ScriptedFileDialogs dialogs;
    QTemporaryDir dir;
    TMainForm* form = nullptr;

    Panelwright()
    {
        host.setStrictMessages(true);
        form = tavro::vcl::createForm<TMainForm>();
        form->setCommandLine({});
        form->show();
    }
    ~Panelwright() override
    {
        delete form;
        flushDeletes();
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    TMDIChild* page() const { return form->ActiveMDIChild(); }
    QStringList captions() const
    {
        QStringList out;
        for (TMDIChild* c : form->PageWindows())
            out << c->Caption();
        return out;
    }
    QWidget* control(const QString& name) const
    {
        return page()->TavroPOS_Panel->findChild<QWidget*>(name);
    }
    QString writePicture(const QString& name, QSize size, const char* format)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, format));
        return file;
    }
    // Saves the active page to `file` through Save As.
    void saveAs(const QString& file)
    {
        dialogs.expectSave(file);
        form->FileSaveAsItem->trigger();
    }
};

} // namespace

TEST_F(Panelwright, MainWindowHasItsDesignedCaptionAndSize)
{
    EXPECT_EQ(form->Caption(), QStringLiteral("TavroPage Customizer"));
    EXPECT_EQ(form->size(), QSize(630, 444));
    EXPECT_EQ(form->OpenDialog.filter, QStringLiteral("TavroPOS Page (*.tpp);;All Files (*)"));
    EXPECT_EQ(form->SaveDialog1.filter, form->OpenDialog.filter);
    EXPECT_EQ(form->DocumentBar->windowTitle(), QStringLiteral("Document"));
    EXPECT_EQ(form->ComponentsBar->windowTitle(), QStringLiteral("Components"));
}

TEST_F(Panelwright, CommandsCarryTheirCaptionsShortcutsAndHints)
{
    const struct
    {
        QAction* action;
        const char* caption;
        const char* shortcut;
        const char* tip;
        const char* status;
    } cases[] = {
        {form->FileNew1, "&New", "Ctrl+N", "New", "Create a new page"},
        {form->FileOpen1, "&Open", "Ctrl+O", "Open", "Open a page"},
        {form->FileCloseItem, "&Close", "", "Close", "Close current page"},
        {form->FileSaveItem, "&Save", "Ctrl+S", "Save", "Save current page"},
        {form->FileSaveAsItem, "Save &As...", "", "Save As",
         "Save current page with different name"},
        {form->FileExit1, "E&xit", "", "Exit", "Exit application"},
        {form->EditCut1, "Cu&t", "Ctrl+X", nullptr, ""},
        {form->EditCopy1, "&Copy", "Ctrl+C", nullptr, ""},
        {form->EditPaste1, "&Paste", "Ctrl+V", nullptr, ""},
        {form->dxBarButton1, "New Button", "", "New Button", "New Button"},
        {form->dxBarButton2, "New Label", "", "New Label", "New Label"},
        {form->dxBarButton3, "New Image", "", "New Image", "New Image"},
        {form->dxBarButton4, "New Memo", "", "New Memo", "New Memo"},
        {form->HelpAbout1, "&About...", "", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(c.action->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(c.action->shortcut().toString(), QString::fromUtf8(c.shortcut));
        if (c.tip) {
            EXPECT_EQ(c.action->toolTip(), QString::fromUtf8(c.tip));
        }
        EXPECT_EQ(c.action->statusTip(), QString::fromUtf8(c.status));
    }
    QStatusTipEvent tip(QStringLiteral("Create a new page"));
    QApplication::sendEvent(form->ComponentsBar, &tip);
    EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("Create a new page"));
}

TEST_F(Panelwright, NewNumbersPagesFromTheOpenWindows)
{
    form->FileNew1->trigger();
    EXPECT_EQ(captions(), QStringList{QStringLiteral("NONAME1")});
    EXPECT_EQ(page()->subWindow()->size(), QSize(424, 311));
    EXPECT_TRUE(page()->DreamDesigner1->Active());
    form->FileNew1->trigger();
    form->FileNew1->trigger();
    EXPECT_EQ(captions(), (QStringList{"NONAME1", "NONAME2", "NONAME3"}));
    // Closing the first leaves two: the next new page is numbered 3 again.
    form->ClientWindow->setActiveSubWindow(form->PageWindows().front()->subWindow());
    form->FileCloseItem->trigger();
    flushDeletes();
    form->FileNew1->trigger();
    EXPECT_EQ(captions(), (QStringList{"NONAME2", "NONAME3", "NONAME3"}));
    ASSERT_EQ(form->WindowListEntries().size(), 3);
    EXPECT_EQ(form->WindowListEntries().front().first, QStringLiteral("NONAME2"));
    EXPECT_EQ(page()->Caption(), QStringLiteral("NONAME3"));
}

TEST_F(Panelwright, NewPagesCascadeInsideTheWorkSpace)
{
    const QRect area = form->ClientWindow->viewport()->rect();
    QList<QPoint> corners;
    for (int i = 0; i < 4; ++i) {
        form->FileNew1->trigger();
        const QRect r = page()->subWindow()->geometry();
        EXPECT_TRUE(area.contains(r)) << i << ": " << r.x() << "," << r.y();
        corners << r.topLeft();
    }
    EXPECT_EQ(corners[0], QPoint(0, 0));
    EXPECT_NE(corners[1], corners[0]);
    EXPECT_EQ(corners[1] - corners[0], QPoint(24, 24));
}

TEST_F(Panelwright, NewControlCommandsNameAndPlaceTheirControls)
{
    form->FileNew1->trigger();
    form->dxBarButton1->trigger();
    form->dxBarButton1->trigger();
    form->dxBarButton2->trigger();
    form->dxBarButton4->trigger();
    auto* b1 = qobject_cast<TTavroButton*>(control(QStringLiteral("Button1")));
    auto* b2 = qobject_cast<TTavroButton*>(control(QStringLiteral("Button2")));
    auto* label = qobject_cast<TfcLabel*>(control(QStringLiteral("Label1")));
    auto* memo = qobject_cast<TMemo*>(control(QStringLiteral("Memo1")));
    ASSERT_TRUE(b1 && b2 && label && memo);
    EXPECT_EQ(b1->Caption(), QStringLiteral("button"));
    EXPECT_EQ(label->Caption(), QStringLiteral("Label"));
    EXPECT_EQ(memo->Lines()->Text(), QStringLiteral("memo\n"));
    for (QWidget* w : QList<QWidget*>{b1, b2, label, memo}) {
        EXPECT_EQ(w->pos(), QPoint(1, 1)) << w->objectName().toStdString();
        EXPECT_TRUE(w->isVisible());
    }
    EXPECT_TRUE(page()->Modified);
    // The newest control is selected; deleting Button1 frees its name.
    page()->DreamDesigner1->select(b1);
    page()->DreamDesigner1->deleteSelection();
    EXPECT_EQ(form->UniqueName(2), QStringLiteral("Button1"));
    EXPECT_EQ(form->UniqueName(1), QStringLiteral("Image1"));
    // Names are compared with exact case.
    b2->setObjectName(QStringLiteral("button3"));
    form->dxBarButton1->trigger();
    form->dxBarButton1->trigger();
    EXPECT_NE(control(QStringLiteral("Button1")), nullptr);
    EXPECT_NE(control(QStringLiteral("Button2")), nullptr);
    EXPECT_EQ(form->UniqueName(2), QStringLiteral("Button3"));
}

TEST_F(Panelwright, NewControlsNeedAnActivePage)
{
    for (QAction* a : {form->dxBarButton1, form->dxBarButton2, form->dxBarButton3,
                       form->dxBarButton4, form->FileSaveItem, form->FileSaveAsItem}) {
        SCOPED_TRACE(a->text().toStdString());
        host.expectMessage(QString::fromLatin1(kNoPage), mrOk);
        a->trigger();
        host.verify();
    }
    EXPECT_TRUE(dialogs.shown().isEmpty());
    form->FileCloseItem->trigger(); // nothing to close, nothing asked
}

TEST_F(Panelwright, NewImageTakesThePictureAndItsSize)
{
    form->FileNew1->trigger();
    EXPECT_EQ(form->OpenImageEnDialog1.filter.left(9), QStringLiteral("Pictures "));
    dialogs.expectOpen({}); // cancelled: nothing is made
    form->dxBarButton3->trigger();
    EXPECT_EQ(control(QStringLiteral("Image1")), nullptr);

    const QString jpeg = writePicture(QStringLiteral("logo.jpg"), {48, 32}, "JPEG");
    dialogs.expectOpen(jpeg);
    form->dxBarButton3->trigger();
    auto* image = qobject_cast<TTavroImage*>(control(QStringLiteral("Image1")));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->geometry(), QRect(1, 1, 48, 32));
    QFile file(jpeg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(image->Picture().fileBytes, file.readAll());
    EXPECT_EQ(image->Picture().className, QStringLiteral("TJPEGImage"));

    // A file that is no picture is refused and makes nothing.
    QFile junk(path(QStringLiteral("junk.png")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a picture");
    junk.close();
    dialogs.expectOpen(junk.fileName());
    host.expectMessage({}, mrOk);
    form->dxBarButton3->trigger();
    EXPECT_TRUE(host.messageTexts().back().contains(QStringLiteral("junk.png")));
    EXPECT_EQ(control(QStringLiteral("Image2")), nullptr);
}

TEST_F(Panelwright, SaveOnANewPageAsksForANameThenWritesInPlace)
{
    form->FileNew1->trigger();
    form->dxBarButton1->trigger();
    dialogs.expectSave({});
    form->FileSaveItem->trigger();
    EXPECT_TRUE(page()->Modified);
    EXPECT_TRUE(page()->FileName.isEmpty());

    const QString file = path(QStringLiteral("drinks.tpp"));
    dialogs.expectSave(file);
    form->FileSaveItem->trigger();
    EXPECT_FALSE(page()->Modified);
    EXPECT_EQ(page()->FileName, file);
    EXPECT_EQ(form->Caption(), file);
    EXPECT_EQ(page()->Caption(), QStringLiteral("NONAME1"));
    EXPECT_EQ(form->WindowListEntries().front().first, QStringLiteral("NONAME1"));
    ASSERT_TRUE(QFile::exists(file));

    // The second save writes the same file without asking.
    form->dxBarButton1->trigger();
    form->FileSaveItem->trigger();
    EXPECT_FALSE(page()->Modified);
    const StreamRecord record = readComponentFile(file);
    ASSERT_EQ(record.children.size(), 1);
    EXPECT_EQ(record.children.front().children.size(), 2);
    // Closing right after a save asks nothing.
    form->FileCloseItem->trigger();
    flushDeletes();
    EXPECT_TRUE(form->PageWindows().isEmpty());
    EXPECT_TRUE(form->WindowListEntries().isEmpty());
}

TEST_F(Panelwright, SavingWhereNothingCanBeWrittenSaysSoAndKeepsModified)
{
    form->FileNew1->trigger();
    form->dxBarButton2->trigger();
    const QString file = QStringLiteral("/nonexistent-folder/page.tpp");
    host.expectMessage({}, mrOk);
    saveAs(file);
    host.verify();
    ASSERT_EQ(host.messageTexts().size(), 1);
    EXPECT_TRUE(host.messageTexts().front().contains(file))
        << host.messageTexts().front().toStdString();
    EXPECT_TRUE(page()->Modified);
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(Panelwright, SaveChangesQuestionOnClosingAModifiedPage)
{
    const struct
    {
        const char* name;
        int answer;
        QString saveTo; // the save dialog's answer; empty: no dialog expected
        bool destroyed;
        bool written;
    } cases[] = {
        {"yes, new file", mrYes, QStringLiteral("yes.tpp"), true, true},
        {"yes, dialog cancelled", mrYes, QStringLiteral("-"), true, false},
        {"no", mrNo, {}, true, false},
        {"cancel", mrCancel, {}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->FileNew1->trigger();
        TMDIChild* child = page();
        QPointer<TMDIChild> alive(child);
        form->dxBarButton1->trigger();
        host.expectMessage(QStringLiteral("Save Changes?"), c.answer);
        const QString target
            = c.saveTo.isEmpty() || c.saveTo == QLatin1String("-") ? QString() : path(c.saveTo);
        if (!c.saveTo.isEmpty())
            dialogs.expectSave(target); // "-": the dialog is cancelled
        form->FileCloseItem->trigger();
        flushDeletes();
        host.verify();
        EXPECT_EQ(host.shown().back().buttons, TMsgDlgButtons(mbYesNoCancel));
        EXPECT_EQ(alive.isNull(), c.destroyed);
        if (!target.isEmpty()) {
            EXPECT_EQ(QFile::exists(target), c.written);
        }
        if (alive) {
            EXPECT_TRUE(alive->Modified);
            EXPECT_NE(alive->TavroPOS_Panel->findChild<QWidget*>(QStringLiteral("Button1")),
                      nullptr);
            delete alive->subWindow();
        }
    }
}

TEST_F(Panelwright, LeavingAsksAboutEveryChangedPage)
{
    // Page A was saved and then changed, page B is new and changed, page C is
    // new and unchanged. Exit (or the close box) asks about A, then B.
    const struct
    {
        const char* name;
        bool closeBox;
        QList<int> answers;
        QString saveTo; // B's save dialog: empty: not shown; "-": cancelled
        bool leaves;
        bool aWritten;
        bool bWritten;
    } cases[] = {
        {"yes to both", false, {mrYes, mrYes}, QStringLiteral("b.tpp"), true, true, true},
        {"no to both", true, {mrNo, mrNo}, {}, true, false, false},
        {"cancel on the first", false, {mrCancel}, {}, false, false, false},
        {"save dialog cancelled", true, {mrNo, mrYes}, QStringLiteral("-"), false, false, false},
        {"yes, then cancel", false, {mrYes, mrCancel}, {}, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        TMainForm* other = tavro::vcl::createForm<TMainForm>();
        other->setCommandLine({});
        other->show();
        const QString fileA = folder.filePath(QStringLiteral("a.tpp"));
        other->FileNew1->trigger();
        TMDIChild* a = other->ActiveMDIChild();
        dialogs.expectSave(fileA);
        other->FileSaveAsItem->trigger();
        const qint64 savedSize = QFileInfo(fileA).size();
        other->dxBarButton1->trigger();
        other->FileNew1->trigger();
        TMDIChild* b = other->ActiveMDIChild();
        other->dxBarButton2->trigger();
        other->FileNew1->trigger();
        TMDIChild* unchanged = other->ActiveMDIChild();

        for (int answer : c.answers)
            host.expectMessage(QStringLiteral("Save Changes?"), answer);
        const QString fileB = c.saveTo.isEmpty() || c.saveTo == QLatin1String("-")
                                  ? QString()
                                  : folder.filePath(c.saveTo);
        if (!c.saveTo.isEmpty())
            dialogs.expectSave(fileB);
        if (c.closeBox)
            other->close();
        else
            other->FileExit1->trigger();
        host.verify();
        for (const ShownDialog& shown : host.shown()) {
            EXPECT_EQ(shown.caption, QStringLiteral("Confirm"));
            EXPECT_EQ(shown.buttons, TMsgDlgButtons(mbYesNoCancel));
        }
        host.clearRecord();

        EXPECT_EQ(other->isVisible(), !c.leaves);
        EXPECT_EQ(QFileInfo(fileA).size() > savedSize, c.aWritten);
        EXPECT_EQ(a->Modified, !c.aWritten);
        if (!fileB.isEmpty()) {
            EXPECT_EQ(QFile::exists(fileB), c.bWritten);
            EXPECT_EQ(b->FileName, fileB);
        }
        EXPECT_EQ(b->Modified, !c.bWritten);
        EXPECT_FALSE(unchanged->Modified);
        if (!c.leaves) {
            // Every page is still open, and the one asked about last is in front.
            EXPECT_EQ(other->PageWindows(), (QList<TMDIChild*>{a, b, unchanged}));
            EXPECT_EQ(other->ActiveMDIChild(), c.answers.size() == 1 ? a : b);
            EXPECT_NE(b->TavroPOS_Panel->findChild<QWidget*>(QStringLiteral("Label1")), nullptr);
        }
        delete other;
        flushDeletes();
    }
    MainForm = form;
}

TEST_F(Panelwright, LeavingWithNothingChangedAsksNothing)
{
    form->FileNew1->trigger();
    form->dxBarButton1->trigger();
    saveAs(path(QStringLiteral("kept.tpp")));
    form->FileNew1->trigger();
    form->FileExit1->trigger();
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(host.shown().isEmpty());
}

TEST_F(Panelwright, LeavingStopsWhenTheSaveFails)
{
    // Yes on a page whose save fails: the error is reported and nothing closes.
    form->FileNew1->trigger();
    form->dxBarButton1->trigger();
    host.expectMessage(QStringLiteral("Save Changes?"), mrYes);
    dialogs.expectSave(QStringLiteral("/nonexistent-folder/page.tpp"));
    host.expectMessage({}, mrOk);
    form->FileExit1->trigger();
    host.verify();
    ASSERT_EQ(host.messageTexts().size(), 2);
    EXPECT_TRUE(
        host.messageTexts().back().contains(QStringLiteral("/nonexistent-folder/page.tpp")));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(page()->Modified);
}

TEST_F(Panelwright, YesToSaveChangesRewritesAnOpenedPage)
{
    const QString file = path(QStringLiteral("menu.tpp"));
    form->FileNew1->trigger();
    saveAs(file);
    const qint64 emptySize = QFileInfo(file).size();
    form->dxBarButton2->trigger();
    host.expectMessage(QStringLiteral("Save Changes?"), mrYes);
    form->FileCloseItem->trigger();
    flushDeletes();
    EXPECT_GT(QFileInfo(file).size(), emptySize);
    EXPECT_TRUE(form->PageWindows().isEmpty());
}

TEST_F(Panelwright, RoundTripThroughTheTerminalsReader)
{
    form->FileNew1->trigger();
    form->dxBarButton1->trigger();
    form->dxBarButton2->trigger();
    form->dxBarButton4->trigger();
    const QString png = writePicture(QStringLiteral("cola.png"), {40, 30}, "PNG");
    dialogs.expectOpen(png);
    form->dxBarButton3->trigger();

    TObjectInspector* inspector = page()->DreamDesigner1->Inspector();
    const auto set = [&](const QString& control, const QString& property, const QVariant& v) {
        page()->DreamDesigner1->select(this->control(control));
        EXPECT_TRUE(inspector->setValue(property, v)) << property.toStdString();
    };
    set("Button1", "TavroPOSFunction", qint64(tpTendering));
    set("Button1", "TavroPOSFunctionValue", "CA20.00");
    set("Button1", "TavroPOSSecurityLevel", qint64(3));
    set("Button1", "TavroPOSPassword", "1234");
    set("Button1", "Caption", "Cash 20");
    set("Button1", "Width", qint64(96));
    set("Image1", "TavroPOSFunction", qint64(tpInventory));
    set("Image1", "TavroPOSFunctionValue", "COLA|1.25");
    set("Image1", "TavroPOSSecurityLevel", qint64(1));
    set("Image1", "TavroPOSPassword", "x");
    set("Image1", "Left", qint64(120));
    set("Label1", "Top", qint64(80));
    set("Memo1", "Lines.Strings", QStringList{"Today", "Soup"});
    const QString file = path(QStringLiteral("round.tpp"));
    saveAs(file);

    // The terminal reads a page as a new panel under its own window's Panel2.
    TForm terminal;
    auto* holder = new TPanel(&terminal, QStringLiteral("Panel2"));
    const TPageRead read = readPageAsChild(file, holder);
    EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join('\n').toStdString();
    ASSERT_NE(read.panel, nullptr);
    auto* surface = read.panel->findChild<TPanel*>(QStringLiteral("TavroPOS_Panel"));
    ASSERT_NE(surface, nullptr);
    auto* button = surface->findChild<TTavroButton*>(QStringLiteral("Button1"));
    auto* image = surface->findChild<TTavroImage*>(QStringLiteral("Image1"));
    auto* label = surface->findChild<TfcLabel*>(QStringLiteral("Label1"));
    auto* memo = surface->findChild<TMemo*>(QStringLiteral("Memo1"));
    ASSERT_TRUE(button && image && label && memo);
    EXPECT_EQ(button->TavroPOSFunction(), tpTendering);
    EXPECT_EQ(button->TavroPOSFunctionValue, QStringLiteral("CA20.00"));
    EXPECT_EQ(button->TavroPOSSecurityLevel, 3);
    EXPECT_EQ(button->TavroPOSPassword, QStringLiteral("1234"));
    EXPECT_EQ(button->Caption(), QStringLiteral("Cash 20"));
    EXPECT_EQ(button->geometry(), control("Button1")->geometry());
    EXPECT_EQ(int(image->TavroPOSFunction()), int(tpInventory));
    EXPECT_EQ(image->TavroPOSFunctionValue, QStringLiteral("COLA|1.25"));
    EXPECT_EQ(image->TavroPOSSecurityLevel, 1);
    EXPECT_EQ(image->TavroPOSPassword, QStringLiteral("x"));
    EXPECT_EQ(image->geometry(), QRect(120, 1, 40, 30));
    QFile picture(png);
    ASSERT_TRUE(picture.open(QIODevice::ReadOnly));
    EXPECT_EQ(image->Picture().fileBytes, picture.readAll());
    EXPECT_EQ(label->geometry(), control("Label1")->geometry());
    EXPECT_EQ(label->Caption(), QStringLiteral("Label"));
    EXPECT_EQ(memo->Lines()->Text(), QStringLiteral("Today\nSoup\n"));

    // And Panelwright opens it again the same.
    dialogs.expectOpen(file);
    form->FileOpen1->trigger();
    EXPECT_EQ(page()->Caption(), file);
    EXPECT_EQ(page()->FileName, file);
    EXPECT_FALSE(page()->Modified);
    auto* again = qobject_cast<TTavroButton*>(control("Button1"));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->TavroPOSPassword, QStringLiteral("1234"));
    EXPECT_EQ(page()->TavroPOS_Panel->parentWidget(), page()->Panel2);
}

TEST_F(Panelwright, DesignerDragAndResizeAreSavedAndReopened)
{
    form->FileNew1->trigger();
    form->dxBarButton1->trigger();
    const QString file = path(QStringLiteral("drag.tpp"));
    saveAs(file);
    ASSERT_FALSE(page()->Modified);
    QWidget* button = control(QStringLiteral("Button1"));
    ASSERT_NE(button, nullptr);
    const QSize start = button->size();

    const auto drag = [](QWidget* w, QPoint from, QPoint to) {
        const QPoint origin = w->mapToGlobal(QPoint(0, 0));
        const auto send = [&](QEvent::Type t, QPoint at, Qt::MouseButton b, Qt::MouseButtons held) {
            QMouseEvent e(t, at, origin + at, b, held, Qt::NoModifier);
            QApplication::sendEvent(w, &e);
        };
        send(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
        for (int i = 1; i <= 3; ++i)
            send(QEvent::MouseMove, from + (to - from) * i / 3, Qt::NoButton, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    };
    drag(button, {10, 10}, {50, 35}); // 1 + 40, 1 + 25 snap to 40, 24
    EXPECT_EQ(button->pos(), QPoint(40, 24));
    EXPECT_TRUE(page()->Modified);
    // The bottom-right handle, pressed over the page surface beside the button.
    ASSERT_NE(page(), nullptr);
    QWidget* surface = page()->TavroPOS_Panel;
    ASSERT_TRUE(surface && surface->isAncestorOf(button));
    const QPoint corner = button->mapTo(surface, QPoint(button->width(), button->height()));
    drag(surface, corner + QPoint(1, 1), corner + QPoint(17, 9));
    const QRect want(40, 24, ((40 + start.width() + 16 + 4) / 8) * 8 - 40,
                     ((24 + start.height() + 8 + 4) / 8) * 8 - 24);
    EXPECT_EQ(button->geometry(), want);

    form->FileSaveItem->trigger();
    EXPECT_FALSE(page()->Modified);
    delete page()->subWindow();
    form->OpenPage(file);
    EXPECT_EQ(control(QStringLiteral("Button1"))->geometry(), want);
}

TEST_F(Panelwright, AGarbageFileIsRefusedByNameAndOpenPagesStay)
{
    form->FileNew1->trigger();
    form->dxBarButton1->trigger();
    TMDIChild* first = page();
    QFile junk(path(QStringLiteral("junk.tpp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a page at all");
    junk.close();
    host.expectMessage({}, mrOk);
    dialogs.expectOpen(junk.fileName());
    form->FileOpen1->trigger();
    flushDeletes();
    host.verify();
    EXPECT_TRUE(host.messageTexts().front().contains(QStringLiteral("junk.tpp")));
    EXPECT_EQ(form->PageWindows(), QList<TMDIChild*>{first});
    EXPECT_EQ(form->WindowListEntries().size(), 1);
    EXPECT_NE(first->TavroPOS_Panel->findChild<QWidget*>(QStringLiteral("Button1")), nullptr);
    EXPECT_TRUE(first->Modified);
}

TEST_F(Panelwright, CommandLineOpensOnlyASingleArgument)
{
    const QString file = path(QStringLiteral("start.tpp"));
    form->FileNew1->trigger();
    form->dxBarButton1->trigger();
    saveAs(file);
    delete page()->subWindow();

    const struct
    {
        const char* name;
        QStringList args;
        QStringList captions;
        bool hasButton;
    } cases[] = {
        {"existing page", {file}, {file}, true},
        {"missing page", {path("new.tpp")}, {path("new.tpp")}, false},
        {"two arguments", {file, file}, {}, false},
        {"none", {}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TMainForm* other = tavro::vcl::createForm<TMainForm>();
        other->setCommandLine(c.args);
        other->show();
        QCoreApplication::sendPostedEvents();
        QStringList shown;
        for (TMDIChild* w : other->PageWindows())
            shown << w->Caption();
        EXPECT_EQ(shown, c.captions);
        if (!other->PageWindows().isEmpty()) {
            TMDIChild* w = other->PageWindows().front();
            EXPECT_EQ(w->TavroPOS_Panel->findChild<TTavroButton*>() != nullptr, c.hasButton);
            EXPECT_EQ(w->FileName, c.hasButton ? file : QString());
        }
        delete other;
        flushDeletes();
    }
    MainForm = form;
}

// Every text of the about box shown whole: each label as wide and as tall as
// its text needs, inside the panel, none over another, and the box on a
// 1024 x 768 screen.
void expectAboutBoxShowsAllItsText(const TAboutBox& box)
{
    const QList<QLabel*> labels = box.Panel1->findChildren<QLabel*>();
    ASSERT_GE(labels.size(), 5);
    for (QLabel* label : labels) {
        if (label == box.ProgramIcon)
            continue;
        SCOPED_TRACE(label->text().toStdString());
        EXPECT_GE(label->width(), label->sizeHint().width());
        EXPECT_GE(label->height(), label->sizeHint().height());
        EXPECT_TRUE(box.Panel1->rect().contains(label->geometry()));
        for (QLabel* other : labels)
            if (other != label) {
                EXPECT_FALSE(label->geometry().intersects(other->geometry()))
                    << other->objectName().toStdString();
            }
    }
    EXPECT_TRUE(box.rect().contains(box.Panel1->geometry()));
    EXPECT_TRUE(box.rect().contains(box.OKButton->geometry()));
    EXPECT_GT(box.OKButton->y(), box.Panel1->geometry().bottom());
    EXPECT_GE(box.OKButton->width(), box.OKButton->fontMetrics().horizontalAdvance("OK"));
    EXPECT_LE(box.width(), 1024);
    EXPECT_LE(box.height(), 768);
}

TEST_F(Panelwright, AboutBoxShowsTheProductAndCloses)
{
    host.expectForm(
        QStringLiteral("TAboutBox"),
        [](TForm& box) {
            EXPECT_EQ(box.Caption(), QStringLiteral("About"));
            EXPECT_EQ(box.size(), QSize(298, 218));
            EXPECT_FALSE(box.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
            const QString text = ScriptedModalHost::formText(box);
            EXPECT_TRUE(text.contains(QStringLiteral("TavroPOS Panelwright")));
            EXPECT_TRUE(text.contains(QStringLiteral("Version 1.1")));
            expectAboutBoxShowsAllItsText(static_cast<TAboutBox&>(box));
        },
        mrOk);
    form->HelpAbout1->trigger();
    host.verify();
}

TEST_F(Panelwright, AboutBoxGrowsForALargerFont)
{
    const QFont before = QApplication::font();
    QFont large = before;
    large.setPixelSize(22);
    QApplication::setFont(large);
    const auto restore = qScopeGuard([&] { QApplication::setFont(before); });
    TAboutBox box;
    expectAboutBoxShowsAllItsText(box);
    EXPECT_GT(box.width(), 298);
}

TEST_F(Panelwright, OnlyTheActivePageShowsItsToolWindows)
{
    form->FileNew1->trigger();
    TMDIChild* first = page();
    form->FileNew1->trigger();
    TMDIChild* second = page();
    EXPECT_FALSE(first->DreamDesigner1->ToolWindowsAllowed());
    EXPECT_TRUE(second->DreamDesigner1->ToolWindowsAllowed());
    EXPECT_TRUE(second->DreamDesigner1->Inspector()->isVisible());
    EXPECT_FALSE(first->DreamDesigner1->Inspector()->isVisible());
    // Beside the main window when the screen has room, and never off the screen.
    const QRect r = second->DreamDesigner1->Inspector()->geometry();
    const QRect screen = form->screen()->availableGeometry();
    EXPECT_TRUE(screen.contains(r))
        << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
    if (form->frameGeometry().right() + r.width() + 6 <= screen.right()) {
        EXPECT_GT(r.left(), form->frameGeometry().right());
    }
    form->dxBarListWindowClick(first);
    EXPECT_EQ(page(), first);
    EXPECT_TRUE(first->DreamDesigner1->ToolWindowsAllowed());
}

TEST(ToolWindowPlaces, BothFramesStayOnTheScreenWithTheirTitleBars)
{
    const QMargins frame(1, 24, 1, 1); // a window manager's border and title bar
    const QSize palette(190, 56);
    const struct
    {
        const char* name;
        QRect screen;
        QRect mainFrame;
        bool beside; // room on the right of the main window
    } cases[] = {
        {"1024 x 768, window at the left", {0, 0, 1024, 768}, {8, 8, 632, 470}, true},
        {"window at the screen's top edge", {0, 0, 1024, 768}, {0, 0, 632, 470}, true},
        {"window moved right", {0, 0, 1024, 768}, {400, 40, 632, 470}, false},
        {"window title above the screen", {0, 0, 1024, 768}, {8, -30, 632, 470}, true},
        {"window low on the screen", {0, 0, 1024, 768}, {8, 650, 632, 470}, true},
        {"800 x 600", {0, 0, 800, 600}, {8, 8, 632, 470}, false},
        {"screen below a panel", {0, 30, 1024, 738}, {8, 38, 632, 470}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto places
            = tavro::vcl::design::toolWindowPlaces(c.mainFrame, frame, 330, palette, c.screen);
        const QRect inspector(places.inspectorFrame, places.inspector.grownBy(frame));
        const QRect paletteFrame(places.paletteFrame, places.palette.grownBy(frame));
        EXPECT_TRUE(c.screen.contains(inspector)) << inspector.x() << "," << inspector.y() << " "
                                                  << inspector.width() << "x" << inspector.height();
        EXPECT_TRUE(c.screen.contains(paletteFrame));
        EXPECT_FALSE(inspector.intersects(paletteFrame));
        EXPECT_EQ(places.inspector.width(), 330);
        EXPECT_EQ(places.palette, palette);
        // Tall enough for the page controls' property lists.
        EXPECT_GE(places.inspector.height(), 400);
        EXPECT_EQ(inspector.left() > c.mainFrame.right(), c.beside);
    }
}

TEST_F(Panelwright, AnOpenedPageWindowShowsTheWholePageTheWorkSpaceHolds)
{
    form->FileNew1->trigger();
    form->dxBarButton1->trigger();
    TObjectInspector* inspector = page()->DreamDesigner1->Inspector();
    page()->DreamDesigner1->select(control(QStringLiteral("Button1")));
    EXPECT_TRUE(inspector->setValue(QStringLiteral("Left"), qint64(440)));
    EXPECT_TRUE(inspector->setValue(QStringLiteral("Top"), qint64(500)));
    const QString file = path(QStringLiteral("large.tpp"));
    saveAs(file);
    delete page()->subWindow();

    for (const QSize work : {QSize(700, 900), QSize(630, 444)}) {
        SCOPED_TRACE(work.height());
        form->resize(work);
        QApplication::processEvents();
        form->OpenPage(file);
        QWidget* button = control(QStringLiteral("Button1"));
        ASSERT_NE(button, nullptr);
        const QRect shown(QPoint(0, 0), page()->size());
        const QRect space = form->ClientWindow->viewport()->rect();
        const QRect frame = page()->subWindow()->geometry();
        EXPECT_TRUE(space.contains(frame)) << frame.width() << "x" << frame.height();
        const QRect onPage
            = button->geometry().translated(button->parentWidget()->mapTo(page(), QPoint(0, 0)));
        if (space.height() > 700) {
            EXPECT_TRUE(shown.contains(onPage));
        }
        delete page()->subWindow();
    }
}
