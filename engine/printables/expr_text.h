// TQRExpr: prints the value of an expression. Aggregates (SUM, COUNT, ...)
// take one pass per detail record through the report's notifications.
#pragma once

#include "engine/expr/value.h"
#include "engine/printables/custom_label.h"

#include <memory>

namespace lum {

class TQREvaluator;

class TQRExpr : public TQRCustomLabel {
    LUM_OBJECT(TQRExpr, TQRCustomLabel)
public:
    explicit TQRExpr(TComponent* owner);
    ~TQRExpr() override;

    const TMetaClass* GetEditorClass() const override;

    const QString& Expression() const { return expression_; }
    // Also sets the design caption: the expression, or "(none)".
    void SetExpression(const QString& v);
    const QString& Mask() const { return mask_; }
    void SetMask(const QString& v);
    // A report or a sub-detail whose records the aggregates follow.
    TComponent* Master() const { return master_.Get(); }
    // Anything but a report or a sub-detail is refused (the old master stays).
    void SetMaster(TComponent* master);
    bool ResetAfterPrint() const { return resetAfterPrint_; }
    void SetResetAfterPrint(bool v) { resetAfterPrint_ = v; }

    TQREvaluator& Evaluator() const { return *evaluator_; }
    // Whether record notifications reach the evaluator now.
    bool Registered() const { return registered_; }
    // A value as printed: numbers through Mask, errors as their message.
    QString ValueText(const TQREvValue& value) const;

    void Prepare() override;
    void Print(double ofsX, double ofsY) override;
    void BandNotify(TObject* sender, int operation) override;
    void Unprepare() override;

private:
    void Register(TCustomQReport* report, const TObject* sender);

    QString expression_;
    QString mask_;
    TWeak<TComponent> master_;
    bool resetAfterPrint_ = false;
    std::unique_ptr<TQREvaluator> evaluator_;
    bool registered_ = false;
    TWeak<TCustomQReport> registeredWith_;
    const TObject* sender_ = nullptr;  // the controller whose records count
    void Unregister();
};

}  // namespace lum
