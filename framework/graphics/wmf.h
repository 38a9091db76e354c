// Windows metafiles: written for the WMF export by playing an enhanced
// metafile onto TWmfCanvas, and read by converting their records into an
// enhanced metafile.
#pragma once

#include "framework/graphics/canvas.h"

#include <QByteArray>

#include <map>

namespace lum {

class TMetafile;

// True for a placeable WMF or a plain WMF header.
bool IsWmf(const QByteArray& bytes);
// EInvalidGraphic for bytes that are not a WMF or whose records do not fit.
QByteArray WmfToEmf(const QByteArray& wmf);
// A placeable WMF of the metafile at its reference resolution.
QByteArray EmfToWmf(const TMetafile& metafile);

// The WMF writer as a canvas: 16-bit coordinates, 8-bit (code page 1252)
// text, no paths (their figures are drawn as they come).
class TWmfCanvas : public TCanvas {
    LUM_OBJECT(TWmfCanvas, TCanvas)
public:
    TWmfCanvas(int width, int height, int pixelsPerInch = ScreenPixelsPerInch());
    // The placeable metafile: header with checksum, records, end record.
    QByteArray Finish();
    TRect DeviceRect() const override { return Rect(0, 0, width_, height_); }

protected:
    void DoPolyline(const std::vector<TPoint>& points) override;
    void DoLineTo(TPoint from, TPoint to) override;
    void DoMoveTo(TPoint p) override;
    void DoPolygon(const std::vector<TPoint>& points) override;
    void DoRectangle(const TRect& r) override;
    void DoRoundRect(const TRect& r, int cornerWidth, int cornerHeight) override;
    void DoEllipse(const TRect& r) override;
    void DoFillRect(const TRect& r) override;
    void DoExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text) override;
    void DoStretchDIBits(const TRect& dest, const QImage& image, const TRect& src, TStretchMode mode) override;
    void DoRestoreDC(int level) override { ApplyClip(); }
    void DoSetClip(bool intersected, const TRect& r) override { ApplyClip(); }
    void DoBeginPath() override {}
    void DoEndPath() override {}
    void DoCloseFigure() override {}
    void DoAbortPath() override {}
    void DoPathOutput(bool, bool) override {}

private:
    struct TState {
        int pen = -1;
        int brush = -1;
        int font = -1;
        int64_t textColor = -1;
        int64_t bkColor = -1;
        int bkMode = -1;
        int textAlign = -1;
        int fillMode = -1;
        int rop2 = -1;
        int stretchMode = -1;
        TPoint pos{INT32_MIN, INT32_MIN};
    };
    void Record(uint16_t function, const QByteArray& params);
    void Word(uint16_t function, uint16_t value);
    int Object(const QByteArray& key, uint16_t function, const QByteArray& params);
    void Select(int handle, int TState::*slot);
    void SetWord(int TState::*slot, uint16_t function, int value);
    void SetColor(int64_t TState::*slot, uint16_t function, uint32_t value);
    void PrepareShape(bool pen, bool brush);
    void PrepareBackground();
    int PenHandle();
    int BrushHandle();
    int FontHandle();
    void ApplyClip();
    void PointsRecord(uint16_t function, const std::vector<TPoint>& points);
    void RectRecord(uint16_t function, const TRect& r);

    int width_;
    int height_;
    QByteArray records_;
    uint32_t maxRecord_ = 3;
    std::map<QByteArray, int> objects_;
    int objectCount_ = 0;
    TState dc_;
    bool clipSaved_ = false;
    bool finished_ = false;
};

}  // namespace lum
