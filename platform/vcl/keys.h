// Virtual key codes and shift states as the class library's key handlers see
// them, mapped from Qt key events. Part of the forms-on-Qt layer (platform/vcl).
#pragma once

#include <Qt>

class QKeyEvent;

constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_MENU = 0x12;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
constexpr int VK_F1 = 0x70;
constexpr int VK_F2 = 0x71;
constexpr int VK_F3 = 0x72;
constexpr int VK_F4 = 0x73;
constexpr int VK_F5 = 0x74;
constexpr int VK_F6 = 0x75;
constexpr int VK_F7 = 0x76;
constexpr int VK_F8 = 0x77;
constexpr int VK_F9 = 0x78;
constexpr int VK_F10 = 0x79;
constexpr int VK_F11 = 0x7A;
constexpr int VK_F12 = 0x7B;

enum TShiftFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };

// The modifier keys held with a key.
class TShiftState
{
public:
    constexpr TShiftState() = default;
    constexpr TShiftState(unsigned flags)
        : m_flags(flags)
    {}
    constexpr bool Contains(TShiftFlag f) const { return (m_flags & f) != 0; }
    constexpr bool Empty() const { return m_flags == 0; }
    constexpr unsigned flags() const { return m_flags; }
    constexpr bool operator==(const TShiftState&) const = default;

private:
    unsigned m_flags = 0;
};

namespace tavro::vcl {

// The virtual key of a Qt key; 0 for keys the class library has no code for.
int vkFromQtKey(int qtKey);
// The Qt key of a virtual key (letters, digits and the named keys above); 0 if none.
int qtKeyFromVk(int vk);
TShiftState shiftFromQt(Qt::KeyboardModifiers modifiers);
Qt::KeyboardModifiers qtFromShift(TShiftState shift);

} // namespace tavro::vcl
