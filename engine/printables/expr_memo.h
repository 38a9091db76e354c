// TQRExprMemo: a memo whose lines hold expressions in braces, and TQRMerger,
// which cuts the expressions out of the lines and puts their values back in.
#pragma once

#include "engine/expr/evaluator.h"
#include "engine/printables/custom_label.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace lum {

// An expression of a memo line and where its value goes.
class TMemoEvaluator : public TQREvaluator {
public:
    TMemoEvaluator(int line, int position) : line_(line), position_(position) {}
    int Line() const { return line_; }
    // The position in the stripped line.
    int Position() const { return position_; }

private:
    int line_;
    int position_;
};

class TQRMerger {
public:
    TQRMerger();
    TQRMerger(const TQRMerger&) = delete;
    TQRMerger& operator=(const TQRMerger&) = delete;
    ~TQRMerger();

    // The lines as written, with their braces.
    TStrings& Lines() const { return *lines_; }
    const QStringList& StrippedLines() const { return stripped_; }
    const QStringList& MergedLines() const { return merged_; }
    // Not owned; the expressions search these data sets for fields.
    void SetDataSets(TQRDataSetList* list) { dataSets_ = list; }

    // Cuts every "{...}" out of the lines and prepares its expression. A "{"
    // without a "}" after it stays as text; "{}" holds nothing.
    void Prepare();
    // Evaluates the expressions into the merged lines.
    void Merge();
    void Unprepare();
    bool Prepared() const { return prepared_; }
    bool Merged() const { return isMerged_; }
    int ExpressionCount() const { return static_cast<int>(evaluators_.size()); }
    const TMemoEvaluator& Expression(int index) const { return *evaluators_.at(index); }

private:
    std::unique_ptr<TStringList> lines_;
    QStringList stripped_;
    QStringList merged_;
    std::vector<std::unique_ptr<TMemoEvaluator>> evaluators_;
    TQRDataSetList* dataSets_ = nullptr;
    bool prepared_ = false;
    bool isMerged_ = false;
};

class TQRExprMemo : public TQRCustomLabel {
    LUM_OBJECT(TQRExprMemo, TQRCustomLabel)
public:
    explicit TQRExprMemo(TComponent* owner);
    ~TQRExprMemo() override;

    bool RemoveBlankLines() const { return removeBlankLines_; }
    void SetRemoveBlankLines(bool v) { removeBlankLines_ = v; }
    // While prepared.
    TQRMerger* Merger() const { return merger_.get(); }

    bool GetCaptionBased() const override { return false; }
    void Prepare() override;
    void Print(double ofsX, double ofsY) override;
    void Unprepare() override;

private:
    bool removeBlankLines_ = false;
    std::unique_ptr<TQRMerger> merger_;
};

}  // namespace lum
