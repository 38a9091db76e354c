/*
 * TQRMerger cuts every braced expression out of its lines. It keeps the text without braces, plus
 * one evaluator per non-blank expression that remembers its line and its offset in that text.
 * Merge then evaluates them and inserts the values back. TQRExprMemo builds a merger from its own
 * Lines at Prepare. On each finished Print it replaces Lines with the merged result, and at
 * Unprepare it copies the original lines back. Merge relies on Prepare having run, since it
 * indexes the stripped lines by each evaluator's line.
 */
#include "engine/printables/expr_memo.h"

#include "engine/expr/environment.h"
#include "engine/model/report.h"
#include "framework/core/colors.h"

namespace lum {

LUM_REGISTER(TQRExprMemo,
    LUM_QR_TEXT_PROPS,
    Prop("Lines", &Self::Lines, &Self::SetLines),
    Prop("RemoveBlankLines", &Self::RemoveBlankLines, &Self::SetRemoveBlankLines).Default(false))

// ---------------------------------------------------------------- merger

TQRMerger::TQRMerger() : lines_(std::make_unique<TStringList>()) {}

TQRMerger::~TQRMerger() { Unprepare(); }

void TQRMerger::Prepare()
{
    // Starting from Unprepare lets a second Prepare rebuild from empty lists instead of appending
    // to the old ones.
    Unprepare();
    const QChar open = QLatin1Char('{');
    const QChar close = QLatin1Char('}');
    for (int index = 0; index < lines_->Count(); ++index) {
        const QString line = lines_->Get(index);
        QString stripped;
        qsizetype pos = 0;
        for (;;) {
            const qsizetype from = line.indexOf(open, pos);
            // The closing brace is searched only after the opening one. For example, "a{x}b{c"
            // strips to "ab{c" with one evaluator at line position 1, because the second "{" has
            // no "}" after it.
            const qsizetype to = from < 0 ? -1 : line.indexOf(close, from + 1);
            if (to < 0) {
                stripped += line.mid(pos);  // an unmatched brace is text
                break;
            }
            stripped += line.mid(pos, from - pos);
            const QString expression = line.mid(from + 1, to - from - 1);
            // A blank or whitespace-only expression has its braces removed and leaves no evaluator
            // and no inserted text.
            if (!expression.trimmed().isEmpty()) {
                // The position is the length of the stripped text so far, which is where the value
                // will be inserted.
                auto evaluator = std::make_unique<TMemoEvaluator>(index, static_cast<int>(stripped.size()));
                evaluator->SetDataSets(dataSets_);
                evaluator->Prepare(expression);
                evaluators_.push_back(std::move(evaluator));
            }
            pos = to + 1;
        }
        stripped_ << stripped;
    }
    prepared_ = true;
}

void TQRMerger::Merge()
{
    merged_ = stripped_;
    // Last to first, so the positions still to fill stay where they were.
    for (auto it = evaluators_.rbegin(); it != evaluators_.rend(); ++it) {
        TMemoEvaluator& evaluator = **it;
        const TQREvValue value = evaluator.Value();
        // An expression that evaluates to an error inserts nothing.
        const QString text = value.IsError() ? QString() : QREvValueText(value);
        QString& line = merged_[evaluator.Line()];
        // Positions past the end of the line are clamped to its length.
        line.insert(std::min<qsizetype>(evaluator.Position(), line.size()), text);
    }
    isMerged_ = true;
}

void TQRMerger::Unprepare()
{
    // Only prepared evaluators are detached from the data sets before they are unprepared.
    for (auto& evaluator : evaluators_)
        if (evaluator->Prepared()) {
            evaluator->SetDataSets(nullptr);
            evaluator->Unprepare();
        }
    evaluators_.clear();
    stripped_.clear();
    merged_.clear();
    prepared_ = false;
    isMerged_ = false;
}

// ---------------------------------------------------------------- the memo

TQRExprMemo::TQRExprMemo(TComponent* owner) : TQRCustomLabel(owner) {}

TQRExprMemo::~TQRExprMemo() = default;

void TQRExprMemo::Prepare()
{
    TQRCustomLabel::Prepare();
    // Each Prepare makes a new merger that holds its own copy of the design lines, with their
    // braces.
    merger_ = std::make_unique<TQRMerger>();
    merger_->Lines().Assign(Lines());
    TCustomQReport* report = ParentReport();
    merger_->SetDataSets(report && report->Functions() ? report->Functions()->DataSets() : nullptr);
    merger_->Prepare();
}

void TQRExprMemo::Print(double ofsX, double ofsY)
{
    if (!IsEnabled())
        return;
    // Going on on a fresh page or column, the merged lines go on.
    if (Finished() && merger_ && merger_->ExpressionCount() > 0) {
        merger_->Merge();
        QStringList lines = merger_->MergedLines();
        // Only truly empty lines are removed. A line holding spaces stays.
        if (removeBlankLines_)
            lines.removeIf([](const QString& s) { return s.isEmpty(); });
        Lines()->SetStringList(lines);
    }
    TQRCustomLabel::Print(ofsX, ofsY);
}

void TQRExprMemo::Unprepare()
{
    if (merger_) {
        // Print replaced Lines with merged text, so the original lines are restored before the
        // merger that holds them is freed.
        Lines()->Assign(&merger_->Lines());
        merger_.reset();
    }
    TQRCustomLabel::Unprepare();
}

}  // namespace lum
