/*
 * Translates key codes between Qt and virtual-key numbering in both directions. VirtualKeyFromQt
 * returns 0 for keys it does not map. QtKeyStrokeOf gives a default stroke for keys it does not
 * map, and for typing keys it also gives the text they type.
 */
#include "framework/controls/virtual_keys.h"

#include <Qt>

namespace lum {

uint16_t VirtualKeyFromQt(int qtKey, bool keypad)
{
    // Keypad keys are looked up first, since the same Qt codes off the pad map to the main keys:
    // keypad Key_7 gives VK_NUMPAD0 + 7, and keypad Key_Comma gives VK_DECIMAL.
    if (keypad) {
        if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
            return static_cast<uint16_t>(VK_NUMPAD0 + (qtKey - Qt::Key_0));
        switch (qtKey) {
        case Qt::Key_Asterisk: return VK_MULTIPLY;
        case Qt::Key_Plus: return VK_ADD;
        case Qt::Key_Minus: return VK_SUBTRACT;
        case Qt::Key_Period:
        case Qt::Key_Comma: return VK_DECIMAL;
        case Qt::Key_Slash: return VK_DIVIDE;
        case Qt::Key_Enter: return VK_RETURN;
        default: break;  // the pad's arrows and editing keys are the ordinary ones
        }
    }
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z))
        return static_cast<uint16_t>(qtKey);  // the same codes as the letters and digits
    // The function keys map as one contiguous range, so Key_F5 gives VK_F1 + 4.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint16_t>(VK_F1 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return VK_BACK;
    // Backtab, Qt's code for Shift+Tab, maps to the same VK_TAB.
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK_RETURN;
    case Qt::Key_Shift: return VK_SHIFT;
    case Qt::Key_Control: return VK_CONTROL;
    case Qt::Key_Alt: return VK_MENU;
    case Qt::Key_Pause: return VK_PAUSE;
    case Qt::Key_CapsLock: return VK_CAPITAL;
    case Qt::Key_Escape: return VK_ESCAPE;
    case Qt::Key_Space: return VK_SPACE;
    case Qt::Key_PageUp: return VK_PRIOR;
    case Qt::Key_PageDown: return VK_NEXT;
    case Qt::Key_End: return VK_END;
    case Qt::Key_Home: return VK_HOME;
    case Qt::Key_Left: return VK_LEFT;
    case Qt::Key_Up: return VK_UP;
    case Qt::Key_Right: return VK_RIGHT;
    case Qt::Key_Down: return VK_DOWN;
    case Qt::Key_Insert: return VK_INSERT;
    case Qt::Key_Delete: return VK_DELETE;
    case Qt::Key_Help: return VK_HELP;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return VK_LWIN;
    case Qt::Key_Super_R: return VK_RWIN;
    case Qt::Key_Menu: return VK_APPS;
    case Qt::Key_NumLock: return VK_NUMLOCK;
    case Qt::Key_ScrollLock: return VK_SCROLL;
    case Qt::Key_Semicolon: return VK_OEM_1;
    case Qt::Key_Plus:
    case Qt::Key_Equal: return VK_OEM_PLUS;
    case Qt::Key_Comma: return VK_OEM_COMMA;
    case Qt::Key_Minus: return VK_OEM_MINUS;
    case Qt::Key_Period: return VK_OEM_PERIOD;
    case Qt::Key_Slash: return VK_OEM_2;
    case Qt::Key_QuoteLeft: return VK_OEM_3;
    case Qt::Key_BracketLeft: return VK_OEM_4;
    case Qt::Key_Backslash: return VK_OEM_5;
    case Qt::Key_BracketRight: return VK_OEM_6;
    case Qt::Key_Apostrophe: return VK_OEM_7;
    default: return 0;
    }
}

TQtKeyStroke QtKeyStrokeOf(uint16_t vk, bool shift)
{
    const auto typed = [](int qtKey, bool keypad, QChar c) { return TQtKeyStroke{qtKey, keypad, QString(c)}; };
    // Digits keep their codes, and a letter is lowercased unless shift is set; pad digits become
    // keypad strokes, so VK_NUMPAD0 + 3 gives Key_3 on the keypad, typing "3".
    if (vk >= '0' && vk <= '9')
        return typed(vk, false, QChar(vk));
    if (vk >= 'A' && vk <= 'Z')
        return typed(vk, false, shift ? QChar(vk) : QChar(vk).toLower());
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9)
        return typed(Qt::Key_0 + (vk - VK_NUMPAD0), true, QChar(u'0' + (vk - VK_NUMPAD0)));
    switch (vk) {
    // The window and menu keys type no text, while the keypad operators type their character.
    case VK_LWIN: return {Qt::Key_Super_L, false, {}};
    case VK_RWIN: return {Qt::Key_Super_R, false, {}};
    case VK_APPS: return {Qt::Key_Menu, false, {}};
    case VK_MULTIPLY: return typed(Qt::Key_Asterisk, true, u'*');
    case VK_SEPARATOR: return typed(Qt::Key_Comma, true, u',');
    case VK_DECIMAL: return typed(Qt::Key_Period, true, u'.');
    case VK_DIVIDE: return typed(Qt::Key_Slash, true, u'/');
    // Any other code gives a default-built stroke with an empty text.
    default: return {};
    }
}

}  // namespace lum
