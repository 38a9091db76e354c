// TPersistent: an object that can copy another (Assign) and be streamed.
#pragma once

#include "framework/core/properties.h"

namespace lum {

class TFiler;

class TPersistent : public TObject {
    LUM_OBJECT(TPersistent, TObject)
public:
    // Copies source into this object; EConvertError when the two do not fit.
    virtual void Assign(const TPersistent* source);
    // The object that owns this one, for name paths ("Report1.Frame").
    virtual TPersistent* GetOwner() const { return nullptr; }
    virtual QString GetNamePath() const;
    // Custom stream data beyond the published properties ("Values", "Strings").
    virtual void DefineProperties(TFiler& filer) {}

protected:
    // Called by Assign when this object cannot take source: gives the source a
    // chance to copy itself into dest.
    virtual void AssignTo(TPersistent* dest) const;
    [[noreturn]] void AssignError(const TPersistent* source) const;
};

}  // namespace lum
