// The sale screen's page runtime: the page classes registered, the start page,
// pages read once into Panel6 and brought back by name, and a page button press
// turned into a terminal action. Terminal layer.
#include "terminal/tillbrookunit.h"

#include "platform/db/tbtable.h"
#include "platform/os/program_starter.h"
#include "platform/vcl/align.h"
#include "platform/vcl/button_edit.h"
#include "platform/vcl/component_io.h"
#include "platform/vcl/designer.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/stream/stream_error.h"
#include "platform/vcl/panel.h"
#include "terminal/buttons/page_button_action.h"
#include "terminal/buttons/tavrobutton.h"
#include "terminal/buttons/tavroimage.h"
#include "terminal/tavropanel.h"
#include "terminal/tillbrookdm.h"

#include <QDir>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>

#include <algorithm>

namespace {

const QString kDesignProperty = QStringLiteral("TavroPOSPassword");

// The designer of a page area as the terminal uses it: inspector on, align
// palette off, snap on, the password never shown, no hot key of its own (the
// terminal checks the operator before it starts design mode).
void setUpDesigner(TDreamDesigner& designer, QWidget* area)
{
    designer.setDesignedComponent(area);
    designer.setShowInspector(true);
    designer.setShowAlignPalette(false);
    designer.setSnapToGrid(true);
    designer.setHiddenProperties({kDesignProperty});
}

} // namespace

void TForm1::RegisterPageClasses()
{
    registerTavroWindows();
    // The page reader must exist before the start page is read.
    DreamDesigner1 = new TDreamDesigner(this, QStringLiteral("DreamDesigner1"));
    setUpDesigner(*DreamDesigner1, Panel6);
    auto* key = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), this);
    key->setContext(Qt::WindowShortcut);
    connect(key, &QShortcut::activated, this,
            [this] { tavro::vcl::guarded([this] { ToggleDesignMode(); }); });
}

void TForm1::ShowDefaultPage()
{
    // Page files are found whatever the case of their names.
    if (findFileIgnoringCase(QDir::currentPath(), QStringLiteral("Default.tpp")).isEmpty())
        return;
    // A bad start page is reported and start-up goes on with the page area empty.
    tavro::vcl::guarded([this] { LoadPanel(QStringLiteral("default.tpp")); });
}

void TForm1::HookPanelButtons()
{
    for (QObject* object : findChildren<QObject*>()) {
        if (auto* button = qobject_cast<TTavroButton*>(object)) {
            button->OnClick = [this, button] { PanelButtonClick(button); };
        } else if (auto* image = qobject_cast<TTavroImage*>(object)) {
            image->OnClick = [this, image] { PanelButtonClick(image); };
        }
    }
    // A page is touched, never typed into: the keyboard and the scanner stay
    // with the entry boxes, as for the F-key buttons.
    for (QWidget* control : Panel6->findChildren<QWidget*>())
        control->setFocusPolicy(Qt::NoFocus);
}

void TForm1::LoadPanel(const QString& FileName)
{
    // An exact match first; a name that differs only in case finds the same page.
    int found = -1;
    for (int i = 0; found < 0 && i < LoadedPanels->Count(); ++i) {
        if (LoadedPanels->Strings(i) == FileName)
            found = i;
    }
    for (int i = 0; found < 0 && i < LoadedPanels->Count(); ++i) {
        if (LoadedPanels->Strings(i).compare(FileName, Qt::CaseInsensitive) == 0)
            found = i;
    }
    if (found >= 0) {
        for (int i = 0; i < LoadedPanelHolders.size(); ++i)
            LoadedPanelHolders.at(i)->setVisible(i == found);
        return;
    }

    auto* holder = new TPanel(Panel6);
    holder->setAlign(alClient);
    ActivePanel = holder;
    LoadedPanels->Add(FileName);
    LoadedPanelHolders.append(holder);
    const QString name = QStringLiteral("vpanel%1").arg(LoadedPanels->Count());
    holder->setName(name);
    try {
        DreamDesigner1->LoadFromFile(FileName, holder);
        const QList<QWidget*> surfaces = holder->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        if (surfaces.isEmpty()) {
            throw EStreamError(
                QStringLiteral("Cannot read page \"%1\": it holds no page surface").arg(FileName),
                FileName, 0);
        }
        holder->setName(name);
        QWidget* surface = surfaces.first();
        surface->setObjectName(name + QStringLiteral("_panel"));
        const QList<QWidget*> controls
            = surface->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (int j = 0; j < controls.size(); ++j)
            controls.at(j)->setObjectName(name + QStringLiteral("_comp_%1").arg(j));
    } catch (...) {
        // A page that could not be read leaves no empty holder behind: the page
        // shown before stays in view and the next request reads the file again.
        LoadedPanels->Delete(LoadedPanels->Count() - 1);
        LoadedPanelHolders.removeLast();
        ActivePanel = nullptr;
        delete holder;
        throw;
    }
    // Only the page asked for shows: a page whose surface does not cover the
    // whole area must not let the one before show through.
    for (TPanel* other : LoadedPanelHolders)
        other->setVisible(other == holder);
    holder->raise();
    tavro::vcl::realign(Panel6);
    HookPanelButtons();
}

bool TForm1::PageButtonAllowed(const QString& Password, int Level)
{
    if (!Password.isEmpty() && !AskPassword(QStringLiteral("Enter button password."), Password))
        return false;
    if (Level > 0 && Context().OperatorLevel() < Level) {
        MessageOk(QStringLiteral("Your security level is too low for this option."),
                  QStringLiteral("Security"));
        return false;
    }
    return true;
}

void TForm1::TenderPageValue(const QString& Value)
{
    const TenderValue tender = parseTenderValue(Value);
    Tender(tender.code, tender.amountText);
}

void TForm1::OpenExternal(const QString& Target)
{
    tavro::os::ShellExecuteOpen(Target);
}

void TForm1::PanelButtonClick(QObject* Sender)
{
    const PageButtonAction action = pageButtonAction(Sender);
    // Whatever the button did, the next entry goes where emainEnter sends it: the
    // item box, or the operator or station box that must be filled first.
    struct FocusNext
    {
        TForm1& form;
        ~FocusNext()
        {
            if (form.isVisible() && form.eMain->isVisible())
                form.eMain->SetFocus();
        }
    } focusNext{*this};
    if (!PageButtonAllowed(action.password, action.level))
        return;
    switch (action.kind) {
    case tpNone:
        break;
    case tpInventory: {
        const InventoryValue item = parseInventoryValue(action.value);
        AddItem(item.code, eQuan->Text(), item.priceText, QStringLiteral("Y"), QStringLiteral("Y"),
                0);
        break;
    }
    case tpFunction:
        RunFunction(action.value);
        break;
    case tpTendering:
        TenderPageValue(action.value);
        break;
    case tpPage:
        if (Settings().ScreenMode == QLatin1String("Y")) {
            tavro::terminal::showPageWindow(this, action.value, {});
        } else {
            CurrentPage = action.value;
            LoadPanel(CurrentPage);
        }
        break;
    case tpDepartment:
        DepartmentSale(action.value, QStringLiteral("1.0"));
        break;
    case tpExternal:
        OpenExternal(action.value);
        break;
    case tpComment:
        AddComment(action.value);
        break;
    case tpQuantity:
        eQuan->setText(action.value);
        break;
    }
}

bool TForm1::MayDesignPages() const
{
    if (!Context().OperatorValid() || !dm || !dm->tbKRMNMENU)
        return false;
    // A private cursor: the function dispatcher's current row stays where it is.
    TtbTable menu;
    menu.setDatabaseName(dm->tbKRMNMENU->DatabaseName());
    menu.setTableName(dm->tbKRMNMENU->TableName());
    menu.setReadOnly(true);
    menu.Open();
    int highest = 0;
    for (menu.First(); !menu.Eof(); menu.Next())
        highest = std::max(highest, menu.FieldByName(QStringLiteral("SEC")).AsInteger());
    return Context().OperatorLevel() >= highest;
}

void TForm1::ToggleDesignMode()
{
    if (!DreamDesigner1)
        return;
    // Leaving design mode is always allowed.
    if (!DreamDesigner1->Active() && !MayDesignPages()) {
        MessageOk(QStringLiteral("Your security level is too low for this option."),
                  QStringLiteral("Security"));
        return;
    }
    DreamDesigner1->toggleActive();
}
