// Fills that change nothing are left out: what the canvas may skip, and
// that whatever was drawn in between is still painted over.
#include "framework/graphics/painter_canvas.h"
#include "framework/graphics/solid_areas.h"

#include <gtest/gtest.h>

namespace lum {
namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;

// A band filled white, a text drawn in it, and a black box filled in it:
// each question a later fill asks, and the answer.
TEST(SolidAreas, KnowsWhereAFillWouldChangeNothing)
{
    TSolidAreas areas;
    areas.Filled(Rect(0, 0, 100, 20), kWhite);
    areas.Drawn(Rect(10, 5, 30, 15));
    areas.Filled(Rect(60, 0, 80, 20), kBlack);
    const struct {
        const char* what;
        TRect r;
        QRgb color;
        bool covered;
    } cases[] = {
        {"a white box away from the text", Rect(40, 2, 55, 18), kWhite, true},
        {"the same box in another colour", Rect(40, 2, 55, 18), kBlack, false},
        {"a box over the text", Rect(25, 2, 40, 18), kWhite, false},
        {"a box reaching out of the band", Rect(40, 2, 55, 25), kWhite, false},
        {"a white box over the black one", Rect(62, 2, 70, 10), kWhite, false},
        {"a black box inside the black one", Rect(62, 2, 70, 10), kBlack, true},
        {"nothing", Rect(40, 2, 40, 18), kWhite, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(areas.Covers(c.r, c.color), c.covered) << c.what;

    // An area with much drawn into it is given up rather than searched.
    for (int i = 0; i < 40; ++i)
        areas.Drawn(Rect(90, 0, 91, 1));
    EXPECT_FALSE(areas.Covers(Rect(40, 2, 55, 18), kWhite));
}

// Pixels that are not the red of the background (black ink, or ink
// smoothed into red).
int NotRed(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFF) != 0xFF0000)
                ++count;
    return count;
}

// What lies between two fills of one colour must still be painted over,
// however it got there: text, a line, a fill of another colour, or the
// painter lent out.
TEST(SolidAreas, WhatWasDrawnBetweenIsStillPaintedOver)
{
    const struct {
        const char* what;
        void (*draw)(TImageCanvas&);
    } cases[] = {
        {"text",
         [](TImageCanvas& c) {
             c.Font()->SetColor(clBlack);
             c.Font()->SetHeight(-20);
             c.Brush()->SetStyle(bsClear);
             c.TextOut(10, 10, QStringLiteral("WWW"));
             c.Brush()->SetStyle(bsSolid);
         }},
        {"a line",
         [](TImageCanvas& c) {
             c.Pen()->SetColor(clBlack);
             c.MoveTo(5, 20);
             c.LineTo(70, 20);
         }},
        {"a black fill",
         [](TImageCanvas& c) {
             c.Brush()->SetColor(clBlack);
             c.FillRect(Rect(10, 10, 60, 30));
         }},
        {"the painter lent out", [](TImageCanvas& c) { c.Painter()->fillRect(QRect(10, 10, 50, 20), Qt::black); }},
    };
    for (const auto& c : cases) {
        TImageCanvas canvas(80, 40);
        canvas.Brush()->SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 80, 40));
        c.draw(canvas);
        ASSERT_GT(NotRed(canvas.Image()), 0) << c.what;
        canvas.Brush()->SetColor(clRed);
        canvas.FillRect(Rect(0, 0, 80, 40));
        EXPECT_EQ(NotRed(canvas.Image()), 0) << c.what;
    }
}

}  // namespace
}  // namespace lum
