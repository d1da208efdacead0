// What the choice panels show. Terminal layer (the sale's core).
#include "terminal/sale/choice_lists.h"

#include "platform/rtl/numbers.h"

namespace tavro::terminal {

// Works out what choice panels offer and where their buttons go, from arguments and constants
// alone. The layout functions fill a column downwards, then start the next one to the right, so
// place i belongs to button i.
QList<PackageChoice> packageChoices(const std::array<double, 10>& sizes)
{
    QList<PackageChoice> choices;
    for (int level = 1; level <= static_cast<int>(sizes.size()); ++level) {
        // Skipped sizes leave gaps in the levels: sizes 1, 0, 6 give levels 1 and 3.
        if (sizes[level - 1] > 0)
            choices.append({FloatToStr(sizes[level - 1]), level});
    }
    return choices;
}

QList<ButtonPlace> choiceButtonPlaces(int count, int firstTop, int width, int windowHeight)
{
    QList<ButtonPlace> places;
    int x = choiceMargin;
    int y = firstTop;
    for (int i = 0; i < count; ++i) {
        places.append({x, y});
        y += choiceButtonHeight + choiceButtonGap;
        // Tests the next button, not the one just placed: from top 10 in a height of 200 the tops
        // are 10, 75 and 140, as 140 + 60 still fits.
        if (y + choiceButtonHeight > windowHeight) {
            y = firstTop;
            x += width + choiceMargin;
        }
    }
    return places;
}

QList<ButtonPlace> salespersonButtonPlaces(int count, int firstTop)
{
    QList<ButtonPlace> places;
    int x = choiceMargin;
    int y = firstTop;
    for (int i = 0; i < count; ++i) {
        places.append({x, y});
        y += choiceButtonHeight + choiceButtonGap;
        // Wraps by count alone; the eleventh button starts at left 230.
        if ((i + 1) % salespersonsPerColumn == 0) {
            y = firstTop;
            x += salespersonButtonWidth + choiceMargin;
        }
    }
    return places;
}

} // namespace tavro::terminal
