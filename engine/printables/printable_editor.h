// TQRPrintableEditor: the in-place editor base the designer uses to edit a
// printable's main value (text, picture, expression) the same way for all.
#pragma once

#include "framework/controls/control.h"

namespace lum {

class TQRPrintable;

class TQRPrintableEditor : public TObject {
    LUM_OBJECT(TQRPrintableEditor, TObject)
public:
    explicit TQRPrintableEditor(TQRPrintable* control) : control_(control) {}

    virtual TColor GetColor() const { return 0; }
    virtual TFont* GetFont() const { return nullptr; }
    virtual const TMetaClass* GetPrintableClass() const;
    virtual QString GetValue() const { return {}; }
    // A bitmap resource for the designer ("QRLABEL"); empty here.
    virtual QString GetGlyphResName() const { return {}; }
    // "Text Control" and the like; empty here.
    virtual QString GetControlName() const { return {}; }
    virtual TAlignment GetAlignment() const { return taLeftJustify; }
    virtual void SetAlignment(TAlignment value) {}
    virtual void SetColor(TColor value) = 0;
    virtual void SetFont(TFont* value) = 0;
    virtual void SetValue(const QString& value) = 0;
    // Shows the editor; true when the user confirmed.
    virtual bool Edit() = 0;

    TQRPrintable* Control() const { return control_; }

private:
    TQRPrintable* control_;
};

}  // namespace lum
