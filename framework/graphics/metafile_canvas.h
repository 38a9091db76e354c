// TMetafileCanvas: the recorder. Every canvas operation becomes enhanced
// metafile records, measured on the reference device (the screen resolution
// unless another is given); Finish writes header and end record into the
// metafile.
#pragma once

#include "framework/graphics/byte_io.h"
#include "framework/graphics/canvas.h"

#include <map>

namespace lum {

class TMetafile;

class TMetafileCanvas : public TCanvas {
    LUM_OBJECT(TMetafileCanvas, TCanvas)
public:
    // Records into metafile (which must outlive the canvas); the picture's
    // size is the metafile's Width and Height when set, else what was drawn.
    explicit TMetafileCanvas(TMetafile* metafile, int referencePixelsPerInch = ScreenPixelsPerInch());
    // The same, with room for about expectedBytes of records (a page like
    // the last one), so the page grows without copying itself.
    TMetafileCanvas(TMetafile* metafile, int referencePixelsPerInch, qsizetype expectedBytes);
    // Records a picture of the given size in pixels, read back with Finish.
    TMetafileCanvas(int width, int height, int referencePixelsPerInch = ScreenPixelsPerInch());
    ~TMetafileCanvas() override;

    // Ends the recording: the bytes of the metafile (also put into the
    // metafile given at construction). Drawing afterwards does nothing.
    QByteArray Finish();
    bool Finished() const { return finished_; }
    int RecordCount() const { return records_; }
    TRect DeviceRect() const override;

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
    void DoSaveDC() override;
    void DoRestoreDC(int level) override;
    void DoSetClip(bool intersected, const TRect& r) override;
    void DoBeginPath() override;
    void DoEndPath() override;
    void DoCloseFigure() override;
    void DoAbortPath() override;
    void DoPathOutput(bool stroke, bool fill) override;

private:
    // What the metafile's device context holds at this point of the records.
    struct TDcState {
        uint32_t pen = 0;
        uint32_t brush = 0;
        uint32_t font = 0;
        uint32_t textColor = 0;
        uint32_t bkColor = 0xFFFFFF;
        uint32_t bkMode = 2;
        uint32_t textAlign = 0;
        uint32_t fillMode = 1;
        uint32_t rop2 = 13;
        uint32_t stretchMode = 1;
        TPoint pos;
    };

    qsizetype BeginRecord(uint32_t type);
    void EndRecord(qsizetype start);
    void Simple(uint32_t type, uint32_t value);
    void Select(uint32_t handle, uint32_t TDcState::*slot);
    uint32_t PenHandle();
    uint32_t BrushHandle();
    uint32_t FontHandle();
    uint32_t Cached(const QByteArray& key, uint32_t type, const QByteArray& body);
    void ForgetObjects();
    void PrepareShape(bool pen, bool brush);
    void PrepareBackground();
    void SetState(uint32_t TDcState::*slot, uint32_t type, uint32_t value);
    void Points(uint32_t type32, uint32_t type16, const std::vector<TPoint>& points);
    void RectRecord(uint32_t type, const TRect& r);
    void AddBounds(const TRect& r);
    bool Recording() const { return !finished_; }

    TMetafile* metafile_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    TByteWriter body_;
    int records_ = 0;
    TDcState dc_;
    std::vector<TDcState> dcStack_;
    std::map<QByteArray, uint32_t> objects_;
    uint32_t nextHandle_ = 1;
    // The last font, brush and pen asked for and their handles: a page sets
    // the same ones over and over, and a match needs no lookup key. Cleared
    // when the object table starts over.
    struct TFontMemo {
        QString name;
        int height = 0;
        int escapement = 0;
        TFontStyles style;
        TFontCharset charset = 0;
        TFontPitch pitch = fpDefault;
        uint32_t handle = 0;
    } fontMemo_;
    struct TFillMemo {
        int style = -1;
        TColor color = 0;
        int width = 0;
        uint32_t handle = 0;
    } brushMemo_, penMemo_;
    bool hasBounds_ = false;
    TRect bounds_;
    bool finished_ = false;
};

}  // namespace lum
