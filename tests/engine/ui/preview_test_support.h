// Printers with stored pages for the preview tests: each page is painted a
// colour of its own, so a test can tell which page a picture shows.
#pragma once

#include "engine/pages/printer.h"
#include "framework/graphics/canvas.h"
#include "framework/system/pdf_printer.h"
#include "framework/system/printers.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace lum::test {

// The colour page n is filled with.
inline TColor PageColor(int n)
{
    static const TColor colors[] = {clRed, clLime, clBlue, clYellow, clFuchsia, clAqua};
    return colors[(n - 1) % 6];
}

// Draws page n's picture on the printer's open page: a filled block over
// the middle of the page.
inline void DrawPage(TQRPrinter& printer, int n)
{
    TCanvas* canvas = printer.Canvas();
    canvas->Brush()->SetColor(PageColor(n));
    canvas->Brush()->SetStyle(bsSolid);
    const int w = printer.XSize(printer.VisibleWidth());
    const int h = printer.YSize(printer.VisibleLength());
    canvas->FillRect(Rect(w / 4, h / 4, w * 3 / 4, h * 3 / 4));
}

// Begins a job and draws pages 1..count; the last one stays open unless finish.
inline void GeneratePages(TQRPrinter& printer, int count, bool finish = true)
{
    printer.BeginDoc();
    for (int n = 1; n <= count; ++n) {
        printer.NewPage();
        DrawPage(printer, n);
    }
    if (finish)
        printer.EndDoc();
}

// Delivers the notices the printer posted.
inline void Pump()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
}

// A program-wide-free set of printers that print PDF files into a folder.
struct TPdfPrinters {
    QTemporaryDir folder;
    TPrinters printers;
    TPdfPrinters() { printers.SetBackend(std::make_unique<TPdfPrinterBackend>(folder.path() + "/printed")); }
};

}  // namespace lum::test
