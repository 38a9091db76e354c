// Named expressions: an environment maps upper-case names to expressions that
// other expressions use as variables. One global environment serves the whole
// program; each report has its own (its Functions).
#pragma once

#include "engine/expr/evaluator.h"
#include "framework/core/strings.h"

#include <memory>

namespace lum {

// One entry: its expression text and the evaluator that computes it.
class TQREvEmbeddedFunction : public TObject {
    LUM_OBJECT(TQREvEmbeddedFunction, TObject)
public:
    explicit TQREvEmbeddedFunction(const QString& expression = QString());
    ~TQREvEmbeddedFunction() override;

    const QString& Expression() const { return expression_; }
    // A prepared entry is prepared again with the new text.
    void SetExpression(const QString& expression);
    TQREvaluator& Evaluator() { return *evaluator_; }

    // "Recursive calls not allowed" when the entry is reached from its own
    // evaluation.
    TQREvValue Value();
    void Reset() { evaluator_->Reset(); }

private:
    QString expression_;
    std::unique_ptr<TQREvaluator> evaluator_;
    bool inEvaluation_ = false;
};

// Stands for an entry in another expression. Only Value reaches the entry:
// resets and aggregation passes stay with the expression that holds it.
class TQREvElementWrapper : public TQREvElement {
public:
    TQREvElementWrapper(TQREvEmbeddedFunction* entry, const QString& name);
    TQREvValue Value(TQRFiFo&) override;

private:
    TWeak<TQREvEmbeddedFunction> entry_;  // an entry may be removed first
    QString name_;
};

class TQREvEnvironment : public TStringList {
    LUM_OBJECT(TQREvEnvironment, TStringList)
public:
    TQREvEnvironment();
    ~TQREvEnvironment() override;

    // Appends name (upper-cased) with expression; a name already present
    // keeps its expression. Prepared at once when the environment is.
    void AddExpression(const QString& name, const QString& expression);
    void RemoveExpression(const QString& name);
    // A new element for the entry, or an error element "Unknown function : %s".
    std::unique_ptr<TQREvElement> LookUp(const QString& name);
    // The entry's current value; an error value for an unknown name.
    TQREvValue ValueOf(const QString& name);

    // The first element of the entry's prepared expression; nullptr when the
    // name is unknown or the entry unprepared. The report keeps these to
    // write its page number, column number and title.
    TQREvElement* FirstElement(const QString& name);
    static void PutString(TQREvElement* element, const QString& text);  // string elements only
    static void PutInteger(TQREvElement* element, int32_t value);       // constant elements only
    static void PutValue(TQREvElement* element, const TQREvValue& value);

    // Counted: the entries are prepared at the first Prepare and unprepared
    // when the count returns to 0.
    void Prepare();
    void Unprepare();
    bool Prepared() const { return prepareCount_ > 0; }
    int PrepareCount() const { return prepareCount_; }

    // Made on first use and then owned; a list set from outside is not owned.
    TQRDataSetList* DataSets();
    void SetDataSets(TQRDataSetList* list);

    // The entry of a line; nullptr when the line carries none.
    TQREvEmbeddedFunction* Entry(int index) const;
    QString Expression(int index) const;

    // Every line gets an entry, so names read from a stream have one.
    void Insert(int index, const QString& s) override;
    int Add(const QString& s) override;
    // Copies names and expressions; the entries are never shared.
    void Assign(const TPersistent* source) override;
    // The names, plus "DATA": the expressions in the same order, always written.
    void DefineProperties(TFiler& filer) override;

private:
    friend TQREvEnvironment& QRGlobalEnvironment();
    void PrepareEntry(TQREvEmbeddedFunction* entry);
    void GiveEntry(int index);

    int prepareCount_ = 0;
    bool global_ = false;
    TQRDataSetList* dataSets_ = nullptr;
    std::unique_ptr<TQRDataSetList> ownedDataSets_;
};

// The program's environment, made on first use with APPSTARTTIME,
// APPSTARTDATE and APPNAME.
TQREvEnvironment& QRGlobalEnvironment();

}  // namespace lum
