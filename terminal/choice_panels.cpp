// The choice panels built in code in the page window. Terminal layer.
#include "terminal/choice_panels.h"

#include "platform/vcl/fonts.h"
#include "platform/vcl/label.h"
#include "platform/vcl/panel.h"
#include "terminal/buttons/tavrobutton.h"
#include "terminal/tavropanel.h"

#include <QPointer>

namespace tavro::terminal {

namespace {

// Arial 18 points.
QFont panelFont()
{
    return vclFont(QStringLiteral("Arial"), 24);
}

TLabel* addTitle(TwTavroPanel& window, const QString& caption)
{
    auto* title = new TLabel(window.Panel2, QStringLiteral("lTitle"));
    title->setFont(panelFont());
    title->setCaption(caption);
    title->setLeft(choiceMargin);
    title->setTop(choiceMargin);
    return title;
}

int belowTitle(const TLabel& title)
{
    return title.Top() + title.Height() + choiceMargin;
}

// The buttons stand on the window itself, above the page surface.
TTavroButton* addButton(TwTavroPanel& window, const QString& caption, const ButtonPlace& place,
                        int width)
{
    auto* button = new TTavroButton(&window);
    button->setCaption(caption);
    button->setFont(panelFont());
    button->setBounds(place.left, place.top, width, choiceButtonHeight);
    return button;
}

// Shows the window; it frees itself when it closes, and here when a scripted
// showing returned without closing it.
template<class Result> Result showAndRead(TwTavroPanel* window, Result TwTavroPanel::*result)
{
    QPointer<TwTavroPanel> guard(window);
    window->ShowModal();
    if (!guard)
        return {};
    Result value = window->*result;
    window->deleteLater();
    return value;
}

} // namespace

void showItemChoicePanel(QWidget* owner, const QString& title, const QList<ChoiceItem>& items,
                         double parentRef)
{
    auto* window = tavro::vcl::createForm<TwTavroPanel>(owner);
    window->ParentRef = parentRef;
    // The buttons are as wide as thirty letters of the title's font.
    TLabel* label = addTitle(*window, QString(30, QLatin1Char('X')));
    const int width = label->Width() + choiceMargin;
    label->setCaption(title);
    const QList<ButtonPlace> places = choiceButtonPlaces(
        static_cast<int>(items.size()), belowTitle(*label), width, window->ClientHeight());
    for (int i = 0; i < items.size(); ++i) {
        TTavroButton* button = addButton(*window, items.at(i).caption, places.at(i), width);
        button->SetTavroPOSFunction(tpInventory);
        button->TavroPOSFunctionValue = items.at(i).code;
    }
    window->HookButtons();
    showAndRead(window, &TwTavroPanel::ResultTag);
}

int showPackageChoicePanel(QWidget* owner, const QList<PackageChoice>& choices)
{
    auto* window = tavro::vcl::createForm<TwTavroPanel>(owner);
    TLabel* label = addTitle(*window, QStringLiteral("Select Package Quantity"));
    int top = belowTitle(*label);
    for (const PackageChoice& choice : choices) {
        TTavroButton* button
            = addButton(*window, choice.caption, {choiceMargin, top}, packageButtonWidth);
        button->setTag(choice.level);
        top += choiceButtonHeight + choiceButtonGap;
    }
    window->HookTagButtons();
    window->ResultTag = 1;
    const int picked = showAndRead(window, &TwTavroPanel::ResultTag);
    return picked >= 1 ? picked : 1;
}

QString showSalespersonPanel(QWidget* owner, const QList<SalespersonChoice>& people)
{
    auto* window = tavro::vcl::createForm<TwTavroPanel>(owner);
    TLabel* label = addTitle(*window, QStringLiteral("Select Salesperson"));
    const QList<ButtonPlace> places
        = salespersonButtonPlaces(static_cast<int>(people.size()), belowTitle(*label));
    for (int i = 0; i < people.size(); ++i) {
        TTavroButton* button
            = addButton(*window, people.at(i).name, places.at(i), salespersonButtonWidth);
        button->setHint(people.at(i).code);
    }
    window->HookHintButtons();
    window->ResultHint.clear();
    return showAndRead(window, &TwTavroPanel::ResultHint);
}

} // namespace tavro::terminal
