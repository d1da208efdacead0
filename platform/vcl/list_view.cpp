// TListView. Part of the forms-on-Qt layer (platform/vcl).
#include "platform/vcl/list_view.h"

#include <QHeaderView>

namespace {
[[noreturn]] void outOfBounds(int index)
{
    throw EStringListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}
} // namespace

void TSubItems::Clear()
{
    for (int i = 0; i < m_count; ++i)
        m_item->setText(i + 1, QString());
    m_count = 0;
}

QString TSubItems::get(int index) const
{
    return m_item->text(index + 1);
}

void TSubItems::put(int index, const QString& s)
{
    m_item->setText(index + 1, s);
}

void TSubItems::insertAt(int index, const QString& s)
{
    for (int i = m_count; i > index; --i)
        m_item->setText(i + 1, m_item->text(i));
    m_item->setText(index + 1, s);
    ++m_count;
}

void TSubItems::deleteAt(int index)
{
    for (int i = index; i + 1 < m_count; ++i)
        m_item->setText(i + 1, m_item->text(i + 2));
    m_item->setText(m_count, QString());
    --m_count;
}

TListItem::TListItem()
    : m_subItems(this)
{}

int TListItem::Index() const
{
    QTreeWidget* tree = treeWidget();
    return tree ? tree->indexOfTopLevelItem(const_cast<TListItem*>(this)) : -1;
}

TListItem* TListItems::Add()
{
    auto* item = new TListItem();
    m_view->addTopLevelItem(item);
    return item;
}

void TListItems::Clear()
{
    m_view->clear();
}

int TListItems::Count() const
{
    return m_view->topLevelItemCount();
}

TListItem* TListItems::Item(int index) const
{
    if (index < 0 || index >= Count())
        outOfBounds(index);
    return static_cast<TListItem*>(m_view->topLevelItem(index));
}

void TListItems::Delete(int index)
{
    if (index < 0 || index >= Count())
        outOfBounds(index);
    delete m_view->takeTopLevelItem(index);
}

TListView::TListView(QWidget* parent, const QString& name)
    : TControl<QTreeWidget>(parent)
    , m_items(this)
{
    setObjectName(name);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(SingleSelection);
    setColumnCount(0);
    header()->setStretchLastSection(false);
    resize(250, 150);
}

int TListView::addColumn(const QString& caption, int width)
{
    const int index = columnCount();
    setColumnCount(index + 1);
    QTreeWidgetItem* head = headerItem();
    head->setText(index, caption);
    setColumnWidth(index, width);
    return index;
}

QString TListView::ColumnCaption(int index) const
{
    return index >= 0 && index < columnCount() ? headerItem()->text(index) : QString();
}

TListItem* TListView::Selected() const
{
    const QList<QTreeWidgetItem*> chosen = selectedItems();
    return chosen.isEmpty() ? nullptr : static_cast<TListItem*>(chosen.first());
}

void TListView::setSelected(TListItem* item)
{
    clearSelection();
    if (item) {
        item->setSelected(true);
        setCurrentItem(item);
    }
}

int TListView::ItemIndex() const
{
    TListItem* item = Selected();
    return item ? indexOfTopLevelItem(item) : -1;
}

void TListView::setItemIndex(int index)
{
    setSelected(index >= 0 && index < topLevelItemCount()
                    ? static_cast<TListItem*>(topLevelItem(index))
                    : nullptr);
}
