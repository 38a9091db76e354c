// The designer's input on a crowded report: a rubber band over 1,000
// printables (press, drag, release selecting them all), dragging 200 selected
// controls (outline frames per second, each painted), moving 2,000 selected
// labels by one step with Ctrl+arrow, and painting the report with 1,000
// printables at zoom 200.
#include "bench/bench_support.h"
#include "designer/designer.h"
#include "designer/lum_form.h"
#include "designer/ui/lum_design.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/scroll_box.h"
#include "framework/controls/ui/form_host.h"
#include "framework/controls/virtual_keys.h"
#include "framework/core/application.h"
#include "startup/start_up.h"

#include <QApplication>
#include <QPixmap>

#include <benchmark/benchmark.h>

namespace {

using namespace lum;

// Measures four designer interactions on a crowded design form: rubber-band selection, dragging a
// selection, moving a selection with Ctrl+arrow keys, and repainting at zoom 200. Each benchmark
// builds its own TCrowdedForm and tears it down when it returns. The constructor starts the core,
// creates a stub main form that carries the designer, fills a TfrmLumDesign with labeled bands,
// shows it and pumps events. Mouse routes a point given in report client coordinates to any
// control through screen coordinates. main selects the offscreen platform by default before
// QApplication exists and returns 1 when RunBenchmarks reports a failure.
class TBenchMain : public TCustomLumForm {
public:
    // The base receives a fresh TLumDesigner; Designer() later reaches it again through
    // Designer2().
    TBenchMain() : TCustomLumForm(nullptr, std::make_unique<TLumDesigner>()) {}
    // The hooks below do nothing: there are no commands to switch, insert mode is always off, and
    // a palette drop creates nothing.
    void DisableFormCommands() override {}
    void DisableCommands() override {}
    void EnableFormCommands() override {}
    void EnableCommands() override {}
    void SetSpeedHints() override {}
    bool IsInsertMode() override { return false; }
    TComponent* DropPaletteComponent(TComponent*, TWinControl*, int, int) override { return nullptr; }
};

// A design form on the screen whose report has bands (five by default) of 200
// labels each (20 columns of 10 rows).
class TCrowdedForm {
public:
    // With the defaults this gives 5 bands of 200 labels, 1,000 in all; BM_KeyMove2000Selected
    // passes 10 bands for 2,000.
    explicit TCrowdedForm(int zoom = 100, int bands = 5)
    {
        StartUpCore();
        main_ = std::make_unique<TBenchMain>();
        // The form is owned by Application() but is freed explicitly in the destructor, before the
        // main form shuts down.
        form_ = new TfrmLumDesign(Application());
        form_->SetBounds(0, 0, 1200, 1000);
        TQReport* report = form_->Report();
        report->SetZoom(zoom);
        for (int b = 0; b < bands; ++b) {
            auto* band = new TQRBand(form_);
            band->SetName(QStringLiteral("Band%1").arg(b));
            band->SetParent(report);
            band->SetBandType(rbDetail);
            // Height 130 holds the ten label rows: the last row starts at 2 + 9 * 12 = 110 and
            // ends at 120.
            band->SetHeight(130);
            for (int i = 0; i < 200; ++i) {
                auto* label = new TQRLabel(form_);
                label->SetName(QStringLiteral("L%1_%2").arg(b).arg(i));
                label->SetParent(band);
                label->SetAutoSize(false);
                // Twenty columns at a 34-pixel pitch and ten rows at a 12-pixel pitch; label i =
                // 47 goes to column 7, row 2, so its bounds are (242, 26, 30, 10).
                label->SetBounds(4 + (i % 20) * 34, 2 + (i / 20) * 12, 30, 10);
                label->SetCaption(QStringLiteral("Text %1").arg(i));
            }
        }
        // The host is looked up only after the form and its labels exist; Surface() depends on it.
        host_ = TFormHost::For(form_);
        form_->Show();
        form_->SetActive(true);
        // Pending show and activation events are handled here, before any timing begins.
        QApplication::processEvents();
    }
    ~TCrowdedForm()
    {
        // Teardown order: the design form first, then the main form with its designer, then queued
        // events, and finally the application.
        form_->Free();
        main_->Shutdown();
        main_.reset();
        QApplication::processEvents();
        FreeApplication();
    }
    TfrmLumDesign* Form() const { return form_; }
    // The static_cast relies on Designer2() returning the TLumDesigner handed over in the
    // constructor.
    TLumDesigner& Designer() const { return *static_cast<TLumDesigner*>(main_->Designer2()); }
    QWidget* Surface() const { return host_->ViewOf(form_->ReportOwner())->Surface(); }

    // A mouse message to control at a point of the report's client area.
    void Mouse(TControl* control, uint32_t msg, TPoint reportPoint, TShiftState shift)
    {
        // Pos is derived from ScreenPos, so one report point lands correctly whether the target is
        // the report itself or one of its bands.
        TMessage m;
        m.Msg = msg;
        m.ScreenPos = form_->Report()->ClientToScreen(reportPoint);
        m.Pos = control->ScreenToClient(m.ScreenPos);
        m.Shift = shift;
        control->Dispatch(m);
    }

private:
    std::unique_ptr<TBenchMain> main_;
    TfrmLumDesign* form_ = nullptr;
    TFormHost* host_ = nullptr;
};

// Ctrl is held for the whole gesture: press, eleven moves, release.
void BM_RubberBandOver1000Printables(benchmark::State& state)
{
    TCrowdedForm crowd;
    TQReport* report = crowd.Form()->Report();
    const TShiftState ctrl{ssCtrl};
    for (auto _ : state) {
        crowd.Mouse(report, WM_LBUTTONDOWN, {1, 1}, ctrl);
        // The band starts at the first move and ends where the last one was.
        for (int step = 0; step <= 10; ++step)
            crowd.Mouse(report, WM_MOUSEMOVE,
                        {2 + step * (report->Width() - 3) / 10, 2 + step * (report->Height() - 3) / 10}, ctrl);
        crowd.Mouse(report, WM_LBUTTONUP, {report->Width() - 1, report->Height() - 1}, ctrl);
        // Every iteration selects again from scratch, and the count is read so the work is not
        // optimized away.
        benchmark::DoNotOptimize(crowd.Form()->SelList().Count());
    }
    // The check runs once, after the loop. It expects the 5 * 200 labels, so a band that misses a
    // single label fails the run.
    if (crowd.Form()->SelList().Count() != 1000)
        state.SkipWithError(QStringLiteral("the band selected %1 labels, not 1,000")
                                .arg(crowd.Form()->SelList().Count())
                                .toUtf8()
                                .constData());
}
BENCHMARK(BM_RubberBandOver1000Printables)->Unit(benchmark::kMillisecond);

// One frame: the outlines move by a pixel and the surface paints them.
void BM_Drag200Selected(benchmark::State& state)
{
    // Selection order follows the component list, and bands are skipped by the cast, so the first
    // 200 labels are taken.
    TCrowdedForm crowd;
    TCustomLumDesignForm* form = crowd.Form();
    for (int i = 0; i < form->ComponentCount() && form->SelList().Count() < 200; ++i)
        if (auto* label = dynamic_cast<TQRLabel*>(form->Components(i)))
            form->SelList().Add(label);
    // DragMove and Drop are valid only after StartMove succeeds, which is why a failed start ends
    // the benchmark.
    if (!form->StartMove(3, 3)) {
        state.SkipWithError("the move did not start");
        return;
    }
    int offset = 3;
    for (auto _ : state) {
        // The offset alternates 4, 3, 4, and so on. Each frame therefore moves the outlines one
        // pixel and keeps them next to the start point.
        offset = offset == 3 ? 4 : 3;
        form->DragMove(offset, offset);
        // repaint() paints synchronously, so the cost of painting falls inside the timed frame.
        crowd.Surface()->repaint();
    }
    // The drop uses the offset of the last frame.
    form->Drop(offset, offset);
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Drag200Selected)->Unit(benchmark::kMillisecond);

// One Ctrl+Right or Ctrl+Left: every selected label moves by a pixel.
void BM_KeyMove2000Selected(benchmark::State& state)
{
    TCrowdedForm crowd(100, 10);
    TfrmLumDesign* form = crowd.Form();
    for (int i = 0; i < form->ComponentCount(); ++i)
        if (auto* label = dynamic_cast<TQRLabel*>(form->Components(i)))
            form->SelList().Add(label);
    if (form->SelList().Count() != 2000) {
        state.SkipWithError("2,000 labels were not selected");
        return;
    }
    // L0_0 is the label whose position is checked after the loop.
    auto* first = dynamic_cast<TQRLabel*>(form->FindComponent(QStringLiteral("L0_0")));
    const int left = first->Left();
    bool right = true;
    for (auto _ : state) {
        uint16_t key = right ? VK_RIGHT : VK_LEFT;
        form->FormKeyDown(form, key, TShiftState{ssCtrl});
        right = !right;
    }
    // Pairs of presses cancel out. After an even number of iterations right is true again and the
    // label is back at left. After three (Right, Left, Right) right is false and the label sits at
    // left + 1.
    if (first->Left() != left + (right ? 0 : 1))
        state.SkipWithError("the labels did not move");
}
BENCHMARK(BM_KeyMove2000Selected)->Unit(benchmark::kMillisecond);

void BM_Paint1000PrintablesAtZoom200(benchmark::State& state)
{
    // Zoom 200 with the default 5 bands, so 1,000 labels are painted.
    TCrowdedForm crowd(200);
    for (auto _ : state) {
        crowd.Surface()->repaint();
    }
    // A single grab after the loop; its cache key is kept only so the grab is not dropped.
    const QPixmap shot = crowd.Surface()->grab();
    benchmark::DoNotOptimize(shot.cacheKey());
}
BENCHMARK(BM_Paint1000PrintablesAtZoom200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    return lum::bench::RunBenchmarks(argc, argv) ? 0 : 1;
}
