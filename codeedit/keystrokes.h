// Key bindings of the editor: a key with its shift state, or a sequence of
// two, bound to an editor command. The editor owns one collection of them
// and starts with the default table. No two bindings share a shortcut pair.
#pragma once

#include "codeedit/editor_commands.h"
#include "framework/controls/messages.h"
#include "framework/controls/shortcuts.h"
#include "framework/core/collection.h"

namespace lum {

class TceKeyStroke : public TCollectionItem {
    LUM_OBJECT(TceKeyStroke, TCollectionItem)
public:
    explicit TceKeyStroke(TCollection* collection);

    uint16_t Key() const { return key_; }
    void SetKey(uint16_t v) { key_ = v; }
    TShiftState Shift() const { return shift_; }
    void SetShift(TShiftState v) { shift_ = v; }
    // 0 for a one-key binding.
    uint16_t Key2() const { return key2_; }
    void SetKey2(uint16_t v) { key2_ = v; }
    TShiftState Shift2() const { return shift2_; }
    void SetShift2(TShiftState v) { shift2_ = v; }
    TceEditorCommand Command() const { return command_; }
    void SetCommand(TceEditorCommand v) { command_ = v; }

    // Key and shift state as one value; 0 is none. A value that would give
    // this binding the pair of another raises EceKeyError "Shortcut already
    // exists" and changes nothing (0 is always taken).
    TShortCut ShortCut() const;
    void SetShortCut(TShortCut value);
    TShortCut ShortCut2() const;
    void SetShortCut2(TShortCut value);

    // "<command> - <shortcut>", and with a first shortcut a blank and the
    // second's text.
    QString DisplayName() const override;
    // From another key stroke: keys, shift states and command.
    void Assign(const TPersistent* source) override;

private:
    // Whether another binding of the collection has this pair.
    bool PairTaken(TShortCut first, TShortCut second) const;

    uint16_t key_ = 0;
    TShiftState shift_;
    uint16_t key2_ = 0;
    TShiftState shift2_;
    TceEditorCommand command_ = ecNone;
};

class TceKeyStrokes : public TCollection {
    LUM_OBJECT(TceKeyStrokes, TCollection)
public:
    explicit TceKeyStrokes(TPersistent* owner = nullptr);

    TceKeyStroke* Add() { return static_cast<TceKeyStroke*>(TCollection::Add()); }
    TceKeyStroke* Items(int index) const { return ItemAs<TceKeyStroke>(index); }

    // The first one-key binding of key with shift; -1 when none.
    int FindKeycode(uint16_t key, TShiftState shift) const;
    // The first two-key binding of that sequence; -1 when none.
    int FindKeycode2(uint16_t key, TShiftState shift, uint16_t key2, TShiftState shift2) const;
    // The first binding with both shortcuts; -1 when none.
    int FindShortcut2(TShortCut shortCut, TShortCut shortCut2) const;

    // Clears the list and installs the 79 default bindings.
    void ResetDefaults();
};

}  // namespace lum
