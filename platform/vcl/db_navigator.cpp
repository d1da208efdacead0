// The bar of record buttons.
#include "platform/vcl/db_navigator.h"

#include "platform/db/tbtable.h"
#include "platform/db/tdatasource.h"
#include "platform/vcl/button.h"
#include "platform/vcl/data_link.h"
#include "platform/vcl/guard.h"
#include "platform/vcl/label.h"

#include <QHBoxLayout>

namespace {

// Runs record commands on a data source's table from buttons and keys. Clicks and keys both end in
// run, which calls a custom button's handler or passes a record action to BtnClick. BtnClick has
// pending input written, asks BeforeAction, acts on the table, refreshes the buttons and then
// tells AfterAction. updateButtons derives what is enabled from the table's state; the source's
// signals trigger it too.
QString keyName(int vk)
{
    // The function key codes are consecutive, so VK_F5, four above VK_F1, gives "F5". Other keys
    // give an empty text.
    if (vk >= VK_F1 && vk <= VK_F12)
        return QStringLiteral("F%1").arg(vk - VK_F1 + 1);
    return {};
}

} // namespace

TDBNavigator::TDBNavigator(QWidget* parent, const QString& name)
    : TControl<QWidget>(parent)
    , m_layout(new QHBoxLayout(this))
{
    setObjectName(name);
    m_layout->setContentsMargins(2, 2, 2, 2);
    m_layout->setSpacing(2);
    m_layout->addStretch(1);
}

void TDBNavigator::setDataSource(TDataSource* source)
{
    // The former source must stop driving this bar before a new one is connected. On the first
    // call the connections are still empty, and disconnecting them does nothing.
    disconnect(m_dataConnection);
    disconnect(m_stateConnection);
    m_source = source;
    if (source) {
        m_dataConnection
            = connect(source, &TDataSource::dataChanged, this, &TDBNavigator::updateButtons);
        m_stateConnection
            = connect(source, &TDataSource::stateChanged, this, &TDBNavigator::updateButtons);
    }
    // Also needed without a source: the record buttons are then disabled.
    updateButtons();
}

void TDBNavigator::setCaption(const QString& caption)
{
    // The label is made on the first call and put at the left end; later calls only change its
    // text.
    if (!m_caption) {
        m_caption = new TLabel(this, objectName() + QStringLiteral("Caption"));
        m_layout->insertWidget(0, m_caption);
    }
    m_caption->setCaption(caption);
}

TButton* TDBNavigator::addButton(TNavigateBtn action, const QString& name, const QString& caption,
                                 int vk)
{
    auto* button = new TButton(this, name, caption);
    button->setAutoDefault(false);
    button->setTabStop(false); // the focus stays in the edit being typed in
    // Touch-sized: the buttons fill the bar's height.
    button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    if (vk)
        button->setHint(keyName(vk));
    // The constructor's stretch is the last layout item, and inserting before it keeps the buttons
    // to the left in the order added. With a caption and no buttons the count is 2, so the first
    // button goes in at index 1.
    m_layout->insertWidget(m_layout->count() - 1, button);
    Item item;
    item.button = button;
    item.action = action;
    item.vk = vk;
    m_items.append(item);
    button->OnClick = [this, button] {
        // The item is looked up by its button at click time because the list may grow, and a
        // custom handler is attached only after this method returns.
        for (const Item& i : std::as_const(m_items)) {
            if (i.button == button)
                run(i);
        }
    };
    updateButtons();
    return button;
}

TButton* TDBNavigator::addButton(const QString& name, const QString& caption, int vk,
                                 std::function<void()> handler)
{
    TButton* button = addButton(nbCustom, name, caption, vk);
    // The call above has just appended this button's item, so it is the last one.
    m_items.last().handler = std::move(handler);
    return button;
}

TButton* TDBNavigator::button(const QString& name) const
{
    for (const Item& item : m_items) {
        if (item.button->objectName() == name)
            return item.button;
    }
    return nullptr;
}

bool TDBNavigator::handleKey(int vk, TShiftState shift)
{
    // Zero marks a button without a key, so it must not be matched against the items. Keys with a
    // shift state are left to others.
    if (vk == 0 || !shift.Empty() || isHidden())
        return false;
    for (const Item& item : std::as_const(m_items)) {
        if (item.vk != vk)
            continue;
        if (item.button->isEnabled())
            tavro::vcl::guarded([&] { run(item); });
        return true;
    }
    return false;
}

void TDBNavigator::run(const Item& item)
{
    if (item.action == nbCustom) {
        if (item.handler)
            item.handler();
        return;
    }
    BtnClick(item.action);
}

void TDBNavigator::BtnClick(TNavigateBtn action)
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    if (!table || !table->Active())
        return;
    // Writing comes before BeforeAction, so the form's check sees the record with the typed
    // values. Cancel skips it, since that input is about to be discarded.
    if (action != nbCancel)
        TDataLink::UpdateRecords(m_source);
    if (BeforeAction && !BeforeAction(action))
        return;
    switch (action) {
    case nbFirst:
        table->First();
        break;
    case nbPrior:
        table->Prior();
        break;
    case nbNext:
        table->Next();
        break;
    case nbLast:
        table->Last();
        break;
    case nbInsert:
        table->Append();
        break;
    case nbDelete:
        if (table->IsEmpty())
            return;
        // A record still being inserted is not stored yet, so deleting it means cancelling the
        // insert.
        if (table->State() == dsInsert)
            table->Cancel();
        else
            table->Delete();
        break;
    case nbEdit:
        table->Edit();
        break;
    case nbPost:
        // With no edit under way there is nothing to post, and AfterAction is not told.
        if (table->State() != dsEdit && table->State() != dsInsert)
            return;
        table->Post();
        break;
    case nbCancel:
        table->Cancel();
        break;
    case nbRefresh:
        table->Refresh();
        break;
    case nbCustom:
        return;
    }
    updateButtons();
    if (AfterAction)
        AfterAction(action);
}

void TDBNavigator::updateButtons()
{
    TtbTable* table = m_source ? m_source->DataSet() : nullptr;
    const bool open = table && table->Active();
    const bool editing = open && (table->State() == dsEdit || table->State() == dsInsert);
    const bool hasRow = open && !table->IsEmpty();
    const bool writable = open && !table->ReadOnly();
    for (const Item& item : std::as_const(m_items)) {
        bool enabled = true;
        switch (item.action) {
        case nbFirst:
        case nbPrior:
        case nbNext:
        case nbLast:
        case nbRefresh:
            // Moving and refreshing need only an open table, even one without rows.
            enabled = open;
            break;
        case nbInsert:
            enabled = writable;
            break;
        case nbDelete:
        case nbEdit:
            enabled = writable && hasRow;
            break;
        case nbPost:
        case nbCancel:
            enabled = editing;
            break;
        case nbCustom:
            // Custom buttons keep the starting value true, so each update enables them whatever
            // the table's state.
            break;
        }
        item.button->setEnabled(enabled);
    }
}
