/*
 * Holds named expressions as a string list whose objects are embedded functions, each with its own
 * evaluator. Each string is a name and its object keeps the expression text. Add and Insert give
 * every new string an entry. LookUp turns a name into a wrapper element that evaluates the entry
 * when an outer expression runs. Prepare and Unprepare are counted: only the first Prepare and the
 * matching last Unprepare touch the entries' evaluators. The data-set list is handed to every
 * entry's evaluator. The global instance is built once, with entries for the start time, the start
 * date and the application name.
 */
#include "engine/expr/environment.h"

#include "engine/expr/value_format.h"
#include "engine/expr/function_library.h"
#include "framework/core/filer.h"

namespace lum {

LUM_REGISTER(TQREvEmbeddedFunction)
LUM_REGISTER(TQREvEnvironment)

// ---- TQREvEmbeddedFunction

TQREvEmbeddedFunction::TQREvEmbeddedFunction(const QString& expression)
    : expression_(expression), evaluator_(std::make_unique<TQREvaluator>())
{
}

TQREvEmbeddedFunction::~TQREvEmbeddedFunction() = default;

void TQREvEmbeddedFunction::SetExpression(const QString& expression)
{
    expression_ = expression;
    // New text is parsed at once only by an evaluator that is already prepared; otherwise it waits
    // for the next PrepareEntry.
    if (evaluator_->Prepared())
        evaluator_->Prepare(expression_);
}

TQREvValue TQREvEmbeddedFunction::Value()
{
    // Stops an entry that reaches itself through its own expression, such as X defined as X + 1,
    // from recursing without end.
    if (inEvaluation_)
        return TQREvValue::Error(QStringLiteral("Recursive calls not allowed"));
    if (!evaluator_->Prepared())
        return TQREvValue::Error(QStringLiteral("Evaluator not prepared"));
    inEvaluation_ = true;
    // The guard clears the flag on every way out of evaluator_->Value(), an exception included, so
    // a failed evaluation does not block later ones.
    struct TClear {
        bool& flag;
        ~TClear() { flag = false; }
    } clear{inEvaluation_};
    return evaluator_->Value();
}

// ---- TQREvElementWrapper

TQREvElementWrapper::TQREvElementWrapper(TQREvEmbeddedFunction* entry, const QString& name)
    : entry_(entry), name_(name)
{
}

TQREvValue TQREvElementWrapper::Value(TQRFiFo&)
{
    // When entry_ no longer yields the entry, evaluation gives the unknown-function error under
    // the name used for the lookup.
    if (TQREvEmbeddedFunction* entry = entry_.Get())
        return entry->Value();
    return TQREvValue::Error(QREvUnknownFunctionText(name_));
}

// ---- TQREvEnvironment

TQREvEnvironment::TQREvEnvironment()
{
    SetOwnsObjects(true);
}

TQREvEnvironment::~TQREvEnvironment()
{
    // The entries go with the list; their evaluators unprepare themselves.
    Clear();
}

TQREvEmbeddedFunction* TQREvEnvironment::Entry(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return dynamic_cast<TQREvEmbeddedFunction*>(GetObject(index));
}

QString TQREvEnvironment::Expression(int index) const
{
    const TQREvEmbeddedFunction* entry = Entry(index);
    return entry ? entry->Expression() : QString();
}

// Points the entry's evaluator at this environment's data sets and at the environment itself, then
// parses the entry's text.
void TQREvEnvironment::PrepareEntry(TQREvEmbeddedFunction* entry)
{
    TQREvaluator& evaluator = entry->Evaluator();
    evaluator.SetCountsOnGlobalEnvironment(!global_);
    evaluator.SetDataSets(DataSets());
    evaluator.SetEnvironment(this);
    evaluator.Prepare(entry->Expression());
}

void TQREvEnvironment::GiveEntry(int index)
{
    // An index that already has an entry keeps it. A new entry is prepared at once when the
    // environment is prepared, so it can be evaluated without another Prepare.
    if (Entry(index))
        return;
    auto* entry = new TQREvEmbeddedFunction();
    entry->Evaluator().SetCountsOnGlobalEnvironment(!global_);
    PutObject(index, entry);
    if (Prepared())
        PrepareEntry(entry);
}

void TQREvEnvironment::Insert(int index, const QString& s)
{
    TStringList::Insert(index, s);
    GiveEntry(index);
}

int TQREvEnvironment::Add(const QString& s)
{
    const int index = TStringList::Add(s);
    GiveEntry(index);
    return index;
}

void TQREvEnvironment::AddExpression(const QString& name, const QString& expression)
{
    // Names are stored upper-cased, and an existing name is left alone. Adding "Total" while
    // "TOTAL" is present keeps the first expression.
    const QString upper = name.toUpper();
    if (IndexOf(upper) >= 0)
        return;
    const int index = Add(upper);
    TQREvEmbeddedFunction* entry = Entry(index);
    entry->SetExpression(expression);  // prepares again when prepared
}

void TQREvEnvironment::RemoveExpression(const QString& name)
{
    // The name is searched as given, without upper-casing.
    const int index = IndexOf(name);
    if (index >= 0)
        Delete(index);
}

std::unique_ptr<TQREvElement> TQREvEnvironment::LookUp(const QString& name)
{
    const int index = IndexOf(name);
    // Entry rejects the -1 that IndexOf gives for an unknown name. The caller then gets an error
    // element with the cut unknown-function text, not nullptr.
    TQREvEmbeddedFunction* entry = Entry(index);
    if (!entry)
        return std::make_unique<TQREvElementError>(QREvCut(QREvUnknownFunctionText(name)));
    return std::make_unique<TQREvElementWrapper>(entry, name);
}

TQREvValue TQREvEnvironment::ValueOf(const QString& name)
{
    TQREvEmbeddedFunction* entry = Entry(IndexOf(name));
    if (!entry)
        return TQREvValue::Error(QREvUnknownFunctionText(name));
    return entry->Value();
}

TQREvElement* TQREvEnvironment::FirstElement(const QString& name)
{
    TQREvEmbeddedFunction* entry = Entry(IndexOf(name));
    if (!entry)
        return nullptr;
    // Together with PutString, PutInteger and PutValue, this lets a caller overwrite a constant or
    // a string at the head of an entry's queue in place. Each of those calls does nothing when the
    // element is not of the matching class.
    TQRFiFo* fifo = entry->Evaluator().FiFo();
    if (!fifo || fifo->Count() == 0)
        return nullptr;
    return fifo->At(0);
}

void TQREvEnvironment::PutString(TQREvElement* element, const QString& text)
{
    if (auto* s = dynamic_cast<TQREvElementString*>(element))
        s->SetText(text);
}

void TQREvEnvironment::PutInteger(TQREvElement* element, int32_t value)
{
    if (auto* c = dynamic_cast<TQREvElementConstant*>(element))
        c->SetValue(TQREvValue::Int(value));
}

void TQREvEnvironment::PutValue(TQREvElement* element, const TQREvValue& value)
{
    if (auto* c = dynamic_cast<TQREvElementConstant*>(element))
        c->SetValue(value);
    else if (auto* s = dynamic_cast<TQREvElementString*>(element); s && value.kind == resString)
        s->SetText(value.strResult);
}

void TQREvEnvironment::Prepare()
{
    // Nested calls only count. After two Prepare calls, one Unprepare leaves the entries prepared
    // and the second one unprepares them.
    if (prepareCount_++ > 0)
        return;
    for (int i = 0; i < Count(); ++i)
        if (TQREvEmbeddedFunction* entry = Entry(i))
            PrepareEntry(entry);
}

void TQREvEnvironment::Unprepare()
{
    // An Unprepare with no matching Prepare is ignored, so the count never goes below zero.
    if (prepareCount_ == 0 || --prepareCount_ > 0)
        return;
    for (int i = 0; i < Count(); ++i)
        if (TQREvEmbeddedFunction* entry = Entry(i))
            entry->Evaluator().Unprepare();
}

TQRDataSetList* TQREvEnvironment::DataSets()
{
    // Made and owned here when no list was given, so DataSets never returns null.
    if (!dataSets_) {
        ownedDataSets_ = std::make_unique<TQRDataSetList>();
        dataSets_ = ownedDataSets_.get();
    }
    return dataSets_;
}

void TQREvEnvironment::SetDataSets(TQRDataSetList* list)
{
    if (list == dataSets_)
        return;
    // The entries' evaluators point at the list; give them the new one first.
    for (int i = 0; i < Count(); ++i)
        if (TQREvEmbeddedFunction* entry = Entry(i))
            entry->Evaluator().SetDataSets(list);
    // Any list made here is released only after every evaluator has been moved to the new one.
    ownedDataSets_.reset();
    dataSets_ = list;
}

void TQREvEnvironment::Assign(const TPersistent* source)
{
    const auto* strings = dynamic_cast<const TStrings*>(source);
    if (!strings) {
        TStringList::Assign(source);
        return;
    }
    // Assigning an environment to itself is skipped, because Clear would erase the source before
    // it is copied.
    if (strings == this)
        return;
    const auto* other = dynamic_cast<const TQREvEnvironment*>(source);
    BeginUpdate();
    Clear();
    for (int i = 0; i < strings->Count(); ++i) {
        const int index = Add(strings->Get(i));
        // Expressions are copied only from another environment; names from a plain string list get
        // empty expressions.
        Entry(index)->SetExpression(other ? other->Expression(i) : QString());
    }
    EndUpdate();
}

void TQREvEnvironment::DefineProperties(TFiler& filer)
{
    TStringList::DefineProperties(filer);
    filer.DefineProperty(
        QStringLiteral("DATA"),
        [this](TReader& reader) {
            // Texts beyond the names are dropped; names beyond the texts
            // keep an empty expression.
            reader.ReadListBegin();
            int index = 0;
            while (!reader.EndOfList()) {
                const QString text = reader.ReadString();
                if (TQREvEmbeddedFunction* entry = Entry(index))
                    entry->SetExpression(text);
                ++index;
            }
            reader.ReadListEnd();
        },
        [this](TWriter& writer) {
            writer.WriteListBegin();
            for (int i = 0; i < Count(); ++i)
                writer.WriteString(Expression(i));
            writer.WriteListEnd();
        },
        true);
}

TQREvEnvironment& QRGlobalEnvironment()
{
    // The lambda runs once, on the first call, under the language's one-time initialization of
    // function-local statics. The quotes make each start-up entry a string literal holding text
    // taken at that first call; the names are stored upper-cased, as in APPSTARTTIME.
    static TQREvEnvironment& global = *[] {
        static TQREvEnvironment instance;
        instance.global_ = true;
        const TDateTime start = Now();
        const auto quoted = [](const QString& s) { return QLatin1Char('\'') + s + QLatin1Char('\''); };
        instance.AddExpression(QStringLiteral("AppStartTime"), quoted(QREvLongTimeText(start)));
        instance.AddExpression(QStringLiteral("AppStartDate"), quoted(QREvShortDateText(start)));
        instance.AddExpression(QStringLiteral("AppName"), quoted(QStringLiteral("QReport Lumeno")));
        return &instance;
    }();
    return global;
}

}  // namespace lum
