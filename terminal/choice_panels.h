// The choice panels: page windows (TwTavroPanel) whose buttons are built in code
// instead of read from a page file: an item choice whose picks are sold with the
// window's parent line, the package sizes of a package item and the salesperson
// panel. Each shows modally and frees itself. Terminal layer.
#pragma once

#include "terminal/sale/choice_lists.h"

#include <QList>
#include <QString>

class QWidget;

namespace tavro::terminal {

struct ChoiceItem
{
    QString code;
    QString caption;
};
// One item button per entry under the title; a pick sells the item with the
// sale screen's quantity and `parentRef`, and the window closes once the sale
// screen's ChoiceCount reaches its ChoiceLimit.
void showItemChoicePanel(QWidget* owner, const QString& title, const QList<ChoiceItem>& items,
                         double parentRef);

// The package level picked; 1 when the window is closed without a pick.
int showPackageChoicePanel(QWidget* owner, const QList<PackageChoice>& choices);

struct SalespersonChoice
{
    QString code;
    QString name;
};
// The code of the salesperson picked; empty when the window is closed without one.
QString showSalespersonPanel(QWidget* owner, const QList<SalespersonChoice>& people);

} // namespace tavro::terminal
