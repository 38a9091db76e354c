// Preview: showing a stored page at the zoom a window opens with (the page
// fetched from the store and played onto the screen picture), and paging
// through a long report.
#include "engine/pages/printer.h"
#include "engine/ui/qr_preview.h"
#include "framework/graphics/canvas.h"
#include "bench/bench_support.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdlib>

namespace {

using namespace lum;

// A page of a typical list report: a title, a rule and 50 lines of text.
void DrawListPage(TQRPrinter& printer, int page)
{
    TCanvas* c = printer.Canvas();
    c->Font()->SetName(QStringLiteral("Arial"));
    c->Font()->SetSize(16);
    c->TextOut(printer.XPos(200), printer.YPos(200), QStringLiteral("Customer list - page %1").arg(page));
    c->Brush()->SetColor(clSilver);
    c->FillRect(Rect(printer.XPos(180), printer.YPos(360), printer.XPos(1900), printer.YPos(380)));
    c->Brush()->SetStyle(bsClear);
    c->Font()->SetSize(10);
    for (int i = 0; i < 50; ++i)
        c->TextOut(printer.XPos(200), printer.YPos(400 + i * 50),
                   QStringLiteral("Customer %1   Street %2   City %3").arg(page * 50 + i).arg(i * 7).arg(i % 5));
}

std::unique_ptr<TQRPrinter> ListReport(int pages)
{
    auto printer = std::make_unique<TQRPrinter>();
    printer->BeginDoc();
    for (int n = 1; n <= pages; ++n) {
        printer->NewPage();
        DrawListPage(*printer, n);
    }
    printer->EndDoc();
    return printer;
}

// One page turn: the page read from the store and painted at width zoom.
void BM_PreviewShowPage(benchmark::State& state)
{
    auto printer = ListReport(20);
    TQRPreview preview;
    preview.setFrameShape(QFrame::NoFrame);
    preview.resize(1200, 900);
    preview.SetQRPrinter(printer.get());
    preview.ZoomToWidth();
    TQRPreviewImage* image = preview.PreviewImage();
    QImage screen(image->size(), QImage::Format_RGB32);
    int n = 0;
    for (auto _ : state) {
        image->SetPageNumber(1 + n++ % 20);
        image->render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PreviewShowPage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QApplication app(argc, argv);
    if (!lum::bench::RunBenchmarks(argc, argv))
        return 1;
    return 0;
}
