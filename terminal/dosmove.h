// TDosMove: the component that gives a data-entry form the old terminal habit of
// Enter (and optionally the arrow keys) moving to the next field, and F3..F10
// acting on an attached table. One per form. Terminal layer (shared dialogs).
#pragma once

#include "platform/db/tbtable.h"
#include "platform/rtl/exceptions.h"
#include "platform/vcl/keys.h"

#include <QObject>
#include <QPointer>

#include <functional>

class TForm;

// An operation the object's state does not allow (the class library's kind).
class EInvalidOperation : public Exception
{
public:
    using Exception::Exception;
};

enum TMoveOption : unsigned { moEnter = 1u << 0, moUpDn = 1u << 1 };
using TMoveOptions = unsigned;

class TDosMove : public QObject
{
    Q_OBJECT

public:
    // Hooks the owner's key-down event and turns its key preview on; throws
    // EInvalidOperation when the owner already has one.
    explicit TDosMove(TForm* owner, const QString& name = {});
    ~TDosMove() override;

    TtbTable* Table() const { return m_table; }
    void setTable(TtbTable* table) { m_table = table; }
    bool Active() const { return m_active; }
    void setActive(bool on) { m_active = on; }
    TMoveOptions Options() const { return m_options; }
    void setOptions(TMoveOptions options) { m_options = options; }

    // The owner form's key-down handler while this component is installed.
    void KeyDown(int& Key, TShiftState Shift);

private:
    void tableKey(int key);

    QPointer<TForm> m_owner;
    QPointer<TtbTable> m_table;
    bool m_active = false;
    TMoveOptions m_options = 0;
    std::function<void(int& key, TShiftState shift)> m_previousKeyDown;
};
