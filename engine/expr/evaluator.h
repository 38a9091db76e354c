// TQREvaluator: turns an expression text into a queue of elements once
// (Prepare) and computes its value as often as asked, with an aggregation
// pass per detail record for the aggregate functions.
#pragma once

#include "engine/errors.h"
#include "engine/expr/elements.h"
#include "framework/core/exceptions.h"

#include <QString>

#include <memory>
#include <vector>

namespace lum {

class TDataSet;
class TQREvEnvironment;

// The data sets whose fields an expression may name, searched in order.
using TQRDataSetList = std::vector<TDataSet*>;

class TQREvaluator {
public:
    TQREvaluator();
    TQREvaluator(const TQREvaluator&) = delete;
    TQREvaluator& operator=(const TQREvaluator&) = delete;
    virtual ~TQREvaluator();

    // Parses text into a new queue; an empty text is the one-space string.
    // Parse errors become error values, never exceptions.
    void Prepare(const QString& text);
    // EQRError "Evaluator not prepared" when not prepared.
    TQREvValue Value();
    void Unprepare();
    bool Prepared() const { return prepared_; }

    // Restarts every aggregate of the expression.
    void Reset();
    // One aggregation pass: every function reached aggregates, then calculates.
    void RunAggregation();
    bool IsAggregate() const;

    // Prepare, Value and Unprepare in one.
    TQREvValue Calculate(const QString& text);

    // Not owned.
    TQREvEnvironment* Environment() const { return environment_; }
    void SetEnvironment(TQREvEnvironment* environment) { environment_ = environment; }

    // Reading the list when none was set makes an empty one that the
    // evaluator owns; a list set from outside is not owned.
    TQRDataSetList* DataSets();
    void SetDataSets(TQRDataSetList* list);

    // The prepared queue; nullptr when unprepared.
    TQRFiFo* FiFo() const { return fifo_.get(); }

    // The evaluators of the global environment's own entries do not count on
    // it, so its prepare count stays balanced.
    void SetCountsOnGlobalEnvironment(bool value) { countsOnGlobal_ = value; }

    // Deeper nesting (parentheses, calls, NOT, signs) than this gives an
    // error value instead of a deep stack; chains of operators do not nest.
    static constexpr int kMaxNesting = 128;

protected:
    // Adds the elements of a call (the name upper-cased) or, for a name that
    // is no function, of a variable.
    virtual void EvalFunction(const QString& name, const QString& argumentText);
    // Adds a data-field element or an environment entry for name.
    virtual void EvalVariable(const QString& name);

    void AddElement(std::unique_ptr<TQREvElement> element);
    void AddError(const QString& message);
    // The entry points of the parser, for subclasses.
    void ParseRelation(const QString& text);

private:
    class TDepth;

    void ParseSum(const QString& text);
    void ParseProduct(const QString& text);
    void ParseFactor(const QString& text);
    void ParseNumber(const QString& text);
    void ParseName(const QString& text);
    bool Enter();

    bool prepared_ = false;
    bool countsOnGlobal_ = true;
    int depth_ = 0;
    std::unique_ptr<TQRFiFo> fifo_;
    TQREvEnvironment* environment_ = nullptr;
    TQRDataSetList* dataSets_ = nullptr;
    std::unique_ptr<TQRDataSetList> ownedDataSets_;
};

}  // namespace lum
