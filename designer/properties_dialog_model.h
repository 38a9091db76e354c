// What the component settings dialog edits, without its widgets: one
// control's name, its expression (the hint a band's expression lives in),
// its lock bits and its position and size in the report's units.
//
// Name, expression and lock bits reach the control at once; position and
// size are only typed, each with a changed mark, and the caller applies the
// marked ones after OK (ApplySize, ApplyToSelection). The control is held
// weakly: once it is gone every operation does nothing.
#pragma once

#include "framework/core/object.h"

#include <QString>

#include <array>

namespace lum {

class TControl;
class TCustomLumDesignForm;

class TPropertiesModel {
public:
    // The position and size values, in the order of their changed marks.
    enum TField { kTop, kLeft, kWidth, kHeight };
    static constexpr int kFieldCount = 4;
    // The builder's heading.
    static constexpr const char* kBuilderHeading = "Create an expression";

    // Shows control; false without one.
    bool Open(TControl* control);
    // nullptr once the control is gone.
    TControl* Control() const { return control_.Get(); }
    bool IsBand() const;
    bool IsPrintable() const;

    QString Name() const;
    // A longer name could not be saved: report files hold names of at most
    // 255 characters.
    static constexpr int kMaxNameLength = 255;

    // Renames the control: false, with the reason in *why and the old name
    // kept, for an empty or too long name and for one the component refuses
    // (not an identifier, taken, or refused by the designer). The same name
    // again is no rename and succeeds.
    bool Rename(const QString& name, QString* why = nullptr);

    // The expression is the control's Hint; only a band offers it.
    QString Expression() const;
    bool ExpressionEnabled() const { return IsBand(); }
    void SetExpression(const QString& text);
    bool ExpressionChanged() const { return expressionChanged_; }

    // The lock bits of the control's Tag (kLockDelete, kLockResize,
    // kLockMove); each set or cleared at once.
    bool Locked(int bit) const;
    void SetLocked(int bit, bool on);
    bool LocksChanged() const { return locksChanged_; }

    // Printables and bands have a position group; a band offers only its
    // height.
    bool PositionEnabled() const { return IsBand() || IsPrintable(); }
    bool FieldEnabled(TField field) const;
    // The value as shown: fixed with 3 decimals; empty when not offered.
    QString FieldText(TField field) const { return texts_[field]; }
    // Typing in a field: its text and its changed mark.
    void EditField(TField field, const QString& text);
    bool FieldChanged(TField field) const { return changed_[field]; }
    // The typed number; nothing for text that is no finite number, and for
    // a negative width or height.
    static bool ParseField(TField field, const QString& text, double& value);

    // The expression builder is there and the control is a band.
    bool BuilderAvailable() const;
    // Runs the builder on the expression, with form's data sets open (the
    // ones it opened closed again after) and its report's functions; true
    // with the accepted text stored as the expression.
    bool RunBuilder(TCustomLumDesignForm* form);

    // After OK, the marked sizes onto target (a printable's top and left
    // only without the move lock; a band's height only); text that is no
    // number keeps the old value. True when a value was written.
    bool ApplySize(TControl* target) const;
    // After OK from the design form's pop-up: with the form's update lock
    // held, every selected control (the dialog's control when none is)
    // takes the lock bits and the expression when they were changed here
    // and the marked sizes; then the form is marked modified and its
    // handles refreshed.
    void ApplyToSelection(TCustomLumDesignForm& form) const;

private:
    void ShowSizes();

    TWeak<TControl> control_;
    std::array<QString, kFieldCount> texts_;
    std::array<bool, kFieldCount> changed_{};
    bool expressionChanged_ = false;
    bool locksChanged_ = false;
};

}  // namespace lum
