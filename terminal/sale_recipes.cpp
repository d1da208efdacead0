// TForm1's recipe steps of a sale: the follow-on items taken off the queue, the
// follow-on page, the recipe and category choice panels, and the package and
// salesperson panels the item and sale steps ask for. The rows come from the
// core (terminal/sale/recipes.h); the panels are page windows built in code
// (terminal/choice_panels.h). Terminal layer (TForm1's sale section).
#include "terminal/tillbrookunit.h"

#include "platform/db/field_access.h"
#include "platform/db/tbtable.h"
#include "platform/os/file_tests.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strutils.h"
#include "platform/vcl/button_edit.h"
#include "terminal/choice_panels.h"
#include "terminal/sale/choice_lists.h"
#include "terminal/sale/recipes.h"
#include "terminal/tavropanel.h"
#include "terminal/tillbrookdm.h"

using namespace tavro::terminal;

namespace {

// A page named by the store is a file of the current directory: a name that
// could reach another folder is no page of the store's.
bool isPlainFileName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'))
           && !name.contains(QLatin1String(".."));
}

} // namespace

void TForm1::CheckRecipes(const QString& Code, double LineRef)
{
    // Every row is read before any panel shows: the items picked there are sold
    // by nested AddItem calls, which move the recipe view.
    const QString code = UpperCase(Code);
    const std::optional<RecipeRow> page = readRecipeRow(code, QStringLiteral("P"));
    const std::optional<RecipeRow> choice = readRecipeRow(code, QStringLiteral("?"));
    const std::optional<RecipeRow> category = readRecipeRow(code, QStringLiteral("C"));
    if (page)
        ShowPage(TrimRight(page->items[0]), true);
    if (choice)
        RecipeChoicePanel(*choice, LineRef);
    if (category)
        CategoryChoicePanel(*category, LineRef);
}

void TForm1::ShowPage(const QString& PageName, bool ReportMissing)
{
    const QString page = PageName == QLatin1String("last") ? CurrentPage : PageName;
    if (!isPlainFileName(page) || !tavro::os::FileExists(page)) {
        if (ReportMissing) {
            MessageOk(QStringLiteral("The Page ") + page + QStringLiteral(" could not be found."),
                      QStringLiteral("TavroPOS Message"));
            eMain->SetFocus();
        }
        return;
    }
    // A page that cannot be read is reported and the sale goes on: the item that
    // asked for it is stored already.
    try {
        if (Settings().ScreenMode == QLatin1String("Y")) {
            showPageWindow(this, page, {});
        } else {
            CurrentPage = page;
            LoadPanel(CurrentPage);
        }
    } catch (const Exception& e) {
        MessageOk(e.Message(), QStringLiteral("TavroPOS Message"));
    }
}

void TForm1::RecipeChoicePanel(const RecipeRow& Row, double ParentRef)
{
    ChoiceLimit = choiceLimit(Row);
    ChoiceCount = 0;
    ChoicePanel(Row.desc, choiceItems(Row), ParentRef);
}

void TForm1::CategoryChoicePanel(const RecipeRow& Row, double ParentRef)
{
    // The limit stays as the last recipe choice left it.
    ChoicePanel(Row.desc, categoryItems(TrimRight(Row.items[0])), ParentRef);
}

void TForm1::ChoicePanel(const QString& Title, const QStringList& Items, double ParentRef)
{
    QList<ChoiceItem> buttons;
    for (const QString& code : Items) {
        // A code that names no item shows itself: its pick is refused as unknown.
        buttons.append({code, choiceCaption(code).value_or(TrimRight(code))});
    }
    showItemChoicePanel(this, Title, buttons, ParentRef);
}

int TForm1::PackageChoicePanel(const std::array<double, 10>& PackageSizes)
{
    return showPackageChoicePanel(this, packageChoices(PackageSizes));
}

QString TForm1::StudentChoicePanel()
{
    if (Settings().FameExport || Settings().GemCorExport)
        return StudentLookup(QStringLiteral("Student Associated with Item Sold"));
    TtbTable& people = *dm->tbKRCSSLSP;
    if (!people.Active())
        people.Open();
    QList<SalespersonChoice> choices;
    for (people.First(); !people.Eof(); people.Next())
        choices.append({tavro::db::str(people, "CODE"), tavro::db::str(people, "NAME")});
    return showSalespersonPanel(this, choices);
}
