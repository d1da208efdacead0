// TDosMove: Enter-moves-focus and table function keys for a form. Terminal layer
// (shared dialogs).
#include "terminal/dosmove.h"

#include "platform/vcl/dialogs.h"
#include "platform/vcl/form.h"

TDosMove::TDosMove(TForm* owner, const QString& name)
    : QObject(owner)
    , m_owner(owner)
{
    Q_ASSERT(owner);
    setObjectName(name);
    for (QObject* child : owner->children()) {
        if (child != this && qobject_cast<TDosMove*>(child))
            throw EInvalidOperation(QStringLiteral("TDosMove can have only one instance per form"));
    }
    m_previousKeyDown = owner->OnKeyDown;
    owner->OnKeyDown = [this](int& key, TShiftState shift) { KeyDown(key, shift); };
    owner->setKeyPreview(true);
}

TDosMove::~TDosMove()
{
    // While the form itself is being destroyed the guard is already cleared.
    if (m_owner)
        m_owner->OnKeyDown = m_previousKeyDown;
}

void TDosMove::tableKey(int key)
{
    switch (key) {
    case VK_F3:
        m_table->Insert();
        break;
    case VK_F4:
        if (MessageDlg(QStringLiteral("Are you sure that you want to delete this record?"),
                       mtConfirmation, mbYesNo)
            == mrYes)
            m_table->Delete();
        break;
    case VK_F5:
        m_table->First();
        break;
    case VK_F6:
        m_table->Last();
        break;
    case VK_F7:
        m_table->Prior();
        break;
    case VK_F8:
        m_table->Next();
        break;
    case VK_F10:
        if (m_table->State() != dsBrowse
            && MessageDlg(QStringLiteral("Save Changes?"), mtConfirmation, mbYesNo) == mrYes)
            m_table->Post();
        break;
    default: // F9 and every other key: nothing
        break;
    }
}

void TDosMove::KeyDown(int& Key, TShiftState Shift)
{
    if (m_table)
        tableKey(Key);
    if (m_active && m_options != 0 && m_owner) {
        // The key goes on unchanged, so the focused control still sees it.
        if ((Key == VK_RETURN && (m_options & moEnter)) || (Key == VK_DOWN && (m_options & moUpDn)))
            m_owner->SelectNext(true);
        else if (Key == VK_UP && (m_options & moUpDn))
            m_owner->SelectNext(false);
    }
    if (m_previousKeyDown)
        m_previousKeyDown(Key, Shift);
}
