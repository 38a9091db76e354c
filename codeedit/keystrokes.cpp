#include "codeedit/keystrokes.h"

#include "framework/core/properties.h"

namespace lum {

LUM_REGISTER(TceKeyStroke, Prop("Command", &Self::Command, &Self::SetCommand))

LUM_REGISTER(TceKeyStrokes)

TceKeyStroke::TceKeyStroke(TCollection* collection) : TCollectionItem(collection) {}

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

}  // namespace lum
