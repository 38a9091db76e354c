// The metafile player's insides, shared by the files of its record
// families (metafile_player*.cpp) and by nothing else: the device context a
// metafile keeps while it plays (objects, colours, transforms, clip, saved
// levels) and the player that maps its coordinates onto the destination.
// Its one public entry is PlayEnhMetafile (metafile.h).
#pragma once

#include "framework/graphics/bmp_codec.h"
#include "framework/graphics/byte_io.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/emf_format.h"
#include "framework/graphics/metafile.h"

#include "framework/core/cp1252.h"
#include "framework/format/rounding.h"

#include <QPainterPath>
#include <QTransform>

#include <cmath>
#include <optional>
#include <vector>

namespace lum::emfplay {

using namespace emf;

constexpr size_t kMaxObjects = 65536;
constexpr uint32_t kMaxPoints = 1u << 22;

struct TLogFont {
    int height = 0;
    int escapement = 0;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    uint8_t charset = DEFAULT_CHARSET;
    uint8_t pitch = 0;
    QString face = QStringLiteral("Arial");
};

struct TObj {
    enum Kind { None, Pen, Brush, Font, Other } kind = None;
    uint32_t style = 0;
    int width = 0;
    uint32_t color = 0;
    uint32_t hatch = 0;
    TLogFont font;
};

struct TDc {
    TObj pen;
    TObj brush;
    TObj font;
    uint32_t textColor = 0;
    uint32_t bkColor = 0xFFFFFF;
    uint32_t bkMode = OPAQUE;
    uint32_t textAlign = 0;
    uint32_t fillMode = ALTERNATE;
    uint32_t rop2 = 13;
    uint32_t stretchMode = COLORONCOLOR;
    QPointF pos;
    QTransform world;
    uint32_t mapMode = MM_TEXT;
    QPointF windowOrg;
    QPointF viewportOrg;
    QSizeF windowExt{1, 1};
    QSizeF viewportExt{1, 1};
    std::optional<TRect> clip;  // in destination pixels
};

// The stock object of an index (white brush, black pen, system font ...).
TObj StockObject(uint32_t index);
TPenMode ModeFromRop2(uint32_t rop2);
// A rectangle from a corner and a size read from the file, kept inside the
// range the drawing code works in.
TRect SafeBounds(double left, double top, double width, double height);
// A device coordinate: rounded as everywhere, held to a billion either way,
// the range the drawing code works in.
inline int DeviceRound(double v) { return RoundClamped(v, -1000000000, 1000000000); }

class TPlayer {
public:
    TPlayer(const QByteArray& bytes, TCanvas& canvas, const TRect& dest);
    void Play();

private:
    void Restore(const TFont& font, const TPen& pen, const TBrush& brush, TPoint penPos);
    // The metafile's mapping and world transform onto the destination.
    void Recompute();
    TPoint Map(QPointF p) const;
    std::vector<TPoint> MapRectCorners(const QRectF& r) const;
    TRect MapRect(double l, double t, double r, double b) const;

    // ---- attributes onto the canvas (metafile_player.cpp)
    void ApplyPen();
    void ApplyBrush();
    void ApplyBackground();
    void ApplyShape(bool pen, bool brush);
    void ApplyFont();
    void ApplyClip();

    // ---- records: one family each, false for a record of another family
    void PlayRecord(const TRecord& rec);
    bool PlayState(TByteReader& r, const TRecord& rec);    // metafile_player_state.cpp
    bool PlayObject(TByteReader& r, const TRecord& rec);   // metafile_player_objects.cpp
    bool PlayDrawing(TByteReader& r, const TRecord& rec);  // metafile_player_drawing.cpp
    bool PlayText(TByteReader& r, const TRecord& rec);     // metafile_player_text.cpp
    bool PlayBitmap(TByteReader& r, const TRecord& rec);   // metafile_player_bitmaps.cpp

    // ---- drawing
    static std::vector<QPointF> ReadPoints(TByteReader& r, uint32_t count, bool small);
    std::vector<TPoint> MapAll(const std::vector<QPointF>& pts) const;
    std::vector<TPoint> MapPath(const QPainterPath& path) const;
    void DrawPolyline(const std::vector<TPoint>& pts);
    void DrawPolygon(const std::vector<TPoint>& pts);
    void LineFromPos(const std::vector<QPointF>& pts);
    static QPainterPath Bezier(QPointF start, const std::vector<QPointF>& pts);
    // Arcs run counter-clockwise from the start radial to the end radial.
    static QPainterPath ArcPath(const QRectF& box, QPointF start, QPointF end, int kind);
    void DrawShape(const QPainterPath& path, bool closed);
    void Region(TByteReader& r, uint32_t cb, std::vector<TRect>& rects);

    // ---- text
    void Text(QPointF ref, uint32_t options, const int32_t rect[4], const QString& text);
    void TextRecord(TByteReader& r, const TRecord& rec, bool wide);
    void SmallText(TByteReader& r);

    // ---- bitmaps
    QImage Dib(const TRecord& rec, uint32_t offBmi, uint32_t cbBmi, uint32_t offBits, uint32_t cbBits) const;
    void Blit(const QImage& image, int32_t x, int32_t y, int32_t cx, int32_t cy, TRect src);
    void PatternBlt(int32_t x, int32_t y, int32_t cx, int32_t cy, uint32_t rop);

    // ---- objects
    TObj* Slot(uint32_t index);

    const QByteArray& bytes_;
    TCanvas& canvas_;
    THeader header_;
    std::vector<TRecord> records_;
    std::vector<TObj> objects_;
    TDc dc_;
    std::vector<TDc> stack_;
    QTransform toDest_;
    QTransform total_;
    double scale_ = 1;
    double scaleY_ = 1;
    double pxPerMm_ = 96 / 25.4;
    bool axisAligned_ = true;
    std::optional<TRect> baseClip_;
};

}  // namespace lum::emfplay
