// The elements of a prepared expression and the queue that holds them in
// prefix order: an operator is followed by its left and then its right
// operand, a function by its arguments and an argument-end marker.
#pragma once

#include "engine/expr/value.h"

#include <memory>
#include <vector>

namespace lum {

class TQRFiFo;

class TQREvElement {
public:
    TQREvElement() = default;
    TQREvElement(const TQREvElement&) = delete;
    TQREvElement& operator=(const TQREvElement&) = delete;
    virtual ~TQREvElement() = default;

    // The element's value; takes the elements of its operands from the queue.
    virtual TQREvValue Value(TQRFiFo& fifo) = 0;
    // Restarts an aggregate.
    virtual void Reset() {}
    bool IsAggregate() const { return isAggregate_; }

protected:
    bool isAggregate_ = false;
};

enum class TQREvOperator : uint8_t {
    Less, LessOrEqual, Greater, GreaterOrEqual, Equal, Unequal,  // relation level
    Plus, Minus, Or,                                            // sum level
    Multiply, Divide, And                                       // product level
};

// "<", "<=", ..., "OR", "AND": the operator as messages show it.
QString QREvOperatorText(TQREvOperator op);

// The operator applied to two values by the type rules: errors pass on
// (the left one first), integer and float mix as float, any other mix as
// text; relations give a Boolean.
TQREvValue QREvApplyOperator(TQREvOperator op, const TQREvValue& left, const TQREvValue& right);

class TQREvElementOperator final : public TQREvElement {
public:
    explicit TQREvElementOperator(TQREvOperator op) : op_(op) {}
    TQREvValue Value(TQRFiFo& fifo) override;
    TQREvOperator OpCode() const { return op_; }

private:
    TQREvOperator op_;
};

// The negation of a NOT factor: one operand, which must be a Boolean.
class TQREvElementNot : public TQREvElement {
public:
    TQREvValue Value(TQRFiFo& fifo) override;
};

// A numeric constant; the report also writes its page and column numbers here.
class TQREvElementConstant : public TQREvElement {
public:
    explicit TQREvElementConstant(const TQREvValue& value) : value_(value) {}
    TQREvValue Value(TQRFiFo&) override { return value_; }
    void SetValue(const TQREvValue& value) { value_ = value; }

private:
    TQREvValue value_;
};

class TQREvElementString : public TQREvElement {
public:
    explicit TQREvElementString(const QString& text) : value_(TQREvValue::String(text)) {}
    TQREvValue Value(TQRFiFo&) override { return value_; }
    void SetText(const QString& text) { value_ = TQREvValue::String(text); }

private:
    TQREvValue value_;
};

class TQREvElementArgumentEnd : public TQREvElement {
public:
    TQREvValue Value(TQRFiFo&) override;
};

class TQREvElementError : public TQREvElement {
public:
    explicit TQREvElementError(const QString& message) : value_(TQREvValue::Error(message)) {}
    TQREvValue Value(TQRFiFo&) override { return value_; }

private:
    TQREvValue value_;
};

// A function call: collects its evaluated arguments, aggregates when the queue
// is in an aggregation pass, calculates, and lets the arguments go.
class TQREvElementFunction : public TQREvElement {
public:
    TQREvValue Value(TQRFiFo& fifo) override;
    virtual void Aggregate() {}
    virtual TQREvValue Calculate() = 0;

protected:
    int ArgumentCount() const { return static_cast<int>(args_.size()); }
    // The argument at index; an index outside the list leaves target as it is.
    void Argument(int index, TQREvValue& target) const;
    // The argument at index, or an integer 0 outside the list.
    TQREvValue Argument(int index) const;

private:
    std::vector<TQREvResultClass> args_;
};

// The element queue of one prepared expression.
class TQRFiFo {
public:
    void Add(std::unique_ptr<TQREvElement> element) { elements_.push_back(std::move(element)); }
    // The element at the read position, advancing; nullptr at the end.
    TQREvElement* Next() { return pos_ < elements_.size() ? elements_[pos_++].get() : nullptr; }
    void Rewind() { pos_ = 0; }

    int Count() const { return static_cast<int>(elements_.size()); }
    TQREvElement* At(int index) const { return elements_[index].get(); }
    bool Aggregate() const { return aggregate_; }
    void SetAggregate(bool value) { aggregate_ = value; }

private:
    std::vector<std::unique_ptr<TQREvElement>> elements_;
    size_t pos_ = 0;
    bool aggregate_ = false;
};

// The message of a queue that does not hold what an element expects.
QString QREvMalformedText();

}  // namespace lum
