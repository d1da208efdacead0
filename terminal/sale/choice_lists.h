// What the choice panels show, worked out without any widget: the package
// sizes offered for a package item and where the buttons of a panel go. The
// panels themselves are page windows built in code (terminal/choice_panels.h).
// Terminal layer (the sale's core).
#pragma once

#include <QList>
#include <QString>

#include <array>

namespace tavro::terminal {

// One package button: the size as text (shortest decimal form) and its level.
struct PackageChoice
{
    QString caption;
    int level = 0; // 1 to 10: PRICE_QUAN`level`
};
// The levels whose size is above 0, in level order.
QList<PackageChoice> packageChoices(const std::array<double, 10>& sizes);

struct ButtonPlace
{
    int left = 0;
    int top = 0;
};

// Buttons of `height` 60 and 5 apart in columns from (10, firstTop); a new
// column, `width` + 10 to the right, starts once the next button would reach
// past `windowHeight`.
QList<ButtonPlace> choiceButtonPlaces(int count, int firstTop, int width, int windowHeight);

// The salesperson panel: columns of ten buttons 210 wide.
QList<ButtonPlace> salespersonButtonPlaces(int count, int firstTop);

inline constexpr int choiceButtonHeight = 60;
inline constexpr int choiceButtonGap = 5;
inline constexpr int choiceMargin = 10;
inline constexpr int packageButtonWidth = 310;
inline constexpr int salespersonButtonWidth = 210;
inline constexpr int salespersonsPerColumn = 10;

} // namespace tavro::terminal
