// Key bindings of the editor: a key with its shift state, or a sequence of
// two, bound to an editor command. The editor owns one collection of them.
#pragma once

#include "codeedit/edit_types.h"
#include "framework/controls/messages.h"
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

    // From another key stroke: keys, shift states and command.
    void Assign(const TPersistent* source) override;

private:
    uint16_t key_ = 0;
    TShiftState shift_;
    uint16_t key2_ = 0;
    TShiftState shift2_;
    TceEditorCommand command_ = 0;
};

class TceKeyStrokes : public TCollection {
    LUM_OBJECT(TceKeyStrokes, TCollection)
public:
    explicit TceKeyStrokes(TPersistent* owner = nullptr);

    TceKeyStroke* Add() { return static_cast<TceKeyStroke*>(TCollection::Add()); }
    TceKeyStroke* Items(int index) const { return ItemAs<TceKeyStroke>(index); }
};

}  // namespace lum
