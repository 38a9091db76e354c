// Saving and loading a form of 1,000 components in the binary and the text
// form of the component stream.
#include "framework/core/colors.h"
#include "framework/core/component.h"
#include "framework/core/strings.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/binary_form.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/text_form.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace lum::bench {

// The defaults registered for this class in LUM_REGISTER below equal these field initializers;
// keep the two in step when either changes.
class TBenchFont : public TPersistent {
    LUM_OBJECT(TBenchFont, TPersistent)
public:
    QString Name() const { return name_; }
    void SetName(const QString& v) { name_ = v; }
    int Size() const { return size_; }
    void SetSize(int v) { size_ = v; }
    TColor Color() const { return color_; }
    void SetColor(TColor v) { color_ = v; }

private:
    QString name_ = QStringLiteral("Arial");
    int size_ = 10;
    TColor color_ = clBlack;
};

// The label carries one property of each kind the streams are measured on: integers, a float, a
// string, a bool, an owned persistent, a string list and a component reference.
class TBenchLabel : public TComponent {
    LUM_OBJECT(TBenchLabel, TComponent)
public:
    explicit TBenchLabel(TComponent* owner) : TComponent(owner) {}
    int Left() const { return left_; }
    void SetLeft(int v) { left_ = v; }
    int Top() const { return top_; }
    void SetTop(int v) { top_ = v; }
    double Width() const { return width_; }
    void SetWidth(double v) { width_ = v; }
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v) { caption_ = v; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v) { autoSize_ = v; }
    TBenchFont* Font() const { return font_.get(); }
    // SetFont and SetLines copy into the owned objects through Assign and never swap the pointers.
    // This keeps the pointers that Font() and Lines() return valid for the label's whole life.
    void SetFont(TBenchFont* v) { font_->Assign(v); }
    TStringList* Lines() const { return lines_.get(); }
    void SetLines(TStringList* v) { lines_->Assign(v); }
    TComponent* Link() const { return link_.Get(); }
    void SetLink(TComponent* v) { link_ = v; }

private:
    int left_ = 0;
    int top_ = 0;
    double width_ = 0;
    QString caption_;
    bool autoSize_ = true;
    std::unique_ptr<TBenchFont> font_ = std::make_unique<TBenchFont>();
    std::unique_ptr<TStringList> lines_ = std::make_unique<TStringList>();
    TWeak<TComponent> link_;
};

class TBenchForm : public TComponent {
    LUM_OBJECT(TBenchForm, TComponent)
public:
    explicit TBenchForm(TComponent* owner) : TComponent(owner) {}
    // The streams get the form's children from this override: every component the form owns, in
    // ComponentList order, so all 1,000 labels go out in the order they were created.
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override
    {
        for (TComponent* c : ComponentList())
            proc(c);
    }
};

LUM_REGISTER(TBenchFont,
    Prop("Name", &Self::Name, &Self::SetName).Default(QStringLiteral("Arial")),
    Prop("Size", &Self::Size, &Self::SetSize).Default(10),
    Prop("Color", &Self::Color, &Self::SetColor).Type(TColorTypeInfo()).Default(clBlack))

LUM_REGISTER(TBenchLabel,
    Prop("Left", &Self::Left, &Self::SetLeft).Default(0),
    Prop("Top", &Self::Top, &Self::SetTop).Default(0),
    Prop("Width", &Self::Width, &Self::SetWidth).Type(FloatTypeInfo(TFloatType::Extended)),
    Prop("Caption", &Self::Caption, &Self::SetCaption),
    Prop("AutoSize", &Self::AutoSize, &Self::SetAutoSize).Default(true),
    Prop("Font", &Self::Font, &Self::SetFont),
    Prop("Lines", &Self::Lines, &Self::SetLines),
    Prop("Link", &Self::Link, &Self::SetLink))

LUM_REGISTER(TBenchForm)

constexpr int kComponents = 1000;

// A form of 1,000 labels: positions, a float, a caption, a changed font on
// every third, two lines of text on every fifth and a reference to the previous label.
TOwned<TBenchForm> MakeForm()
{
    // Both classes are registered here before any stream is made. Every load and decode benchmark
    // builds its data through MakeForm, so those benchmarks depend on this call having run first.
    RegisterClasses({TBenchForm::StaticClass(), TBenchLabel::StaticClass()});
    TOwned<TBenchForm> form(new TBenchForm(nullptr));
    form->SetName(QStringLiteral("Form1"));
    TBenchLabel* previous = nullptr;
    for (int i = 0; i < kComponents; ++i) {
        auto* label = new TBenchLabel(form.Get());
        label->SetName(QStringLiteral("Label%1").arg(i + 1));
        // For example, i = 701 (Label702) gets Left 1 (701 % 700), Top 11917 (701 × 17) and Width
        // 821.5.
        label->SetLeft(i % 700);
        label->SetTop(i * 17);
        label->SetWidth(120.5 + i);
        label->SetCaption(QStringLiteral("Caption of label %1").arg(i));
        // On i = 0, 3, 6 … the font's Name and Color move off their registered defaults while Size
        // stays at 10.
        if (i % 3 == 0) {
            label->Font()->SetName(QStringLiteral("Courier New"));
            label->Font()->SetColor(clNavy);
        }
        // Every fifth label (i = 0, 5, 10 …), 200 in all, gets two lines; the other 800 keep an
        // empty list.
        if (i % 5 == 0) {
            label->Lines()->Add(QStringLiteral("first line"));
            label->Lines()->Add(QStringLiteral("second line"));
        }
        // Because previous starts as nullptr, the first label has no link and each of the other
        // 999 refers to a label created before it.
        label->SetLink(previous);
        previous = label;
    }
    return form;
}

void BM_SaveBinary(benchmark::State& state)
{
    TOwned<TBenchForm> form = MakeForm();
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray out = ComponentToBinary(form.Get());
        // The output size adds up over all iterations, so SetBytesProcessed reports output bytes
        // per second.
        bytes += out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(bytes);
    // kIsIterationInvariantRate multiplies 1,000 by the iteration count and divides by elapsed
    // time, which gives components per second.
    state.counters["components/s"] = benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_SaveText(benchmark::State& state)
{
    TOwned<TBenchForm> form = MakeForm();
    int64_t bytes = 0;
    for (auto _ : state) {
        const QByteArray out = ComponentToText(form.Get());
        bytes += out.size();
        benchmark::DoNotOptimize(out.constData());
    }
    state.SetBytesProcessed(bytes);
    state.counters["components/s"] = benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate);
}

// Loading includes creating the 1,000 components and freeing them again.
void BM_LoadBinary(benchmark::State& state)
{
    // The data is made once from a temporary form that is freed when this statement ends. Only
    // creating a fresh form and filling it from the bytes is timed.
    const QByteArray data = ComponentToBinary(MakeForm().Get());
    for (auto _ : state) {
        TOwned<TBenchForm> form(new TBenchForm(nullptr));
        ComponentFromBinary(data, form.Get());
        // The count check runs inside the timed region. A wrong count marks the run as failed, but
        // the loop keeps going.
        if (form->ComponentCount() != kComponents)
            state.SkipWithError("components lost");
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["components/s"] = benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_LoadText(benchmark::State& state)
{
    const QByteArray data = ComponentToText(MakeForm().Get());
    for (auto _ : state) {
        TOwned<TBenchForm> form(new TBenchForm(nullptr));
        ComponentFromText(data, form.Get());
        if (form->ComponentCount() != kComponents)
            state.SkipWithError("components lost");
    }
    state.SetBytesProcessed(state.iterations() * data.size());
    state.counters["components/s"] = benchmark::Counter(kComponents, benchmark::Counter::kIsIterationInvariantRate);
}

// The codec alone: bytes to the object tree, without live components.
void BM_DecodeBinary(benchmark::State& state)
{
    const QByteArray data = ComponentToBinary(MakeForm().Get());
    for (auto _ : state) {
        // The bytes get a new TMemoryStream on each pass. Passing children.size() to DoNotOptimize
        // keeps the decoded tree from counting as unused.
        TMemoryStream stream(data);
        benchmark::DoNotOptimize(ReadBinaryForm(stream).children.size());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}

void BM_DecodeText(benchmark::State& state)
{
    const QByteArray data = ComponentToText(MakeForm().Get());
    // ReadTextForm takes the bytes directly, with no stream object.
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadTextForm(data).children.size());
    state.SetBytesProcessed(state.iterations() * data.size());
}

// The order of registration fixes the order of the runs: the decoders first, then the saves, then
// the loads.
BENCHMARK(BM_DecodeBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadText)->Unit(benchmark::kMillisecond);

}  // namespace lum::bench
