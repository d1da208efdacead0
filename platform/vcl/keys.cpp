// Mapping between Qt keys and the class library's virtual key codes. Part of the
// forms-on-Qt layer (platform/vcl).
#include "platform/vcl/keys.h"

#include <array>
#include <utility>

namespace tavro::vcl {

namespace {

constexpr std::array<std::pair<int, int>, 20> kNamed{{
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},       {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},     {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},   {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},
}};

} // namespace

int vkFromQtKey(int qtKey)
{
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return qtKey; // Qt uses the ASCII codes, as virtual keys do
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return VK_F1 + (qtKey - Qt::Key_F1);
    for (const auto& [qt, vk] : kNamed) {
        if (qt == qtKey)
            return vk;
    }
    return 0;
}

int qtKeyFromVk(int vk)
{
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    if (vk >= VK_F1 && vk < VK_F1 + 24)
        return Qt::Key_F1 + (vk - VK_F1);
    for (const auto& [qt, v] : kNamed) {
        if (v == vk)
            return qt;
    }
    return 0;
}

TShiftState shiftFromQt(Qt::KeyboardModifiers modifiers)
{
    unsigned flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= ssShift;
    if (modifiers & Qt::AltModifier)
        flags |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        flags |= ssCtrl;
    return TShiftState(flags);
}

Qt::KeyboardModifiers qtFromShift(TShiftState shift)
{
    Qt::KeyboardModifiers m;
    if (shift.Contains(ssShift))
        m |= Qt::ShiftModifier;
    if (shift.Contains(ssAlt))
        m |= Qt::AltModifier;
    if (shift.Contains(ssCtrl))
        m |= Qt::ControlModifier;
    return m;
}

} // namespace tavro::vcl
