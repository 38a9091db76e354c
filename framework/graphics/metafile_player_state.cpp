// The metafile player's device-context records: mapping modes, windows and
// viewports, drawing modes and colours, the current position, the clip, saved
// levels and the world transform.
#include "framework/graphics/metafile_player.h"

namespace lum::emfplay {

// Handles one device-context record and returns false for any other type, so the caller can try
// other handlers. Parameters are read in order from r. Every change to the window, viewport, map
// mode or world transform is followed by Recompute, so later Map calls use the new mapping.
bool TPlayer::PlayState(TByteReader& r, const TRecord& rec)
{
    switch (rec.type) {
    case EMR_SETWINDOWEXTEX: {
        const int32_t cx = r.I32(), cy = r.I32();
        // The values are always read, but the extent changes only in the two scalable map modes;
        // in any other mode the record has no effect.
        if (dc_.mapMode == MM_ISOTROPIC || dc_.mapMode == MM_ANISOTROPIC) {
            dc_.windowExt = QSizeF(cx, cy);
            Recompute();
        }
        break;
    }
    case EMR_SETWINDOWORGEX: {
        const int32_t x = r.I32(), y = r.I32();
        dc_.windowOrg = QPointF(x, y);
        Recompute();
        break;
    }
    case EMR_SETVIEWPORTEXTEX: {
        const int32_t cx = r.I32(), cy = r.I32();
        if (dc_.mapMode == MM_ISOTROPIC || dc_.mapMode == MM_ANISOTROPIC) {
            dc_.viewportExt = QSizeF(cx, cy);
            Recompute();
        }
        break;
    }
    case EMR_SETVIEWPORTORGEX: {
        const int32_t x = r.I32(), y = r.I32();
        dc_.viewportOrg = QPointF(x, y);
        Recompute();
        break;
    }
    case EMR_SCALEVIEWPORTEXTEX:
    case EMR_SCALEWINDOWEXTEX: {
        const int32_t xn = r.I32(), xd = r.I32(), yn = r.I32(), yd = r.I32();
        // A zero denominator leaves the extent unchanged instead of dividing by zero.
        if (xd == 0 || yd == 0)
            break;
        // One case serves both records, and the reference picks which extent is scaled in place.
        // For example, a 1000 by 500 extent with xn 1, xd 2, yn 3, yd 1 becomes 500 by 1500.
        QSizeF& ext = rec.type == EMR_SCALEVIEWPORTEXTEX ? dc_.viewportExt : dc_.windowExt;
        ext = QSizeF(ext.width() * xn / xd, ext.height() * yn / yd);
        Recompute();
        break;
    }
    case EMR_SETMAPMODE:
        dc_.mapMode = r.U32();
        Recompute();
        break;
    // These values are only stored; later drawing and text records read them from dc_.
    case EMR_SETBKMODE: dc_.bkMode = r.U32(); break;
    case EMR_SETPOLYFILLMODE: dc_.fillMode = r.U32(); break;
    case EMR_SETROP2: dc_.rop2 = r.U32(); break;
    case EMR_SETSTRETCHBLTMODE: dc_.stretchMode = r.U32(); break;
    case EMR_SETTEXTALIGN: dc_.textAlign = r.U32(); break;
    case EMR_SETTEXTCOLOR: dc_.textColor = r.U32(); break;
    case EMR_SETBKCOLOR: dc_.bkColor = r.U32(); break;
    case EMR_MOVETOEX: {
        const int32_t x = r.I32(), y = r.I32();
        // The position is kept in logical units, so the text code can advance it, and it is also
        // mapped and handed to the canvas.
        dc_.pos = QPointF(x, y);
        const TPoint p = Map(dc_.pos);
        canvas_.MoveTo(p.X, p.Y);
        break;
    }
    case EMR_INTERSECTCLIPRECT: {
        const int32_t l = r.I32(), t = r.I32(), rr = r.I32(), b = r.I32();
        const TRect c = MapRect(l, t, rr, b);
        // Without a clip, the mapped rectangle becomes the clip; with one, it narrows it.
        dc_.clip = dc_.clip ? dc_.clip->Intersected(c) : c;
        ApplyClip();
        break;
    }
    case EMR_OFFSETCLIPRGN: {
        const int32_t x = r.I32(), y = r.I32();
        if (dc_.clip) {
            // Mapping the origin and subtracting it removes the translation from toDest_, leaving
            // the offset as a device distance. If toDest_ scales by 2 and moves by 100,50, an
            // offset of 3,4 maps to 106,58, minus 100,50 gives 6,8.
            const QPointF d = toDest_.map(QPointF(x, y)) - toDest_.map(QPointF(0, 0));
            *dc_.clip = dc_.clip->Translated(DeviceRound(d.x()), DeviceRound(d.y()));
            ApplyClip();
        }
        break;
    }
    case EMR_EXTSELECTCLIPRGN: {
        const uint32_t cb = r.U32();
        const uint32_t mode = r.U32();
        // An empty region with RGN_COPY removes the clip. With any other mode it is ignored.
        if (cb == 0) {
            if (mode == RGN_COPY) {
                dc_.clip.reset();
                ApplyClip();
            }
            break;
        }
        std::vector<TRect> rects;
        Region(r, cb, rects);
        // Regions are kept as their bounding rectangle.
        std::optional<TRect> region;
        for (const TRect& x : rects) {
            const QRectF q = toDest_.mapRect(QRectF(x.Left, x.Top, double(x.Right) - x.Left, double(x.Bottom) - x.Top));
            const TRect m = SafeBounds(std::nearbyint(q.left()), std::nearbyint(q.top()), std::nearbyint(q.width()),
                                       std::nearbyint(q.height()));
            if (!region) {
                region = m;
            } else {
                region->Left = std::min(region->Left, m.Left);
                region->Top = std::min(region->Top, m.Top);
                region->Right = std::max(region->Right, m.Right);
                region->Bottom = std::max(region->Bottom, m.Bottom);
            }
        }
        // A region with no rectangles becomes a default TRect instead of leaving the clip
        // untouched.
        if (!region)
            region = TRect{};
        if (mode == RGN_COPY)
            dc_.clip = region;
        else if (mode == RGN_AND)
            dc_.clip = dc_.clip ? dc_.clip->Intersected(*region) : *region;
        else if (mode == RGN_OR && dc_.clip)
            dc_.clip = Rect(std::min(dc_.clip->Left, region->Left), std::min(dc_.clip->Top, region->Top),
                            std::max(dc_.clip->Right, region->Right), std::max(dc_.clip->Bottom, region->Bottom));
        ApplyClip();
        break;
    }
    case EMR_SAVEDC:
        // At most 10000 levels are kept, and further saves are ignored.
        if (stack_.size() < 10000)
            stack_.push_back(dc_);
        break;
    case EMR_RESTOREDC: {
        const int32_t rel = r.I32();
        // A negative rel counts back from the newest level: with 3 saved, -1 gives index 2. A
        // positive rel is a 1-based level: rel 1 gives index 0. The resize drops the restored
        // level and every level above it. Targets out of range, including rel 0, are ignored.
        const int64_t target = rel < 0 ? static_cast<int64_t>(stack_.size()) + rel : rel - 1;
        if (target < 0 || target >= static_cast<int64_t>(stack_.size()))
            break;
        dc_ = stack_[static_cast<size_t>(target)];
        stack_.resize(static_cast<size_t>(target));
        // The restored state carries its own mapping and clip, so both are reapplied.
        Recompute();
        ApplyClip();
        break;
    }
    case EMR_SETWORLDTRANSFORM:
    case EMR_MODIFYWORLDTRANSFORM: {
        const float m11 = r.F32(), m12 = r.F32(), m21 = r.F32(), m22 = r.F32(), dx = r.F32(), dy = r.F32();
        const QTransform x(m11, m12, m21, m22, dx, dy);
        // If any of the six values is NaN or infinite, or their sum overflows, the sum is not
        // finite and the record is dropped.
        if (!std::isfinite(m11 + m12 + m21 + m22 + dx + dy))
            break;
        // EMR_SETWORLDTRANSFORM has no mode field and always replaces the transform. An unknown
        // mode leaves the transform as it is, but Recompute still runs.
        const uint32_t mode = rec.type == EMR_SETWORLDTRANSFORM ? MWT_SET : r.U32();
        if (mode == MWT_IDENTITY)
            dc_.world = QTransform();
        else if (mode == MWT_LEFTMULTIPLY)
            dc_.world = x * dc_.world;
        else if (mode == MWT_RIGHTMULTIPLY)
            dc_.world = dc_.world * x;
        else if (mode == MWT_SET)
            dc_.world = x;
        Recompute();
        break;
    }
    default: return false;
    }
    return true;
}

}  // namespace lum::emfplay
