/*
 * Holds the editor's key bindings: each item pairs one or two key-and-shift presses with a
 * command, and the collection answers which item a pressed key or sequence maps to. The shortcut
 * setters look through the sibling items of the owning collection before storing, while the plain
 * key and shift setters, Assign and ResetDefaults store without that check. Lookups scan the items
 * in order and return the first match, so when two items share a pair only the earlier one is
 * found. ResetDefaults replaces the whole list inside one BeginUpdate/EndUpdate bracket.
 */
#include "codeedit/keystrokes.h"

#include "codeedit/ce_errors.h"
#include "framework/controls/virtual_keys.h"
#include "framework/core/properties.h"

namespace lum {

// Only the two combined shortcut values and the command are published; the separate key and shift
// fields are reached through them, so a published ShortCut write goes through the duplicate check.
LUM_REGISTER(TceKeyStroke,
             // name       getter / setter                            type
             Prop("ShortCut", &Self::ShortCut, &Self::SetShortCut).Type(TShortCutTypeInfo()),
             Prop("ShortCut2", &Self::ShortCut2, &Self::SetShortCut2).Type(TShortCutTypeInfo()),
             Prop("Command", &Self::Command, &Self::SetCommand).Type(TceEditorCommandTypeInfo()))

LUM_REGISTER(TceKeyStrokes)

namespace {

// The three modifier flags that lookups compare; the caller's shift state is intersected with this
// set first, so any other flag it carries is dropped before matching.
constexpr TShiftState kKeyShifts{ssShift, ssAlt, ssCtrl};

}  // namespace

TceKeyStroke::TceKeyStroke(TCollection* collection) : TCollectionItem(collection) {}

TShortCut TceKeyStroke::ShortCut() const { return lum::ShortCut(key_, shift_); }

TShortCut TceKeyStroke::ShortCut2() const { return lum::ShortCut(key2_, shift2_); }

// Scans every sibling except this one and compares both combined shortcuts. An item that is not in
// a TceKeyStrokes collection finds nothing taken.
bool TceKeyStroke::PairTaken(TShortCut first, TShortCut second) const
{
    const auto* strokes = dynamic_cast<const TceKeyStrokes*>(Collection());
    if (!strokes)
        return false;
    for (int i = 0; i < strokes->Count(); ++i) {
        const TceKeyStroke* other = strokes->Items(i);
        if (other != this && other->ShortCut() == first && other->ShortCut2() == second)
            return true;
    }
    return false;
}

void TceKeyStroke::SetShortCut(TShortCut value)
{
    // A zero value clears the press without any check. Otherwise the new first shortcut is tested
    // together with this item's current second: if another item holds Ctrl+C with no second press
    // and this item's second is 0, setting Ctrl+C here throws and leaves the fields unchanged.
    if (value != 0 && PairTaken(value, ShortCut2()))
        throw EceKeyError(QStringLiteral("Shortcut already exists"));
    ShortCutToKey(value, key_, shift_);
}

void TceKeyStroke::SetShortCut2(TShortCut value)
{
    if (value != 0 && PairTaken(ShortCut(), value))
        throw EceKeyError(QStringLiteral("Shortcut already exists"));
    ShortCutToKey(value, key2_, shift2_);
}

QString TceKeyStroke::DisplayName() const
{
    // The second shortcut's text is appended whenever the first is set, even when the second is 0.
    QString name = EditorCommandName(command_) + QStringLiteral(" - ") + ShortCutToText(ShortCut());
    if (ShortCut() != 0)
        name += QLatin1Char(' ') + ShortCutToText(ShortCut2());
    return name.isEmpty() ? TCollectionItem::DisplayName() : name;
}

// Copies the fields directly, so no duplicate check runs; any other source type goes to the base
// Assign.
void TceKeyStroke::Assign(const TPersistent* source)
{
    const auto* other = dynamic_cast<const TceKeyStroke*>(source);
    if (!other) {
        TCollectionItem::Assign(source);
        return;
    }
    key_ = other->key_;
    shift_ = other->shift_;
    key2_ = other->key2_;
    shift2_ = other->shift2_;
    command_ = other->command_;
}

TceKeyStrokes::TceKeyStrokes(TPersistent* owner) : TCollection(TceKeyStroke::StaticClass(), owner) {}

// Only one-key items match, because Key2 must be 0; the wanted shift is masked, while the stored
// Shift is compared as it is.
int TceKeyStrokes::FindKeycode(uint16_t key, TShiftState shift) const
{
    shift = shift * kKeyShifts;
    for (int i = 0; i < Count(); ++i) {
        const TceKeyStroke* k = Items(i);
        if (k->Key() == key && k->Shift() == shift && k->Key2() == 0)
            return i;
    }
    return -1;
}

// Both wanted shift states are masked to Shift, Alt and Ctrl; an item matches only when all four
// values are equal.
int TceKeyStrokes::FindKeycode2(uint16_t key, TShiftState shift, uint16_t key2, TShiftState shift2) const
{
    shift = shift * kKeyShifts;
    shift2 = shift2 * kKeyShifts;
    for (int i = 0; i < Count(); ++i) {
        const TceKeyStroke* k = Items(i);
        if (k->Key() == key && k->Shift() == shift && k->Key2() == key2 && k->Shift2() == shift2)
            return i;
    }
    return -1;
}

// Compares the combined values without masking, so the shift bits must match exactly.
int TceKeyStrokes::FindShortcut2(TShortCut shortCut, TShortCut shortCut2) const
{
    for (int i = 0; i < Count(); ++i) {
        const TceKeyStroke* k = Items(i);
        if (k->ShortCut() == shortCut && k->ShortCut2() == shortCut2)
            return i;
    }
    return -1;
}

void TceKeyStrokes::ResetDefaults()
{
    constexpr TShiftState none;
    constexpr TShiftState shift{ssShift};
    constexpr TShiftState ctrl{ssCtrl};
    constexpr TShiftState alt{ssAlt};
    constexpr TShiftState ctrlShift{ssCtrl, ssShift};
    constexpr TShiftState altShift{ssAlt, ssShift};
    struct TBinding {
        uint16_t key;
        TShiftState shift;
        TceEditorCommand command;
    };
    // Each row becomes one single-press item, in this order; one command may appear under several
    // keys, such as ecCopy on Ctrl+C and Ctrl+Insert.
    static const TBinding table[] = {
        {VK_UP, none, ecUp},
        {VK_UP, shift, ecSelUp},
        {VK_UP, ctrl, ecScrollUp},
        {VK_DOWN, none, ecDown},
        {VK_DOWN, shift, ecSelDown},
        {VK_DOWN, ctrl, ecScrollDown},
        {VK_LEFT, none, ecLeft},
        {VK_LEFT, shift, ecSelLeft},
        {VK_LEFT, ctrl, ecWordLeft},
        {VK_LEFT, ctrlShift, ecSelWordLeft},
        {VK_RIGHT, none, ecRight},
        {VK_RIGHT, shift, ecSelRight},
        {VK_RIGHT, ctrl, ecWordRight},
        {VK_RIGHT, ctrlShift, ecSelWordRight},
        {VK_NEXT, none, ecPageDown},
        {VK_NEXT, shift, ecSelPageDown},
        {VK_NEXT, ctrl, ecPageBottom},
        {VK_NEXT, ctrlShift, ecSelPageBottom},
        {VK_PRIOR, none, ecPageUp},
        {VK_PRIOR, shift, ecSelPageUp},
        {VK_PRIOR, ctrl, ecPageTop},
        {VK_PRIOR, ctrlShift, ecSelPageTop},
        {VK_HOME, none, ecLineStart},
        {VK_HOME, shift, ecSelLineStart},
        {VK_HOME, ctrl, ecEditorTop},
        {VK_HOME, ctrlShift, ecSelEditorTop},
        {VK_END, none, ecLineEnd},
        {VK_END, shift, ecSelLineEnd},
        {VK_END, ctrl, ecEditorBottom},
        {VK_END, ctrlShift, ecSelEditorBottom},
        {VK_INSERT, none, ecToggleMode},
        {VK_INSERT, ctrl, ecCopy},
        {VK_INSERT, shift, ecPaste},
        {VK_DELETE, none, ecDeleteChar},
        {VK_DELETE, shift, ecCut},
        {VK_BACK, none, ecDeleteLastChar},
        {VK_BACK, ctrl, ecDeleteLastWord},
        {VK_BACK, alt, ecUndo},
        {VK_BACK, altShift, ecRedo},
        {VK_RETURN, none, ecLineBreak},
        {'A', ctrl, ecSelectAll},
        {'C', ctrl, ecCopy},
        {'I', ctrlShift, ecBlockIndent},
        {'M', ctrl, ecLineBreak},
        {'N', ctrl, ecInsertLine},
        {'T', ctrl, ecDeleteWord},
        {'U', ctrlShift, ecBlockUnindent},
        {'V', ctrl, ecPaste},
        {'X', ctrl, ecCut},
        {'Y', ctrl, ecDeleteLine},
        {'Y', ctrlShift, ecDeleteEOL},
        {'Z', ctrl, ecUndo},
        {'Z', ctrlShift, ecRedo},
    };
    // Batches change notifications for the whole rebuild; the catch below ends the bracket before
    // rethrowing, so the Begin/End count stays balanced when an Add throws.
    BeginUpdate();
    try {
        // Removes every existing item, user-made ones included.
        Clear();
        // SetKey and SetShift skip the duplicate check, so the table itself must keep its key and
        // shift pairs distinct.
        for (const TBinding& b : table) {
            TceKeyStroke* k = Add();
            k->SetKey(b.key);
            k->SetShift(b.shift);
            k->SetCommand(b.command);
        }
        // Ctrl+0 to Ctrl+9 map to ecGotoMarker0 + n, which relies on the ten marker commands being
        // consecutive values: Ctrl+3 gives ecGotoMarker0 + 3.
        for (int n = 0; n < 10; ++n) {
            TceKeyStroke* k = Add();
            k->SetKey(static_cast<uint16_t>('0' + n));
            k->SetShift(ctrl);
            k->SetCommand(static_cast<TceEditorCommand>(ecGotoMarker0 + n));
        }
        // Ctrl+Shift+digit sets the matching marker, with the same consecutive-value rule starting
        // from ecSetMarker0.
        for (int n = 0; n < 10; ++n) {
            TceKeyStroke* k = Add();
            k->SetKey(static_cast<uint16_t>('0' + n));
            k->SetShift(ctrlShift);
            k->SetCommand(static_cast<TceEditorCommand>(ecSetMarker0 + n));
        }
        // Six more single-press bindings; with the 53 table rows and the 20 marker items they make
        // 79.
        for (const TBinding& b : {TBinding{'N', ctrlShift, ecNormalSelect}, TBinding{'C', ctrlShift, ecColumnSelect},
                                  TBinding{'L', ctrlShift, ecLineSelect}, TBinding{VK_TAB, none, ecTab},
                                  TBinding{VK_TAB, shift, ecShiftTab}, TBinding{'B', ctrlShift, ecMatchBracket}}) {
            TceKeyStroke* k = Add();
            k->SetKey(b.key);
            k->SetShift(b.shift);
            k->SetCommand(b.command);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

}  // namespace lum
