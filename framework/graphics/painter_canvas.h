// Canvases that paint with QPainter: on any paint device at a given
// resolution, on an image of their own, and on the screen.
#pragma once

#include "framework/graphics/canvas.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace lum {

class TPainterCanvas : public TCanvas {
    LUM_OBJECT(TPainterCanvas, TCanvas)
public:
    // Paints on device (not owned), which must outlive the canvas.
    TPainterCanvas(QPaintDevice* device, int pixelsPerInchX, int pixelsPerInchY);
    ~TPainterCanvas() override;

    // Ends painting; the device can then be read. Drawing afterwards does nothing.
    void End();
    TRect DeviceRect() const override { return deviceRect_; }
    QPainter* Painter() { return painter_.isActive() ? &painter_ : nullptr; }

protected:
    // For subclasses that own their device: painting starts here.
    TPainterCanvas(int pixelsPerInchX, int pixelsPerInchY);
    void Begin(QPaintDevice* device);

    void DoPolyline(const std::vector<TPoint>& points) override;
    void DoLineTo(TPoint from, TPoint to) override;
    void DoMoveTo(TPoint p) override;
    void DoPolygon(const std::vector<TPoint>& points) override;
    void DoRectangle(const TRect& r) override;
    void DoRoundRect(const TRect& r, int cornerWidth, int cornerHeight) override;
    void DoEllipse(const TRect& r) override;
    void DoFillRect(const TRect& r) override;
    void DoDrawFocusRect(const TRect& r) override;
    void DoExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text) override;
    void DoExtTextOutDistances(int x, int y, uint32_t options, const TRect* rect, const QString& text,
                               const std::vector<int>& distances) override;
    void DoStretchDIBits(const TRect& dest, const QImage& image, const TRect& src, TStretchMode mode) override;
    void DoRestoreDC(int level) override;
    void DoSetClip(bool intersected, const TRect& r) override;
    void DoBeginPath() override;
    void DoEndPath() override {}
    void DoCloseFigure() override;
    void DoAbortPath() override;
    void DoPathOutput(bool stroke, bool fill) override;

private:
    bool Ready() { return painter_.isActive(); }
    QPen MakePen() const;
    QBrush MakeBrush() const;
    // Applies the pen's raster mode; false when the pen draws nothing (pmNop).
    bool ApplyMode();
    void ApplyClip();
    void Shape(const QPainterPath& shape);
    QRectF OutlineRect(const TRect& r) const;

    QPainter painter_;
    TRect deviceRect_;
    QPainterPath path_;
};

// An image of its own (white at first) to draw on.
class TImageCanvas : public TPainterCanvas {
    LUM_OBJECT(TImageCanvas, TPainterCanvas)
public:
    TImageCanvas(int width, int height, int pixelsPerInch = 96, QImage::Format format = QImage::Format_RGB32);
    ~TImageCanvas() override { End(); }
    // The picture so far (painting continues afterwards).
    QImage Image();

private:
    QImage image_;
};

// The screen: a widget's or window's paint device at the screen resolution.
class TScreenCanvas : public TPainterCanvas {
    LUM_OBJECT(TScreenCanvas, TPainterCanvas)
public:
    explicit TScreenCanvas(QPaintDevice* device)
        : TPainterCanvas(device, ScreenPixelsPerInch(), ScreenPixelsPerInch())
    {
    }
};

}  // namespace lum
