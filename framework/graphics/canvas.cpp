/*
 * Holds the device-independent half of TCanvas: public calls normalize rectangles, skip calls that
 * would draw nothing, update the state the base owns (pen position, background, clip, saved-state
 * stack, path state), then pass the work to the matching virtual Do* hook of the device subclass.
 * Text placement and measurement use a TTextMeasure cached per font name, height, style and pitch.
 * The path calls expect BeginPath, then EndPath, then one stroke or fill output; output calls out
 * of that order are ignored. A process-wide screen resolution is kept here in an atomic.
 */
#include "framework/graphics/canvas.h"

#include "framework/graphics/graphic.h"

#include <atomic>

namespace lum {

LUM_REGISTER(TCanvas)
LUM_REGISTER(TMeasureCanvas)

namespace {
// An atomic lets the value be read and set from different threads without a lock.
std::atomic<int> screenPpi{96};
}

int ScreenPixelsPerInch() { return screenPpi.load(); }

void SetScreenPixelsPerInch(int ppi)
{
    // Zero or a negative value throws and leaves the stored resolution unchanged.
    if (ppi <= 0)
        throw EInvalidOperation(QStringLiteral("Invalid screen resolution %1").arg(ppi));
    screenPpi.store(ppi);
}

// A resolution of zero or below falls back to 96 dots per inch.
TCanvas::TCanvas(int pixelsPerInchX, int pixelsPerInchY)
    : font_(std::make_unique<TFont>()), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()),
      ppiX_(pixelsPerInchX > 0 ? pixelsPerInchX : 96), ppiY_(pixelsPerInchY > 0 ? pixelsPerInchY : 96)
{
    // The font keeps its point size at the device's resolution.
    const int size = font_->Size();
    font_->SetPixelsPerInch(ppiY_);
    font_->SetSize(size);
    font_->SetColor(clBlack);
}

TCanvas::~TCanvas() = default;

void TCanvas::MoveTo(int x, int y)
{
    // The canvas tracks the pen position itself; DoMoveTo only informs the device and does nothing
    // by default.
    penPos_ = {x, y};
    DoMoveTo(penPos_);
}

void TCanvas::LineTo(int x, int y)
{
    // The old position is captured first so DoLineTo gets both ends; by default that becomes a
    // two-point DoPolyline.
    const TPoint from = penPos_;
    penPos_ = {x, y};
    DoLineTo(from, penPos_);
}

void TCanvas::Polyline(const std::vector<TPoint>& points)
{
    // With fewer than two points nothing reaches the device.
    if (points.size() >= 2)
        DoPolyline(points);
}

void TCanvas::Polygon(const std::vector<TPoint>& points)
{
    if (points.size() >= 2)
        DoPolygon(points);
}

// Normalizing means devices get Left <= Right and Top <= Bottom: Rect(10, 10, 0, 0) becomes (0, 0,
// 10, 10).
void TCanvas::Rectangle(const TRect& r) { DoRectangle(r.Normalized()); }

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int cornerWidth, int cornerHeight)
{
    // Negative corner sizes are passed on as their absolute values.
    DoRoundRect(Rect(x1, y1, x2, y2).Normalized(), std::abs(cornerWidth), std::abs(cornerHeight));
}

void TCanvas::Ellipse(const TRect& r) { DoEllipse(r.Normalized()); }

void TCanvas::FillRect(const TRect& r)
{
    const TRect n = r.Normalized();
    // An empty rectangle or a clear brush makes no device call.
    if (!n.IsEmpty() && brush_->Style() != bsClear)
        DoFillRect(n);
}

void TCanvas::FrameRect(const TRect& r)
{
    const TRect n = r.Normalized();
    if (n.IsEmpty() || brush_->Style() == bsClear)
        return;
    // Four one-pixel strips, top, bottom, left, right, with the corners covered twice: for (0, 0,
    // 10, 5) they are (0,0,10,1), (0,4,10,5), (0,0,1,5) and (9,0,10,5).
    DoFillRect(Rect(n.Left, n.Top, n.Right, n.Top + 1));
    DoFillRect(Rect(n.Left, n.Bottom - 1, n.Right, n.Bottom));
    DoFillRect(Rect(n.Left, n.Top, n.Left + 1, n.Bottom));
    DoFillRect(Rect(n.Right - 1, n.Top, n.Right, n.Bottom));
}

void TCanvas::DrawFocusRect(const TRect& r) { DoDrawFocusRect(r.Normalized()); }

void TCanvas::SetBackgroundFromBrush()
{
    // The change to bkMode_ and bkColor_ stays after the text is drawn; nothing restores the
    // earlier values.
    if (brush_->Style() == bsClear) {
        bkMode_ = bkTransparent;
    } else {
        bkMode_ = bkOpaque;
        bkColor_ = brush_->Color();
    }
}

void TCanvas::TextOut(int x, int y, const QString& text)
{
    SetBackgroundFromBrush();
    ExtTextOut(x, y, 0, nullptr, text);
    // The new pen position is x plus the measured width on the same y, whatever the alignment or
    // escapement.
    penPos_ = {x + TextWidth(text), y};
}

void TCanvas::TextRect(const TRect& r, int x, int y, const QString& text)
{
    SetBackgroundFromBrush();
    // Clipping always applies here; the opaque fill only when the brush is not clear.
    uint32_t options = textout::kClipped;
    if (brush_->Style() != bsClear)
        options |= textout::kOpaque;
    ExtTextOut(x, y, options, &r, text);
}

void TCanvas::ExtTextOut(int x, int y, uint32_t options, const TRect* rect, const QString& text)
{
    // Without a rectangle both options are cleared, so a device never sees opaque or clipped with
    // a null rect.
    if (!rect)
        options &= ~(textout::kOpaque | textout::kClipped);
    // Empty text still reaches the device when kOpaque is set, so the rectangle is still filled.
    if (text.isEmpty() && !(options & textout::kOpaque))
        return;
    DoExtTextOut(x, y, options, rect, text);
}

const TTextMeasure& TCanvas::Measure() const
{
    const TFont& f = *font_;
    // Only name, height, style and pitch form the key; a change of colour or escapement reuses the
    // same measure. The mutable members let const methods refresh it.
    if (!measure_ || measureKey_.height != f.Height() || measureKey_.style != f.Style() ||
        measureKey_.pitch != f.Pitch() || measureKey_.name != f.Name()) {
        // If For throws, neither measure_ nor measureKey_ changes, so the pair stays consistent.
        measure_ = TTextMeasure::For(f.Name(), f.Height(), f.Style(), f.Pitch());
        measureKey_ = TMeasureKey{f.Name(), f.Height(), f.Style(), f.Pitch()};
    }
    return *measure_;
}

TCanvas::TTextPlacement TCanvas::PlaceText(int x, int y, const QString& text) const
{
    TTextPlacement p;
    p.metric = Measure().Metric();
    p.width = Measure().Width(text);
    // kCenter contains the kRight bit, so the masked value is matched exactly: width 75 centred
    // gives left -37, right-aligned gives -75.
    switch (textAlign_ & textalign::kHorzMask) {
    case textalign::kRight: p.left = -p.width; break;
    case textalign::kCenter: p.left = -(p.width / 2); break;
    default: break;
    }
    switch (textAlign_ & textalign::kVertMask) {
    // The baseline offset below the reference point: 0 on the baseline, -Descent for bottom
    // alignment, and Ascent for top, so Ascent 12 puts the baseline 12 pixels below y.
    case textalign::kBaseline: p.baseline = 0; break;
    case textalign::kBottom: p.baseline = -p.metric.Descent; break;
    default: p.baseline = p.metric.Ascent; break;
    }
    p.place.translate(x, y);
    // Escapement counts tenths of a degree: 900 turns the text frame by -90 degrees of QTransform
    // rotation.
    if (font_->Escapement() != 0)
        p.place.rotate(-(font_->Escapement() / 10.0));
    return p;
}

int TCanvas::TextWidth(const QString& text) const { return Measure().Width(text); }

// The text is not used: every string gives the font's line height.
int TCanvas::TextHeight(const QString& text) const { return Measure().Metric().Height; }

TPoint TCanvas::TextExtent(const QString& text) const { return {Measure().Width(text), Measure().Metric().Height}; }

TTextMetric TCanvas::TextMetric() const { return Measure().Metric(); }

void TCanvas::Draw(int x, int y, const TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    // Draws at the graphic's own size, the rectangle starting at (x, y).
    graphic->Draw(*this, Bounds(x, y, graphic->Width(), graphic->Height()));
}

void TCanvas::StretchDraw(const TRect& r, const TGraphic* graphic)
{
    if (!graphic || graphic->Empty())
        return;
    graphic->Draw(*this, r);
}

void TCanvas::StretchDIBits(const TRect& dest, const QImage& image, const TRect& src, TStretchMode mode)
{
    // Only zero extents are skipped; a dest with a negative width or height still reaches the
    // device.
    if (image.isNull() || dest.Width() == 0 || dest.Height() == 0)
        return;
    const TRect imageRect = Rect(0, 0, image.width(), image.height());
    // The source is cut to the image: for a 100 by 50 image, src (-10, 0, 40, 80) becomes (0, 0,
    // 40, 50).
    const TRect s = src.Normalized().Intersected(imageRect);
    if (s.IsEmpty())
        return;
    DoStretchDIBits(dest, image, s, mode);
}

TRect TCanvas::ClipRect() const
{
    // Without a clip this is DeviceRect(), which is empty for a device that has no size.
    if (clip_)
        return *clip_;
    return DeviceRect();
}

void TCanvas::SetClipRect(const std::optional<TRect>& r)
{
    // Clearing the clip sends DoSetClip an empty rectangle with intersected false.
    clip_ = r ? std::optional<TRect>(r->Normalized()) : std::nullopt;
    DoSetClip(false, clip_ ? *clip_ : TRect{});
}

void TCanvas::IntersectClipRect(const TRect& r)
{
    const TRect n = r.Normalized();
    // The first intersection takes n itself; the device is sent n, not the combined rectangle, and
    // reads ClipRegion() for the result.
    clip_ = clip_ ? clip_->Intersected(n) : n;
    DoSetClip(true, n);
}

int TCanvas::SaveDC()
{
    // Font, pen, brush and pen position are not part of the saved state; the return value is the
    // new 1-based depth.
    saved_.push_back({clip_, bkMode_, bkColor_, textAlign_, fillMode_});
    DoSaveDC();
    return static_cast<int>(saved_.size());
}

void TCanvas::RestoreDC(int level)
{
    // A level that was never saved is ignored, as the device would.
    const int count = static_cast<int>(saved_.size());
    // A negative level counts from the top: with 3 saved, -1 gives 3 and -2 gives 2.
    const int target = level < 0 ? count + level + 1 : level;
    if (target < 1 || target > count)
        return;
    const TSaved s = saved_[target - 1];
    // The restored entry and every one above it are dropped: restoring level 2 of 3 leaves one
    // saved.
    saved_.resize(target - 1);
    clip_ = s.clip;
    bkMode_ = s.bkMode;
    bkColor_ = s.bkColor;
    textAlign_ = s.textAlign;
    fillMode_ = s.fillMode;
    // The device receives the level as the caller gave it, not the resolved target.
    DoRestoreDC(level);
}

void TCanvas::BeginPath()
{
    // Whatever state came before is overwritten, so a closed path not yet output can no longer be
    // stroked or filled through the base.
    pathState_ = TPathState::Building;
    DoBeginPath();
}

void TCanvas::EndPath()
{
    // EndPath without a path being built makes no device call.
    if (pathState_ != TPathState::Building)
        return;
    pathState_ = TPathState::Closed;
    DoEndPath();
}

void TCanvas::CloseFigure()
{
    if (pathState_ == TPathState::Building)
        DoCloseFigure();
}

void TCanvas::AbortPath()
{
    // The device is told to abort even when no path exists.
    pathState_ = TPathState::None;
    DoAbortPath();
}

void TCanvas::StrokePath()
{
    // The state goes back to None before the device call, so a second output call on the same path
    // is ignored.
    if (pathState_ != TPathState::Closed)
        return;
    pathState_ = TPathState::None;
    DoPathOutput(true, false);
}

void TCanvas::FillPath()
{
    if (pathState_ != TPathState::Closed)
        return;
    pathState_ = TPathState::None;
    DoPathOutput(false, true);
}

void TCanvas::StrokeAndFillPath()
{
    if (pathState_ != TPathState::Closed)
        return;
    pathState_ = TPathState::None;
    DoPathOutput(true, true);
}

}  // namespace lum
