/*
 * Holds a picture as enhanced-metafile bytes, plus a frame in hundredths of a millimetre and the
 * reference resolution, and derives pixel and millimetre sizes from them. SetData reads the header
 * to fix the resolution and frame, and falls back to the drawn bounds when the frame is empty.
 * LoadFromBytes passes enhanced bytes straight to SetData, or WMF bytes after conversion, and
 * remembers which form SaveToBytes should write back. While no bytes are held, width_ and height_
 * alone carry the size, and the setters keep them and the frame in step.
 */
#include "framework/graphics/metafile.h"

#include "framework/graphics/emf_format.h"
#include "framework/graphics/wmf.h"

#include <cmath>

namespace lum {

LUM_REGISTER(TMetafile)

namespace {

// The frame's extent in pixels, kept in range for frames read from files.
int FrameToPixels(int from, int to, int ppi)
{
    // 2540 is hundredths of a millimetre per inch, so a frame from 0 to 2540 at 96 ppi gives
    // nearbyint(2540 * 96 / 2540) = 96 pixels. Subtracting in double keeps to - from from
    // overflowing int, and an inverted frame clamps to 0.
    const double px = std::nearbyint((double(to) - from) * ppi / 2540.0);
    return static_cast<int>(std::clamp(px, 0.0, 1e9));
}

int Span(int from, int to)
{
    // The difference is taken in double and clamped to ±2e9, so a frame from -2e9 to 2e9 still
    // fits an int.
    return static_cast<int>(std::clamp(double(to) - from, -2e9, 2e9));
}

}  // namespace

int TMetafile::Width() const
{
    // With no records, the size given through SetWidth and SetHeight stands; otherwise the frame
    // decides.
    if (data_.isEmpty())
        return width_;
    return FrameToPixels(frame_[0], frame_[2], refPpi_);
}

int TMetafile::Height() const
{
    if (data_.isEmpty())
        return height_;
    return FrameToPixels(frame_[1], frame_[3], refPpi_);
}

void TMetafile::SetWidth(int width)
{
    width_ = std::max(0, width);
    if (!data_.isEmpty())
        frame_[2] = static_cast<int>(std::clamp(double(frame_[0]) + MulDiv(width_, 2540, refPpi_), -2e9, 2e9));
    Changed();
}

void TMetafile::SetHeight(int height)
{
    height_ = std::max(0, height);
    if (!data_.isEmpty())
        frame_[3] = static_cast<int>(std::clamp(double(frame_[1]) + MulDiv(height_, 2540, refPpi_), -2e9, 2e9));
    Changed();
}

int TMetafile::MMWidth() const
{
    return data_.isEmpty() ? MulDiv(width_, 2540, refPpi_) : Span(frame_[0], frame_[2]);
}

int TMetafile::MMHeight() const
{
    return data_.isEmpty() ? MulDiv(height_, 2540, refPpi_) : Span(frame_[1], frame_[3]);
}

int TMetafile::ReferencePixelsPerInch() const
{
    return refPpi_;
}

void TMetafile::Draw(TCanvas& canvas, const TRect& r) const
{
    if (data_.isEmpty())
        return;
    // A corrupt metafile stops drawing where it breaks, as other corrupt
    // pictures print empty: the run it is part of goes on.
    try {
        PlayEnhMetafile(data_, canvas, r);
    } catch (const EInvalidGraphic&) {
    }
}

void TMetafile::SetData(const QByteArray& emf)
{
    emf::THeader h;
    // Everything is assigned only after ReadRecords has returned, so if it throws, the old data,
    // frame and resolution stay as they were.
    emf::ReadRecords(emf, &h);
    int ppi = 96;
    if (h.deviceMillimeters[0] > 0 && h.devicePixels[0] > 0)
        ppi = static_cast<int>(std::clamp(std::nearbyint(h.devicePixels[0] * 25.4 / h.deviceMillimeters[0]), 1.0, 100000.0));
    int frame[4] = {h.frame[0], h.frame[1], h.frame[2], h.frame[3]};
    if (frame[2] <= frame[0] || frame[3] <= frame[1]) {
        // No usable frame: the drawn bounds give the size.
        frame[0] = MulDiv(h.bounds[0], 2540, ppi);
        frame[1] = MulDiv(h.bounds[1], 2540, ppi);
        // Bounds are inclusive pixels, so right and bottom get +1 to become exclusive; INT32_MAX
        // is left as is so the addition cannot overflow.
        frame[2] = MulDiv(h.bounds[2] == INT32_MAX ? h.bounds[2] : h.bounds[2] + 1, 2540, ppi);
        frame[3] = MulDiv(h.bounds[3] == INT32_MAX ? h.bounds[3] : h.bounds[3] + 1, 2540, ppi);
    }
    data_ = emf;
    refPpi_ = ppi;
    std::copy(frame, frame + 4, frame_);
    // data_ is set by now, so Width and Height read the new frame.
    width_ = Width();
    height_ = Height();
    Changed();
}

void TMetafile::LoadFromBytes(const QByteArray& bytes)
{
    if (emf::HasEmfSignature(bytes)) {
        SetData(bytes);
        // enhanced_ is set after SetData, so bytes that SetData rejects leave the saved form
        // unchanged.
        enhanced_ = true;
        return;
    }
    if (IsWmf(bytes)) {
        SetData(WmfToEmf(bytes));
        enhanced_ = false;
        return;
    }
    throw EInvalidGraphic(QStringLiteral("Not a metafile"));
}

QByteArray TMetafile::SaveToBytes() const
{
    if (data_.isEmpty())
        return {};
    return enhanced_ ? data_ : EmfToWmf(*this);
}

void TMetafile::Clear()
{
    data_.clear();
    width_ = height_ = 0;
    std::fill(frame_, frame_ + 4, 0);
    refPpi_ = 96;
    Changed();
}

void TMetafile::Assign(const TPersistent* source)
{
    // Only another TMetafile is copied field by field here; any other source goes to
    // TGraphic::Assign.
    if (const auto* m = dynamic_cast<const TMetafile*>(source)) {
        data_ = m->data_;
        width_ = m->width_;
        height_ = m->height_;
        std::copy(m->frame_, m->frame_ + 4, frame_);
        refPpi_ = m->refPpi_;
        enhanced_ = m->enhanced_;
        Changed();
        return;
    }
    TGraphic::Assign(source);
}

}  // namespace lum
