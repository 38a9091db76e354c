#include "engine/expr/evaluator.h"

#include "engine/expr/data_field.h"
#include "engine/expr/environment.h"
#include "engine/expr/value_format.h"
#include "engine/expr/function_library.h"

namespace lum {

namespace {

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool IsAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

// Walks the characters of text[first..last] that stand at parenthesis depth
// 0, outside quotes and outside square brackets; visit returns true to stop.
// text[first] must stand at depth 0 itself.
template <class Visit>
void ScanTopLevel(const QString& text, int first, int last, Visit visit)
{
    bool inQuote = false;
    bool inBracket = false;
    int depth = 0;
    for (int i = first; i <= last; ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\'') && !inBracket) {
            inQuote = !inQuote;
            continue;
        }
        if (inQuote)
            continue;
        if (inBracket) {
            if (c == QLatin1Char(']'))
                inBracket = false;
            continue;
        }
        if (c == QLatin1Char('['))
            inBracket = true;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && visit(i))
            return;
    }
}

// A "+" or "-" that opens its part (which starts at first) or follows
// another operator is a sign of what follows, not an operator.
bool IsSign(const QString& text, int pos, int first = 0)
{
    int j = pos - 1;
    while (j >= first && text.at(j) == QLatin1Char(' '))
        --j;
    if (j < first)
        return true;
    const QChar c = text.at(j);
    if (QStringView(u"+-*/<>=").contains(c))
        return true;
    if (!IsAsciiLetter(c))
        return false;
    int k = j;
    while (k > first && IsAsciiLetter(text.at(k - 1)))
        --k;
    const QString word = text.mid(k, j - k + 1).toLower();
    const bool blankBefore = k > first && text.at(k - 1) == QLatin1Char(' ');
    if (word == QLatin1String("or") || word == QLatin1String("and"))
        return blankBefore;
    return word == QLatin1String("not") && (k == first || blankBefore);
}

// A word operator (" or ", " and ") starting at the blank at pos.
bool WordAt(const QString& text, int pos, QLatin1String word)
{
    if (text.at(pos) != QLatin1Char(' ') || pos + word.size() >= text.size())
        return false;
    return QStringView(text).mid(pos + 1, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

struct TSplit {
    bool found = false;
    TQREvOperator op = TQREvOperator::Plus;
    QString left;
    QString right;
    int next = 0;  // where the right part starts
};

// The operators of one level are looked for from the second to the
// last-but-one character; the first found splits the text.
TSplit SplitRelation(const QString& text)
{
    TSplit split;
    ScanTopLevel(text, 0, text.size() - 2, [&](int i) {
        if (i < 1)
            return false;
        const QChar c = text.at(i);
        const QChar next = text.at(i + 1);
        int length = 1;
        if (c == QLatin1Char('<')) {
            split.op = TQREvOperator::Less;
            if (next == QLatin1Char('=')) {
                split.op = TQREvOperator::LessOrEqual;
                length = 2;
            } else if (next == QLatin1Char('>')) {
                split.op = TQREvOperator::Unequal;
                length = 2;
            }
        } else if (c == QLatin1Char('>')) {
            split.op = TQREvOperator::Greater;
            if (next == QLatin1Char('=')) {
                split.op = TQREvOperator::GreaterOrEqual;
                length = 2;
            }
        } else if (c == QLatin1Char('=')) {
            split.op = TQREvOperator::Equal;
        } else {
            return false;
        }
        split.found = true;
        split.left = text.left(i);
        split.right = text.mid(i + length);
        return true;
    });
    return split;
}

// The first operator of a sum in text[first..]: "+", "-" or " or ". After a
// "-" the operators of the rest turn round (a-b+c is a-(b-c)); flipped says
// an odd number of them stands before first. The right part is left in text.
TSplit SplitSum(const QString& text, int first, bool flipped)
{
    TSplit split;
    ScanTopLevel(text, first, text.size() - 2, [&](int i) {
        if (i < first + 1)
            return false;
        const QChar c = text.at(i);
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !IsSign(text, i, first)) {
            split.op = (c == QLatin1Char('+')) != flipped ? TQREvOperator::Plus : TQREvOperator::Minus;
            split.left = text.mid(first, i - first);
            split.next = i + 1;
        } else if (WordAt(text, i, QLatin1String("or "))) {
            split.op = TQREvOperator::Or;
            split.left = text.mid(first, i + 1 - first);
            split.next = i + 3;
        } else {
            return false;
        }
        split.found = true;
        return true;
    });
    return split;
}

// The first operator of a product in text[first..]: "*", "/" or " and ";
// after a "/" the rest turns round as a sum's does after a "-".
TSplit SplitProduct(const QString& text, int first, bool flipped)
{
    TSplit split;
    ScanTopLevel(text, first, text.size() - 2, [&](int i) {
        if (i < first + 1)
            return false;
        const QChar c = text.at(i);
        if (c == QLatin1Char('*') || c == QLatin1Char('/')) {
            split.op = (c == QLatin1Char('*')) != flipped ? TQREvOperator::Multiply : TQREvOperator::Divide;
            split.left = text.mid(first, i - first);
            split.next = i + 1;
        } else if (WordAt(text, i, QLatin1String("and "))) {
            split.op = TQREvOperator::And;
            split.left = text.mid(first, i + 1 - first);
            split.next = i + 4;
        } else {
            return false;
        }
        split.found = true;
        return true;
    });
    return split;
}

// The part of a sum as it reads with its operators turned round.
QString SwapSums(QString text)
{
    ScanTopLevel(text, 0, text.size() - 1, [&](int i) {
        const QChar c = text.at(i);
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && !IsSign(text, i))
            text[i] = c == QLatin1Char('+') ? QLatin1Char('-') : QLatin1Char('+');
        return false;
    });
    return text;
}

// The part of a product as it reads with "*" and "/" turned round.
QString SwapProducts(QString text)
{
    ScanTopLevel(text, 0, text.size() - 1, [&](int i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('*'))
            text[i] = QLatin1Char('/');
        else if (c == QLatin1Char('/'))
            text[i] = QLatin1Char('*');
        return false;
    });
    return text;
}

// A chain of terms of one level is taken in a loop, each operator queued
// before its left term, so the queue holds a - (b - c) for a-b+c without a
// level per term. After a turning operator ("-" or "/") the rest of the
// chain reads turned round, which flipped carries instead of a rewrite.
template <class Split, class Swap, class AddOperator, class Term>
void ParseChain(const QString& text, Split split, Swap swap, TQREvOperator turning, AddOperator addOperator,
                Term term)
{
    int first = 0;
    bool flipped = false;
    for (;;) {
        const TSplit found = split(text, first, flipped);
        if (!found.found)
            break;
        addOperator(found.op);
        term(flipped ? swap(found.left) : found.left);
        first = found.next;
        flipped = flipped != (found.op == turning);
    }
    const QString rest = text.mid(first);
    term(flipped ? swap(rest) : rest);
}

QString TrimSpaces(const QString& text)
{
    int from = 0;
    int to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

// The argument texts of a call: split at commas that stand at depth 0 and
// outside quotes and brackets; the last character never splits.
QStringList SplitArguments(const QString& text)
{
    QStringList pieces;
    if (text.isEmpty())
        return pieces;
    int start = 0;
    ScanTopLevel(text, 0, text.size() - 2, [&](int i) {
        if (text.at(i) == QLatin1Char(',')) {
            pieces << text.mid(start, i - start);
            start = i + 1;
        }
        return false;
    });
    pieces << text.mid(start);
    return pieces;
}

}  // namespace

// Counts the parser's nesting while one of its levels runs.
class TQREvaluator::TDepth {
public:
    explicit TDepth(int& depth) : depth_(depth) { ++depth_; }
    ~TDepth() { --depth_; }
    TDepth(const TDepth&) = delete;
    TDepth& operator=(const TDepth&) = delete;

private:
    int& depth_;
};

TQREvaluator::TQREvaluator() = default;

TQREvaluator::~TQREvaluator()
{
    Unprepare();
}

void TQREvaluator::Prepare(const QString& text)
{
    if (prepared_)
        Unprepare();
    if (countsOnGlobal_)
        QRGlobalEnvironment().Prepare();
    fifo_ = std::make_unique<TQRFiFo>();
    prepared_ = true;
    depth_ = 0;
    ParseRelation(text.isEmpty() ? QStringLiteral("' '") : text);
}

TQREvValue TQREvaluator::Value()
{
    if (!prepared_)
        throw EQRError(QStringLiteral("Evaluator not prepared"));
    fifo_->Rewind();
    TQREvElement* first = fifo_->Next();
    if (!first)
        return TQREvValue::Error(QREvMalformedText());
    return first->Value(*fifo_);
}

void TQREvaluator::Unprepare()
{
    if (!prepared_)
        return;
    fifo_.reset();
    prepared_ = false;
    if (countsOnGlobal_)
        QRGlobalEnvironment().Unprepare();
}

void TQREvaluator::Reset()
{
    if (!fifo_)
        return;
    for (int i = 0; i < fifo_->Count(); ++i)
        fifo_->At(i)->Reset();
}

void TQREvaluator::RunAggregation()
{
    if (!prepared_)
        throw EQRError(QStringLiteral("Evaluator not prepared"));
    fifo_->SetAggregate(true);
    struct TClear {
        TQRFiFo* fifo;
        ~TClear() { fifo->SetAggregate(false); }
    } clear{fifo_.get()};
    Value();
}

bool TQREvaluator::IsAggregate() const
{
    if (!fifo_)
        return false;
    for (int i = 0; i < fifo_->Count(); ++i)
        if (fifo_->At(i)->IsAggregate())
            return true;
    return false;
}

TQREvValue TQREvaluator::Calculate(const QString& text)
{
    Prepare(text);
    const TQREvValue result = Value();
    Unprepare();
    return result;
}

TQRDataSetList* TQREvaluator::DataSets()
{
    if (!dataSets_) {
        ownedDataSets_ = std::make_unique<TQRDataSetList>();
        dataSets_ = ownedDataSets_.get();
    }
    return dataSets_;
}

void TQREvaluator::SetDataSets(TQRDataSetList* list)
{
    if (list == dataSets_)
        return;
    ownedDataSets_.reset();
    dataSets_ = list;
}

void TQREvaluator::AddElement(std::unique_ptr<TQREvElement> element)
{
    fifo_->Add(std::move(element));
}

void TQREvaluator::AddError(const QString& message)
{
    AddElement(std::make_unique<TQREvElementError>(message));
}

bool TQREvaluator::Enter()
{
    if (depth_ <= kMaxNesting)
        return true;
    AddError(QStringLiteral("Expression nested too deeply"));
    return false;
}

void TQREvaluator::ParseRelation(const QString& text)
{
    TSplit split = SplitRelation(text);
    if (!split.found) {
        ParseSum(text);
        return;
    }
    AddElement(std::make_unique<TQREvElementOperator>(split.op));
    ParseSum(split.left);
    ParseSum(split.right);
}

void TQREvaluator::ParseSum(const QString& text)
{
    ParseChain(
        text, SplitSum, SwapSums, TQREvOperator::Minus,
        [this](TQREvOperator op) { AddElement(std::make_unique<TQREvElementOperator>(op)); },
        [this](const QString& term) { ParseProduct(term); });
}

void TQREvaluator::ParseProduct(const QString& text)
{
    ParseChain(
        text, SplitProduct, SwapProducts, TQREvOperator::Divide,
        [this](TQREvOperator op) { AddElement(std::make_unique<TQREvElementOperator>(op)); },
        [this](const QString& term) { ParseFactor(term); });
}

// Every level of real nesting passes here once: parentheses, the arguments
// of a call, NOT and a sign. Chains do not, so only nesting meets the limit.
void TQREvaluator::ParseFactor(const QString& rawText)
{
    TDepth depth(depth_);
    if (!Enter())
        return;
    const QString text = TrimSpaces(rawText);
    const int n = text.size();
    // NOT only as a word, so that names such as NOTES stay names.
    if (n > 3 && text.left(3).toLower() == QLatin1String("not") && QStringView(u" (['").contains(text.at(3))) {
        AddElement(std::make_unique<TQREvElementNot>());
        ParseSum(text.mid(3));
        return;
    }
    if (n == 0) {
        AddError(QStringLiteral("Error in expression : %1").arg(text));
        return;
    }
    const QChar first = text.at(0);
    if (first == QLatin1Char('\'')) {
        if (n >= 2 && text.at(n - 1) == QLatin1Char('\''))
            AddElement(std::make_unique<TQREvElementString>(text.mid(1, n - 2)));
        else
            AddError(QStringLiteral("Missing '"));
    } else if (first == QLatin1Char('(')) {
        if (n >= 2 && text.at(n - 1) == QLatin1Char(')'))
            ParseRelation(text.mid(1, n - 2));
        else
            AddError(QStringLiteral("Missing )"));
    } else if (first == QLatin1Char('+')) {
        ParseFactor(text.mid(1));
    } else if (first == QLatin1Char('-')) {
        ParseSum(QStringLiteral("0-") + text.mid(1));
    } else if (IsAsciiDigit(first)) {
        ParseNumber(text);
    } else if (IsAsciiLetter(first)) {
        ParseName(text);
    } else if (first == QLatin1Char('[')) {
        if (n >= 2 && text.at(n - 1) == QLatin1Char(']'))
            EvalVariable(text.mid(1, n - 2));
        else
            AddError(QStringLiteral("Missing ]"));
    } else {
        AddError(QREvCut(QStringLiteral("Error in expression : %1").arg(text)));
    }
}

void TQREvaluator::ParseNumber(const QString& fullText)
{
    const QString text = fullText.left(kQREvMaxString);
    const auto illegal = [&] {
        AddError(QREvCut(QStringLiteral("Illegal character in numeric contant \"%1\"").arg(text)));
    };
    int i = 0;
    while (i < text.size() && IsAsciiDigit(text.at(i)))
        ++i;
    bool isFloat = false;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!IsAsciiDigit(c) && !QStringView(u"+-.Ee").contains(c)) {
            illegal();
            return;
        }
        isFloat = true;
    }
    if (!isFloat) {
        bool ok = false;
        const int v = text.toInt(&ok, 10);
        if (ok) {
            AddElement(std::make_unique<TQREvElementConstant>(TQREvValue::Int(v)));
            return;
        }
    }
    QString local = text;
    local.replace(QLatin1Char('.'), QREvDecimalSeparator());
    double v = 0;
    if (!QREvStrToFloat(local, v)) {
        illegal();
        return;
    }
    AddElement(std::make_unique<TQREvElementConstant>(TQREvValue::Float(v)));
}

void TQREvaluator::ParseName(const QString& text)
{
    const int paren = text.indexOf(QLatin1Char('('));
    if (paren < 0) {
        EvalFunction(text, QString());
    } else if (text.endsWith(QLatin1Char(')'))) {
        EvalFunction(text.left(paren), text.mid(paren + 1, text.size() - paren - 2));
    } else {
        EvalFunction(QString(), QString());
    }
}

void TQREvaluator::EvalFunction(const QString& name, const QString& argumentText)
{
    const QString upper = name.toUpper();
    const TQRFunctionLibrary& library = QRFunctionLibrary();
    if (!library.Find(upper)) {
        if (!argumentText.isEmpty())
            AddError(QREvCut(QREvUnknownFunctionText(upper)));
        else
            EvalVariable(upper);
        return;
    }
    AddElement(library.CreateFunctionElement(upper));
    for (const QString& argument : SplitArguments(argumentText))
        ParseRelation(argument);
    AddElement(std::make_unique<TQREvElementArgumentEnd>());
}

void TQREvaluator::EvalVariable(const QString& name)
{
    if (dataSets_ && !dataSets_->empty()) {
        const int dot = name.indexOf(QLatin1Char('.'));
        const QString dataSetName = dot < 0 ? QString() : name.left(dot).toUpper();
        const QString fieldName = (dot < 0 ? name : name.mid(dot + 1)).toUpper();
        if (auto element = QREvCreateDataFieldElement(*dataSets_, dataSetName, fieldName)) {
            AddElement(std::move(element));
            return;
        }
    }
    if (environment_ && environment_->IndexOf(name) >= 0) {
        AddElement(environment_->LookUp(name));
        return;
    }
    TQREvEnvironment& global = QRGlobalEnvironment();
    if (global.IndexOf(name) >= 0) {
        AddElement(global.LookUp(name));
        return;
    }
    AddError(QREvCut(QREvUnknownFunctionText(name)));
}

}  // namespace lum
