// The demo pages: each description line becomes a button of a page built with the
// page classes and stored with the page writer. Part of the store tool.
#include "tools/tavrostore/demo_pages.h"

#include "platform/db/tbtable.h"
#include "platform/vcl/component_io.h"
#include "platform/vcl/fc_label.h"
#include "platform/vcl/panel.h"
#include "platform/vcl/tcolor.h"
#include "terminal/buttons/page_button_action.h"
#include "terminal/buttons/tavrobutton.h"
#include "tools/tavrostore/store_tool.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

#include <algorithm>

namespace tavro::storetool {

namespace {

constexpr int kPageWidth = 552;
constexpr int kPageHeight = 560;
constexpr int kGap = 8;
constexpr int kTitleHeight = 36;
constexpr int kButtonHeight = 84;

const QList<QPair<QString, TTavroPOSFunction>> kKinds = {
    {"none", tpNone},         {"item", tpInventory},  {"function", tpFunction},
    {"tender", tpTendering},  {"page", tpPage},       {"department", tpDepartment},
    {"external", tpExternal}, {"comment", tpComment}, {"quantity", tpQuantity},
};

struct PageButton
{
    TTavroPOSFunction kind = tpNone;
    QString value;
    QString caption;
    TColor color = tavro::vcl::clBtnFaceValue;
};

struct PageText
{
    QString file;
    QString title;
    int columns = 4;
    QList<PageButton> buttons;
};

[[noreturn]] void bad(const QString& path, int line, const QString& what)
{
    throw EStoreToolError(
        QStringLiteral("%1:%2: %3").arg(QDir::toNativeSeparators(path)).arg(line).arg(what));
}

// "COFFEE" -> "Coffee, House Blend 12oz\n$1.95", read from the store.
QString itemCaption(TtbTable& items, const QString& code, const QString& path, int line)
{
    if (!items.FindKey({code}))
        bad(path, line, QStringLiteral("the item %1 is not in the store").arg(code));
    const QString desc = items.FieldByName(QStringLiteral("DESC")).AsString().trimmed();
    const double price = items.FieldByName(QStringLiteral("PRICE_LVLS1")).AsFloat();
    return QStringLiteral("%1\n$%2").arg(desc, QString::number(price, 'f', 2));
}

// "clSkyBlue" or "$00BBGGRR".
TColor colorValue(const QString& text, const QString& path, int line)
{
    for (const auto& [name, value] : tavro::vcl::colorIdentifiers()) {
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            return value;
    }
    bool ok = false;
    const TColor value = text.startsWith(QLatin1Char('$')) ? text.mid(1).toLongLong(&ok, 16) : 0;
    if (!ok)
        bad(path, line, QStringLiteral("unknown colour \"%1\"").arg(text));
    return value;
}

PageText readPageText(const QString& path, TtbTable& items)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        bad(path, 0, QStringLiteral("cannot be read"));
    PageText page;
    QTextStream in(&file);
    int lineNo = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNo;
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            bad(path, lineNo, QStringLiteral("expected key = value"));
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("file")) {
            page.file = value;
        } else if (key == QLatin1String("title")) {
            page.title = value;
        } else if (key == QLatin1String("columns")) {
            bool ok = false;
            page.columns = value.toInt(&ok);
            if (!ok || page.columns < 1 || page.columns > 10)
                bad(path, lineNo, QStringLiteral("columns must be 1 to 10"));
        } else if (key == QLatin1String("button")) {
            const QStringList parts = value.split(QLatin1Char('|'));
            if (parts.size() != 4)
                bad(path, lineNo, QStringLiteral("a button is kind | value | caption | colour"));
            PageButton button;
            const QString kind = parts.at(0).trimmed();
            auto it = std::find_if(kKinds.cbegin(), kKinds.cend(),
                                   [&kind](const auto& k) { return k.first == kind; });
            if (it == kKinds.cend())
                bad(path, lineNo, QStringLiteral("unknown button kind \"%1\"").arg(kind));
            button.kind = it->second;
            button.value = parts.at(1).trimmed();
            button.caption = parts.at(2).trimmed();
            if (button.caption.isEmpty() && button.kind == tpInventory)
                button.caption = itemCaption(items, button.value, path, lineNo);
            const QString color = parts.at(3).trimmed();
            if (!color.isEmpty()) {
                button.color = colorValue(color, path, lineNo);
            }
            page.buttons.append(button);
        } else {
            bad(path, lineNo, QStringLiteral("unknown key \"%1\"").arg(key));
        }
    }
    if (page.file.isEmpty() || !page.file.endsWith(QLatin1String(".tpp"))
        || page.file.contains(QLatin1Char('/')) || page.file.contains(QLatin1Char('\\')))
        bad(path, lineNo, QStringLiteral("file must name a .tpp file in the store directory"));
    return page;
}

void writePageFile(const PageText& page, const QString& target)
{
    TPanel outer(nullptr, QStringLiteral("Panel2"));
    outer.resize(kPageWidth, kPageHeight);
    auto* surface = new TPanel(&outer, QStringLiteral("TavroPOS_Panel"));
    surface->setAlign(alClient);
    surface->setBevelOuter(bvNone);
    int top = kGap;
    if (!page.title.isEmpty()) {
        auto* title = new TfcLabel(surface, QStringLiteral("fcLabel1"));
        title->setCaption(page.title);
        QFont font = title->font();
        font.setPointSize(14);
        font.setBold(true);
        title->setFont(font);
        title->setBounds(kGap, kGap, kPageWidth - 2 * kGap, kTitleHeight - kGap);
        top = kTitleHeight + kGap;
    }
    const int width = (kPageWidth - kGap * (page.columns + 1)) / page.columns;
    for (int i = 0; i < page.buttons.size(); ++i) {
        const PageButton& b = page.buttons.at(i);
        auto* button = new TTavroButton(surface, QStringLiteral("TavroButton%1").arg(i + 1));
        button->setCaption(b.caption);
        button->SetTavroPOSFunction(b.kind);
        button->TavroPOSFunctionValue = b.value;
        button->setShape(bsRoundRect);
        button->setColorValue(b.color);
        QFont font = button->font();
        font.setPointSize(10);
        font.setBold(true);
        button->setFont(font);
        const int row = i / page.columns;
        const int col = i % page.columns;
        button->setBounds(kGap + col * (width + kGap), top + row * (kButtonHeight + kGap), width,
                          kButtonHeight);
    }
    writePage(target, outer);
}

} // namespace

QStringList writeDemoPages(const QString& storeDir, const QString& pagesDir)
{
    registerTavroWindows();
    TtbTable items;
    items.setDatabaseName(storeDir);
    items.setTableName(QStringLiteral("KRINMAIN"));
    items.setIndexFieldNames(QStringLiteral("CODE"));
    items.setReadOnly(true);
    items.Open();
    QStringList written;
    const QStringList descriptions
        = QDir(pagesDir).entryList({QStringLiteral("*.page")}, QDir::Files, QDir::Name);
    for (const QString& name : descriptions) {
        const PageText page = readPageText(QDir(pagesDir).filePath(name), items);
        const QString target = QDir(storeDir).filePath(page.file);
        writePageFile(page, target);
        written.append(target);
    }
    return written;
}

QString demoStoreDir(const QStringList& arguments)
{
    if (arguments.value(0) != QLatin1String("demo"))
        return {};
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("--data") || arg == QLatin1String("--server"))
            ++i;
        else if (!arg.startsWith(QLatin1String("--")))
            return arg;
    }
    return {};
}

} // namespace tavro::storetool
