// TQRPrintableEditor: the in-place editor base the designer uses to edit a
// printable's main value (text, picture, expression) the same way for all.
// TQRLabelEditor and TQRExprEditor edit the text and expression controls;
// their settings dialogs live in the engine's UI, which installs them.
#pragma once

#include "framework/controls/control.h"

#include <functional>

namespace lum {

class TQRExpr;
class TQRLabel;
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

class TQRLabelEditor;

// The settings dialog that Edit shows; empty without a desktop, when Edit
// answers false.
using TQRLabelSettingsDialog = std::function<bool(TQRLabelEditor& editor)>;
TQRLabelSettingsDialog& QRLabelSettingsDialog();

// Edits a TQRLabel: its Caption, colour, font and alignment.
class TQRLabelEditor : public TQRPrintableEditor {
    LUM_OBJECT(TQRLabelEditor, TQRPrintableEditor)
public:
    explicit TQRLabelEditor(TQRPrintable* control) : TQRPrintableEditor(control) {}

    TColor GetColor() const override;
    TFont* GetFont() const override;
    const TMetaClass* GetPrintableClass() const override;
    QString GetValue() const override;
    QString GetGlyphResName() const override { return QStringLiteral("QRLABEL"); }
    QString GetControlName() const override { return QStringLiteral("Text Control"); }
    TAlignment GetAlignment() const override;
    void SetAlignment(TAlignment value) override;
    void SetColor(TColor value) override;
    void SetFont(TFont* value) override;
    void SetValue(const QString& value) override;
    bool Edit() override;
};

// Edits a TQRExpr: its Expression instead of the caption.
class TQRExprEditor : public TQRLabelEditor {
    LUM_OBJECT(TQRExprEditor, TQRLabelEditor)
public:
    explicit TQRExprEditor(TQRPrintable* control) : TQRLabelEditor(control) {}

    const TMetaClass* GetPrintableClass() const override;
    QString GetValue() const override;
    QString GetGlyphResName() const override { return QStringLiteral("QREXPR"); }
    QString GetControlName() const override { return QStringLiteral("Expression Control"); }
    void SetValue(const QString& value) override;
};

}  // namespace lum
