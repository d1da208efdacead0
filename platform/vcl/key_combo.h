// TwwKeyCombo: the "Sort By:" selector of the lookup dialogs: it lists its data
// source's table's indexes by name and switches the table to the one chosen,
// keeping the current row. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/db/tdatasource.h"
#include "platform/vcl/combo_box.h"

#include <QMetaObject>
#include <QPointer>

class TwwKeyCombo : public TComboBox
{
    Q_OBJECT

public:
    explicit TwwKeyCombo(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source);

    // Lists the indexes again and selects the table's current one. An index
    // that orders by the same fields as one listed before it is left out.
    void refreshItems();
    // Switches the table to the index of that name, as choosing it does.
    void selectIndex(const QString& indexName);

    std::function<void()> OnIndexChange;

private:
    void showCurrent();

    QPointer<TDataSource> m_source;
    QMetaObject::Connection m_connection;
    bool m_updating = false;
};
