// TwTavroPanel: the modal page window: its page read under Panel2, its buttons
// dispatched to the sale screen, nested windows for further pages, and the
// tag and hint choices of the choice panels. Terminal layer.
#include "terminal/tavropanel.h"

#include "platform/os/program_starter.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/component_io.h"
#include "platform/vcl/designer.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/panel.h"
#include "terminal/buttons/page_button_action.h"
#include "terminal/buttons/tavrobutton.h"
#include "terminal/buttons/tavroimage.h"
#include "terminal/tillbrookunit.h"

#include <QKeySequence>
#include <QShortcut>

TwTavroPanel::TwTavroPanel(QWidget* owner)
    : TForm(owner)
{
    setObjectName(QStringLiteral("wTavroPanel"));
    setCaption(QStringLiteral("Tavro Panel"));
    setClientSize(696, 480);
    setWindowState(wsMaximized);
    Panel2 = new TPanel(this, QStringLiteral("Panel2"));
    Panel2->setAlign(alClient);
    DreamDesigner1 = new TDreamDesigner(this, QStringLiteral("DreamDesigner1"));
    DreamDesigner1->setDesignedComponent(Panel2);
    DreamDesigner1->setShowInspector(true);
    DreamDesigner1->setShowAlignPalette(false);
    DreamDesigner1->setSnapToGrid(true);
    DreamDesigner1->setHiddenProperties({QStringLiteral("TavroPOSPassword")});
    // The designer gets no hot key of its own: the operator is checked first.
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this,
            [this] { tavro::vcl::guarded([this] { ToggleDesignMode(); }); });
}

TwTavroPanel::~TwTavroPanel() = default;

void TwTavroPanel::FormCreate()
{
    Hold = false;
}

void TwTavroPanel::FormActivate()
{
    setKeyPreview(true);
}

void TwTavroPanel::FormClose(TCloseAction& Action)
{
    Action = caFree;
    // Freed once its modal showing has returned to the caller.
    deleteLater();
}

void TwTavroPanel::ReadPage(const QString& FileName)
{
    DreamDesigner1->LoadNewComponent(FileName, Panel2);
}

void TwTavroPanel::HookButtons()
{
    for (QObject* object : findChildren<QObject*>()) {
        if (auto* button = qobject_cast<TTavroButton*>(object))
            button->OnClick = [this, button] { ButtonClick(button); };
        else if (auto* image = qobject_cast<TTavroImage*>(object))
            image->OnClick = [this, image] { ButtonClick(image); };
    }
    keepFocusOff();
}

void TwTavroPanel::HookTagButtons()
{
    for (TTavroButton* button : findChildren<TTavroButton*>())
        button->OnClick = [this, button] { TagButtonClick(button); };
    keepFocusOff();
}

void TwTavroPanel::HookHintButtons()
{
    for (TTavroButton* button : findChildren<TTavroButton*>())
        button->OnClick = [this, button] { HintButtonClick(button); };
    keepFocusOff();
}

void TwTavroPanel::keepFocusOff()
{
    // A page is touched, never typed into: a button that took the focus would
    // take the next Enter as a second press.
    for (QWidget* control : findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
}

void TwTavroPanel::TagButtonClick(QObject* Sender)
{
    if (auto* button = qobject_cast<TTavroButton*>(Sender))
        ResultTag = button->Tag();
    Close();
}

void TwTavroPanel::HintButtonClick(QObject* Sender)
{
    if (auto* button = qobject_cast<TTavroButton*>(Sender))
        ResultHint = button->Hint();
    Close();
}

void TwTavroPanel::closeUnlessHeld()
{
    if (!Hold)
        Close();
}

void TwTavroPanel::openNested(const QString& page, const QString& prevPage)
{
    tavro::terminal::showPageWindow(this, page, prevPage);
    // The nested window has returned: the whole chain unwinds to the sale screen.
    Close();
}

void TwTavroPanel::ButtonClick(QObject* Sender)
{
    const PageButtonAction action = pageButtonAction(Sender);
    if (!Form1->PageButtonAllowed(action.password, action.level))
        return;
    switch (action.kind) {
    case tpNone:
        if (action.value == QLatin1String("Close"))
            Close();
        else if (action.value == QLatin1String("Hold"))
            Hold = true;
        break;
    case tpInventory: {
        const InventoryValue item = parseInventoryValue(action.value);
        if (item.hasPrice)
            Form1->AddItem(item.code, QStringLiteral("1.0"), item.priceText, QStringLiteral("Y"),
                           QStringLiteral("Y"), ParentRef);
        else
            Form1->AddItem(item.code, Form1->eQuan->Text(), QString(), QStringLiteral("Y"),
                           QStringLiteral("Y"), ParentRef);
        ++Form1->ChoiceCount;
        if (Form1->ChoiceCount >= Form1->ChoiceLimit)
            closeUnlessHeld();
        break;
    }
    case tpFunction:
        Form1->RunFunction(action.value);
        break;
    case tpTendering:
        Form1->TenderPageValue(action.value);
        closeUnlessHeld();
        break;
    case tpPage:
        if (action.value.compare(QLatin1String("close"), Qt::CaseInsensitive) == 0) {
            Close();
        } else if (action.value.compare(QLatin1String("back"), Qt::CaseInsensitive) == 0) {
            // The first window of a chain has no page before it: back is the sale screen.
            if (PrevPage.isEmpty())
                Close();
            else
                openNested(PrevPage, CurPage);
        } else {
            openNested(action.value, CurPage);
        }
        break;
    case tpDepartment:
        Form1->DepartmentSale(action.value, QStringLiteral("1.0"));
        closeUnlessHeld();
        break;
    case tpExternal:
        Form1->OpenExternal(action.value);
        break;
    case tpComment:
        // Comments and quantities act as on the sale screen; the window stays open.
        Form1->AddComment(action.value);
        break;
    case tpQuantity:
        Form1->eQuan->setText(action.value);
        break;
    }
}

void TwTavroPanel::ToggleDesignMode()
{
    if (!DreamDesigner1->Active() && !Form1->MayDesignPages()) {
        Form1->MessageOk(QStringLiteral("Your security level is too low for this option."),
                         QStringLiteral("Security"));
        return;
    }
    DreamDesigner1->toggleActive();
}

namespace tavro::terminal {

void showPageWindow(QWidget* owner, const QString& page, const QString& prevPage)
{
    auto* window = tavro::vcl::createForm<TwTavroPanel>(owner);
    window->CurPage = page;
    window->PrevPage = prevPage;
    try {
        window->ReadPage(page);
    } catch (...) {
        delete window;
        throw;
    }
    window->HookButtons();
    window->ShowModal();
}

} // namespace tavro::terminal
