/*
 * TQRExpr prints the value of an expression through its own TQREvaluator. Prepare binds the
 * evaluator to the report's environment and data sets and prepares the expression. When a master
 * is set, or the expression is an aggregate, Prepare also registers the control as a notify client
 * of a report. BandNotify then runs one aggregation step per next-record notification from the
 * registered controller, and Print formats the evaluator's value through ValueText. Unprepare must
 * undo the registration and detach the evaluator.
 */
#include "engine/printables/expr_text.h"

#include "engine/expr/environment.h"
#include "engine/expr/value_format.h"
#include "engine/expr/evaluator.h"
#include "engine/generate/controller.h"
#include "engine/model/controller_bands.h"
#include "engine/model/report.h"
#include "engine/printables/printable_editor.h"
#include "framework/core/colors.h"

namespace lum {

LUM_REGISTER(TQRExpr,
    LUM_QR_TEXT_PROPS,
    Prop("Expression", &Self::Expression, &Self::SetExpression),
    Prop("Mask", &Self::Mask, &Self::SetMask),
    Prop("Master", &Self::Master, &Self::SetMaster),
    Prop("ResetAfterPrint", &Self::ResetAfterPrint, &Self::SetResetAfterPrint).Default(false))

TQRExpr::TQRExpr(TComponent* owner) : TQRCustomLabel(owner), evaluator_(std::make_unique<TQREvaluator>())
{
    SetCaption(QStringLiteral("(none)"));
}

TQRExpr::~TQRExpr()
{
    // The destructor unregisters so that the report no longer lists this control as a client.
    Unregister();
}

const TMetaClass* TQRExpr::GetEditorClass() const { return TQRExprEditor::StaticClass(); }

void TQRExpr::Unregister()
{
    if (TCustomQReport* report = registeredWith_.Get())
        report->RemoveNotifyClient(this);
    registeredWith_.Reset();
    registered_ = false;
    sender_ = nullptr;
}

void TQRExpr::SetExpression(const QString& v)
{
    expression_ = v;
    SetCaption(v.isEmpty() ? QStringLiteral("(none)") : v);
}

void TQRExpr::SetMask(const QString& v)
{
    mask_ = v;
    Invalidate();
}

void TQRExpr::SetMaster(TComponent* master)
{
    // A null master is accepted and clears the master.
    if (master && !dynamic_cast<TCustomQReport*>(master) && !dynamic_cast<TQRSubDetail*>(master))
        return;
    master_ = master;
}

QString TQRExpr::ValueText(const TQREvValue& value) const
{
    switch (value.kind) {
    case resInt:
    case resDouble: {
        QString text;
        // Numbers go through the mask; a value the mask cannot format prints as empty.
        if (!QREvFormatFloat(mask_, value.AsFloat(), text))
            return {};
        return text;
    }
    case resBool: return value.booResult ? QStringLiteral("True") : QStringLiteral("False");
    case resString:
    case resError: break;
    }
    // Strings, and errors through their message, print as strResult unchanged.
    return value.strResult;
}

void TQRExpr::Register(TCustomQReport* report, const TObject* sender)
{
    if (!report)
        return;
    report->AddNotifyClient(this);
    // The report drops the client when this control is freed.
    report->FreeNotification(this);
    registeredWith_ = report;
    sender_ = sender;
    registered_ = true;
}

void TQRExpr::Prepare()
{
    TQRCustomLabel::Prepare();
    TCustomQReport* report = ParentReport();
    TQREvEnvironment* functions = report ? report->Functions() : nullptr;
    evaluator_->SetEnvironment(functions);
    evaluator_->SetDataSets(functions ? functions->DataSets() : nullptr);
    evaluator_->Prepare(expression_);
    TComponent* master = Master();
    // A sub-detail master registers with its parent report, or this control's report, and counts
    // its controller's records. A report master counts its own controller. With no master, only
    // aggregates register. Any other expression gets no record notifications.
    if (auto* sub = dynamic_cast<TQRSubDetail*>(master))
        Register(sub->ParentReport() ? sub->ParentReport() : report, sub->Controller());
    else if (auto* masterReport = dynamic_cast<TCustomQReport*>(master))
        Register(masterReport, masterReport->Controller());
    else if (!master && report && evaluator_->IsAggregate())
        Register(report, report->Controller());
    // The reset is done after registering, so aggregation starts from a fresh state before the
    // first record.
    evaluator_->Reset();
}

void TQRExpr::BandNotify(TObject* sender, int operation)
{
    TQRCustomLabel::BandNotify(sender, operation);
    // Only next-record operations from the controller chosen at registration advance aggregates,
    // so other controllers' records are not counted.
    if (operation == kQRNextRecord && registered_ && sender == sender_ && evaluator_->Prepared())
        evaluator_->RunAggregation();
}

void TQRExpr::Print(double ofsX, double ofsY)
{
    if (!IsEnabled())
        return;
    // An evaluator that is not prepared prints as an empty caption.
    SetPrintCaption(evaluator_->Prepared() ? ValueText(evaluator_->Value()) : QString());
    TQRCustomLabel::Print(ofsX, ofsY);
    // With ResetAfterPrint, each printed value covers only the records since the previous print.
    if (resetAfterPrint_ && evaluator_->Prepared())
        evaluator_->Reset();
}

void TQRExpr::Unprepare()
{
    // Unregistering first ensures no notification reaches the evaluator after it loses its data
    // sets and environment.
    Unregister();
    evaluator_->SetDataSets(nullptr);
    evaluator_->SetEnvironment(nullptr);
    if (evaluator_->Prepared())
        evaluator_->Unprepare();
    TQRCustomLabel::Unprepare();
}

}  // namespace lum
