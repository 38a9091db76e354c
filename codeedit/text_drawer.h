// The editor's text drawer: fonts and their cell metrics shared by every
// editor (TheFontsInfoManager), the per-style fonts of one base font
// (TheFontStock), and drawing in fixed cells (TheTextDrawer): every character
// takes exactly the character width, whatever the font.
#pragma once

#include "codeedit/cell_metrics.h"
#include "framework/graphics/canvas.h"

#include <array>
#include <memory>
#include <vector>

namespace lum {

// Style index: bold 1, italic 2, underline 4, strike-out 8.
int StyleIndex(TFontStyles style);
TFontStyles StyleOfIndex(int index);

// One base font: its copy and, per style index, the font and its cell.
struct TheFontData {
    bool Made = false;
    std::unique_ptr<TFont> Font;
    int CharWidth = 0;
    int CharHeight = 0;
};

struct TheFontsInfo {
    int RefCount = 0;
    int HandleUses = 0;
    QString Key;
    std::unique_ptr<TFont> BaseFont;
    std::array<TheFontData, 16> Styles;
};

// The one cache of fonts. A record lives while an editor holds it (Lock /
// Unlock); its per-style fonts while one is drawing or measuring with them
// (Activate / Deactivate).
class TheFontsInfoManager {
public:
    static TheFontsInfoManager& Instance();
    TheFontsInfo* LockFontsInfo(const TFont& font);
    // EceEditError when the record's fonts are still active.
    void UnlockFontsInfo(TheFontsInfo* info);
    void ActivateFontsInfo(TheFontsInfo* info) { ++info->HandleUses; }
    void DeactivateFontsInfo(TheFontsInfo* info);
    int Count() const { return static_cast<int>(infos_.size()); }
    // The key: family, size, weight, italic, underline and strike-out.
    static QString FontKey(const TFont& font);

private:
    std::vector<std::unique_ptr<TheFontsInfo>> infos_;
};

// The fonts of one base font, one per style, made on first use.
class TheFontStock {
public:
    TheFontStock() = default;
    explicit TheFontStock(const TFont& font) { SetBaseFont(&font); }
    ~TheFontStock();
    TheFontStock(const TheFontStock&) = delete;
    TheFontStock& operator=(const TheFontStock&) = delete;

    // EceEditError "SetBaseFont: 'Value' must be specified." without a font.
    // A proportional font is replaced by a fixed-pitch one of the same
    // size, style and colour.
    void SetBaseFont(const TFont* value);
    const TFont& BaseFont() const;
    // 0..15; EceEditError beyond.
    void SetStyle(int index);
    int Style() const { return style_; }
    const TheFontData& StyleData(int index);
    int CharWidth() { return StyleData(style_).CharWidth; }
    int CharHeight() { return StyleData(style_).CharHeight; }
    // Lets the cache give back the style fonts when nobody draws.
    void ReleaseFontHandles();
    const TheFontsInfo* Info() const { return info_; }

private:
    TheFontsInfo* info_ = nullptr;
    int style_ = 0;
    bool active_ = false;
};

// Draws text into fixed cells on a canvas, between BeginDrawing and
// EndDrawing (nested; the first call sets the canvas up, the last puts its
// font and colours back).
class TheTextDrawer {
public:
    TheTextDrawer(TFontStyles style, const TFont& font);

    int CharWidth() { return (cellWidth_ > 0 ? cellWidth_ : stock_.StyleData(style_).CharWidth) + charExtra_; }
    // The editor's cell when it measured its own (0: the font's).
    void SetCellWidth(int value) { cellWidth_ = value; }
    int CharHeight() { return stock_.StyleData(style_).CharHeight; }
    // EceEditError for a different canvas while drawing.
    void BeginDrawing(TCanvas* canvas);
    void EndDrawing();
    TCanvas* Canvas() const { return canvas_; }
    void TextOut(int x, int y, const QString& text);
    // Options as the canvas's (opaque fill of rect, clip to it).
    void ExtTextOut(int x, int y, const QString& text, const TRect* rect, uint32_t options);
    void SetBaseFont(const TFont& font);
    void SetBaseStyle(TFontStyles style);
    void SetStyle(TFontStyles style);
    void SetForeColor(TColor color);
    void SetBackColor(TColor color);
    void SetCharExtra(int value);
    void ReleaseTemporaryResources() { stock_.ReleaseFontHandles(); }
    TheFontStock& Stock() { return stock_; }

private:
    void ApplyFont();
    const std::vector<int>& Distances(qsizetype count);

    TheFontStock stock_;
    int style_ = 0;
    TCanvas* canvas_ = nullptr;
    int nesting_ = 0;
    std::unique_ptr<TFont> savedFont_ = std::make_unique<TFont>();
    TColor savedBrush_ = clWhite;
    TBkMode savedBkMode_ = bkOpaque;
    TColor savedBkColor_ = clWhite;
    TColor fore_ = clWindowText;
    TColor back_ = clWindow;
    int charExtra_ = 0;
    int cellWidth_ = 0;
    std::vector<int> distances_;
};

// Measures through the shared font cache; the editor holds its font there
// as long as it lives.
class TceDrawerCellMetrics : public IceCellMetrics {
public:
    void Measure(const TFont& font, bool bold, bool italic, int& charWidth, int& charHeight) override;
    TheFontStock& Stock() { return stock_; }

private:
    TheFontStock stock_;
};

}  // namespace lum
