// TDBNavigator: a bar of record buttons on a data source (first, prior, next,
// last, insert, delete, edit, post, cancel, refresh) with keys, plus buttons of
// the form's own; the customer form's toolbars. Each record button first has the
// source's data-bound edits write what was typed, and the form may veto a button
// (a confirmation) or follow it up (an insert that asks for a code). Part of the
// forms-on-Qt layer (platform/vcl).
#pragma once

#include "platform/db/tdatasource.h"
#include "platform/vcl/control.h"
#include "platform/vcl/keys.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
class TButton;
class TLabel;

enum TNavigateBtn {
    nbFirst,
    nbPrior,
    nbNext,
    nbLast,
    nbInsert,
    nbDelete,
    nbEdit,
    nbPost,
    nbCancel,
    nbRefresh,
    nbCustom, // a button of the form's own
};

class TDBNavigator : public TControl<QWidget>
{
    Q_OBJECT

public:
    explicit TDBNavigator(QWidget* parent = nullptr, const QString& name = {});

    TDataSource* DataSource() const { return m_source; }
    void setDataSource(TDataSource* source);

    // A bar caption shown before the buttons ("Contact Buttons:").
    void setCaption(const QString& caption);
    // Adds a record button; its object name is `name` (for tests and the form).
    TButton* addButton(TNavigateBtn action, const QString& name, const QString& caption,
                       int vk = 0);
    // Adds a button of the form's own that runs `handler`.
    TButton* addButton(const QString& name, const QString& caption, int vk,
                       std::function<void()> handler);
    TButton* button(const QString& name) const;

    // Runs a record button's action as its click does.
    void BtnClick(TNavigateBtn action);
    // The key of a button of this bar: runs it and returns true (disabled
    // buttons swallow their key and do nothing).
    bool handleKey(int vk, TShiftState shift = {});

    // Asked before a record action; false cancels it.
    std::function<bool(TNavigateBtn action)> BeforeAction;
    // Told after a record action ran.
    std::function<void(TNavigateBtn action)> AfterAction;

    // Enables the record buttons for the table's state (also done on every change).
    void updateButtons();

private:
    struct Item
    {
        TButton* button = nullptr;
        TNavigateBtn action = nbCustom;
        int vk = 0;
        std::function<void()> handler;
    };
    void run(const Item& item);

    QPointer<TDataSource> m_source;
    QMetaObject::Connection m_dataConnection;
    QMetaObject::Connection m_stateConnection;
    QHBoxLayout* m_layout;
    TLabel* m_caption = nullptr;
    QList<Item> m_items;
};
