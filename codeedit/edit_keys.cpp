// TceCustomEdit: keys to commands. A key first goes through the bindings
// (two-key bindings before one-key ones); a bound key runs its command and
// its character is dropped; any other character is typed.
#include "codeedit/custom_edit.h"

#include "framework/controls/virtual_keys.h"

namespace lum {

namespace {

constexpr TShiftState kKeyShifts{ssShift, ssAlt, ssCtrl};

// Keys that can start a two-key binding: not the control keys and
// modifiers below 30 nor the lock and browser keys above 145.
bool CanStartSequence(uint16_t key) { return key >= 30 && key <= 145; }

}  // namespace

bool TceCustomEdit::WantsKey(uint16_t key, TShiftState shift) const
{
    return key == VK_TAB && wantTabs_ && !shift.Contains(ssCtrl);
}

TceEditorCommand TceCustomEdit::TranslateKeyCode(uint16_t key, TShiftState shift)
{
    shift = shift * kKeyShifts;
    int index = -1;
    if (lastKey_ != 0)
        index = keystrokes_->FindKeycode2(lastKey_, lastShift_, key, shift);
    if (index < 0)
        index = keystrokes_->FindKeycode(key, shift);
    const TceEditorCommand command = index >= 0 ? keystrokes_->Items(index)->Command() : ecNone;
    if (command != ecNone || !CanStartSequence(key)) {
        lastKey_ = 0;
        lastShift_ = {};
    } else {
        lastKey_ = key;
        lastShift_ = shift;
    }
    return command;
}

void TceCustomEdit::KeyDown(uint16_t& key, TShiftState shift)
{
    // A Tab the editor does not want moves the focus; the editor never sees it.
    if (key == VK_TAB && !WantsKey(key, shift))
        return;
    TCustomControl::KeyDown(key, shift);
    const TceEditorCommand command = TranslateKeyCode(key, shift);
    if (command == ecNone) {
        swallowChar_ = false;
        return;
    }
    key = 0;
    swallowChar_ = true;
    CommandProcessor(command, QChar(), nullptr);
}

void TceCustomEdit::KeyPress(QChar& key)
{
    if (swallowChar_) {
        swallowChar_ = false;
        key = QChar();
        return;
    }
    TCustomControl::KeyPress(key);
    if (!key.isNull())
        CommandProcessor(ecChar, key, nullptr);
}

}  // namespace lum
