/*
 * Implements a shared font cache, per-style font stocks and a text drawer that works in fixed
 * cells. TheFontsInfoManager keeps one record per font key with two counters: RefCount, from Lock
 * and Unlock, for the stocks holding the record, and HandleUses, from Activate and Deactivate, for
 * the 16 style fonts built lazily. A TheFontStock locks a record when it is given a base font,
 * activates it on its first StyleData call, and must deactivate before it unlocks. TheTextDrawer
 * takes the current style's font and cell width from its stock and passes a uniform distance
 * array, so every character lands in one cell.
 */
#include "codeedit/text_drawer.h"

#include "codeedit/ce_errors.h"
#include "framework/graphics/text_metrics.h"

#include <QFontInfo>

#include <algorithm>

namespace lum {

namespace {

// The reference glyph both for the pitch test and for the cell width.
const QString kM = QStringLiteral("M");

// A face that draws every character equally wide.
bool IsFixedPitch(const TFont& font)
{
    const TTextMeasure measure(MakeQFont(font));
    return measure.Width(QStringLiteral("i")) == measure.Width(kM) &&
        measure.Width(QStringLiteral("W")) == measure.Width(kM);
}

}  // namespace

int StyleIndex(TFontStyles style)
{
    // For example, bold and underline give 1 | 4 = 5, and StyleOfIndex(5) gives them back; over
    // 0..15 the two functions are inverses.
    return (style.Contains(fsBold) ? 1 : 0) | (style.Contains(fsItalic) ? 2 : 0) |
        (style.Contains(fsUnderline) ? 4 : 0) | (style.Contains(fsStrikeOut) ? 8 : 0);
}

TFontStyles StyleOfIndex(int index)
{
    TFontStyles style;
    if (index & 1)
        style.Include(fsBold);
    if (index & 2)
        style.Include(fsItalic);
    if (index & 4)
        style.Include(fsUnderline);
    if (index & 8)
        style.Include(fsStrikeOut);
    return style;
}

// ---- the shared cache

TheFontsInfoManager& TheFontsInfoManager::Instance()
{
    // A function-local static, built on the first call and then shared by every stock and drawer.
    static TheFontsInfoManager manager;
    return manager;
}

QString TheFontsInfoManager::FontKey(const TFont& font)
{
    const TFontStyles style = font.Style();
    // The name is lower-cased, so names that differ only in case share a record; colour is left
    // out of the key, so fonts that differ only in colour share one too.
    return QStringLiteral("%1|%2|%3|%4|%5|%6")
        .arg(font.Name().toLower())
        .arg(font.Height())
        .arg(style.Contains(fsBold) ? 700 : 400)
        .arg(int(style.Contains(fsItalic)))
        .arg(int(style.Contains(fsUnderline)))
        .arg(int(style.Contains(fsStrikeOut)));
}

TheFontsInfo* TheFontsInfoManager::LockFontsInfo(const TFont& font)
{
    const QString key = FontKey(font);
    // A matching record gains a reference; otherwise a new record copies the font, and all of its
    // style fonts start unmade.
    for (const auto& info : infos_)
        if (info->Key == key) {
            ++info->RefCount;
            return info.get();
        }
    auto info = std::make_unique<TheFontsInfo>();
    info->Key = key;
    info->BaseFont = std::make_unique<TFont>();
    info->BaseFont->Assign(&font);
    info->RefCount = 1;
    infos_.push_back(std::move(info));
    return infos_.back().get();
}

void TheFontsInfoManager::UnlockFontsInfo(TheFontsInfo* info)
{
    if (!info)
        return;
    // Only the last release is checked, and it throws before decrementing, so RefCount stays 1 and
    // the record stays alive.
    if (info->RefCount == 1 && info->HandleUses > 0)
        throw EceEditError(QStringLiteral("Call DeactivateFontsInfo before calling this."));
    if (--info->RefCount > 0)
        return;
    // infos_ owns the record, so erasing it destroys the record with its fonts, and the caller's
    // pointer is left dangling.
    std::erase_if(infos_, [info](const auto& p) { return p.get() == info; });
}

void TheFontsInfoManager::DeactivateFontsInfo(TheFontsInfo* info)
{
    if (!info || info->HandleUses == 0)
        return;
    // Extra deactivations are ignored. When the last user leaves, every style font is dropped and
    // marked unmade, so the next StyleData rebuilds and remeasures it.
    if (--info->HandleUses == 0)
        for (auto& style : info->Styles) {
            style.Made = false;
            style.Font.reset();
        }
}

// ---- the font stock

TheFontStock::~TheFontStock()
{
    auto& manager = TheFontsInfoManager::Instance();
    if (active_)
        manager.DeactivateFontsInfo(info_);
    manager.UnlockFontsInfo(info_);
}

void TheFontStock::SetBaseFont(const TFont* value)
{
    if (!value)
        throw EceEditError(QStringLiteral("SetBaseFont: 'Value' must be specified."));
    TFont font;
    font.Assign(value);
    if (!IsFixedPitch(font)) {
        // The cells would cut wide letters and spread narrow ones: a fixed
        // face of the same size, style and colour draws instead.
        font.SetPitch(fpFixed);
        font.SetName(QStringLiteral("Courier New"));
    }
    auto& manager = TheFontsInfoManager::Instance();
    // On the same key only the colour differs. It is written into the shared base font, where
    // every stock on this record sees it, and the record is kept.
    if (info_ && info_->Key == TheFontsInfoManager::FontKey(font)) {
        info_->BaseFont->SetColor(font.Color());
        return;
    }
    TheFontsInfo* next = manager.LockFontsInfo(font);
    // The old record is deactivated before it is unlocked, because UnlockFontsInfo throws
    // otherwise; active_ is reset so the first StyleData activates the new record.
    if (info_) {
        if (active_)
            manager.DeactivateFontsInfo(info_);
        manager.UnlockFontsInfo(info_);
    }
    info_ = next;
    active_ = false;
}

const TFont& TheFontStock::BaseFont() const
{
    if (!info_)
        throw EceEditError(QStringLiteral("SetBaseFont: 'Value' must be specified."));
    return *info_->BaseFont;
}

void TheFontStock::SetStyle(int index)
{
    if (index < 0 || index > 15)
        throw EceEditError(QStringLiteral("Style index %1 out of range").arg(index));
    style_ = index;
}

const TheFontData& TheFontStock::StyleData(int index)
{
    if (!info_)
        throw EceEditError(QStringLiteral("SetBaseFont: 'Value' must be specified."));
    // The first lookup after SetBaseFont or ReleaseFontHandles counts this stock once as a user of
    // the style fonts.
    if (!active_) {
        TheFontsInfoManager::Instance().ActivateFontsInfo(info_);
        active_ = true;
    }
    TheFontData& data = info_->Styles[static_cast<size_t>(std::clamp(index, 0, 15))];
    // A slot is built once per activation: the base font in the slot's style, with the width of M
    // and the line height, each floored at 1 so a cell is never empty.
    if (!data.Made) {
        data.Font = std::make_unique<TFont>();
        data.Font->Assign(info_->BaseFont.get());
        data.Font->SetStyle(StyleOfIndex(index));
        const TTextMeasure measure(MakeQFont(*data.Font));
        data.CharWidth = std::max(1, measure.Width(kM));
        data.CharHeight = std::max(1, measure.Metric().Height);
        data.Made = true;
    }
    return data;
}

void TheFontStock::ReleaseFontHandles()
{
    if (active_)
        TheFontsInfoManager::Instance().DeactivateFontsInfo(info_);
    active_ = false;
}

// ---- the drawer

TheTextDrawer::TheTextDrawer(TFontStyles style, const TFont& font)
{
    stock_.SetBaseFont(&font);
    style_ = StyleIndex(style);
    stock_.SetStyle(style_);
}

void TheTextDrawer::BeginDrawing(TCanvas* canvas)
{
    // Nested calls only count, and they must pass the canvas already in use.
    if (nesting_ > 0) {
        if (canvas != canvas_)
            throw EceEditError(QStringLiteral("Assertion failure"));
        ++nesting_;
        return;
    }
    canvas_ = canvas;
    nesting_ = 1;
    // Only the outermost call saves the canvas's font, brush colour, background mode and
    // background colour, which the outermost EndDrawing puts back.
    savedFont_->Assign(canvas->Font());
    savedBrush_ = canvas->Brush()->Color();
    savedBkMode_ = canvas->BkMode();
    savedBkColor_ = canvas->BkColor();
    // With an opaque background, each drawn cell is filled with back_, which ApplyFont sets.
    canvas->SetBkMode(bkOpaque);
    ApplyFont();
}

void TheTextDrawer::EndDrawing()
{
    // Calls without a matching BeginDrawing do nothing; only the call that brings nesting_ to 0
    // restores the canvas.
    if (nesting_ == 0 || --nesting_ > 0)
        return;
    canvas_->SetFont(savedFont_.get());
    canvas_->Brush()->SetColor(savedBrush_);
    canvas_->SetBkMode(savedBkMode_);
    canvas_->SetBkColor(savedBkColor_);
    canvas_ = nullptr;
}

void TheTextDrawer::ApplyFont()
{
    // Outside drawing nothing is applied; BeginDrawing applies the current font and colours
    // itself.
    if (!canvas_)
        return;
    canvas_->SetFont(stock_.StyleData(style_).Font.get());
    canvas_->Font()->SetColor(fore_);
    canvas_->SetBkColor(back_);
}

const std::vector<int>& TheTextDrawer::Distances(qsizetype count)
{
    // Grown in blocks of 64 cells.
    const size_t needed = static_cast<size_t>((count + 63) / 64 * 64);
    const int width = CharWidth();
    // For example, 70 characters need 128 entries. The vector never shrinks, and it is refilled
    // whole when the cell width has changed since the last fill.
    if (distances_.size() < needed || (!distances_.empty() && distances_.front() != width))
        distances_.assign(std::max(needed, distances_.size()), width);
    return distances_;
}

void TheTextDrawer::TextOut(int x, int y, const QString& text) { ExtTextOut(x, y, text, nullptr, 0); }

void TheTextDrawer::ExtTextOut(int x, int y, const QString& text, const TRect* rect, uint32_t options)
{
    if (!canvas_)
        return;
    // Every character advances by CharWidth whatever the font's own widths, because the distance
    // vector is at least as long as the text.
    canvas_->ExtTextOut(x, y, options, rect, text, Distances(text.size()));
}

void TheTextDrawer::SetBaseFont(const TFont& font)
{
    stock_.SetBaseFont(&font);
    // The drawing colour follows the stock's base font, which carries this font's colour even
    // after a pitch swap or when the record is shared.
    fore_ = stock_.BaseFont().Color();
    ApplyFont();
}

void TheTextDrawer::SetBaseStyle(TFontStyles style) { SetStyle(style); }

void TheTextDrawer::SetStyle(TFontStyles style)
{
    const int index = StyleIndex(style);
    // An unchanged style leaves the canvas font alone.
    if (index == style_)
        return;
    style_ = index;
    stock_.SetStyle(index);
    ApplyFont();
}

void TheTextDrawer::SetForeColor(TColor color)
{
    fore_ = color;
    // Outside drawing only fore_ changes, and ApplyFont uses it at the next BeginDrawing.
    if (canvas_)
        canvas_->Font()->SetColor(color);
}

void TheTextDrawer::SetBackColor(TColor color)
{
    back_ = color;
    if (canvas_)
        canvas_->SetBkColor(color);
}

// Negative extra spacing becomes 0.
void TheTextDrawer::SetCharExtra(int value) { charExtra_ = std::max(0, value); }

// ---- metrics for the editor

void TceDrawerCellMetrics::Measure(const TFont& font, bool bold, bool italic, int& charWidth, int& charHeight)
{
    stock_.SetBaseFont(&font);
    // The bold and italic flags add bit 1 or 2 to the font's own style. For example, an underlined
    // font (4) measured bold takes its width from slot 5, while its height comes from slot 4 or 6.
    const int base = StyleIndex(font.Style());
    charWidth = stock_.StyleData(bold ? base | 1 : base).CharWidth;
    charHeight = stock_.StyleData(italic ? base | 2 : base).CharHeight;
    // Measuring is done; the fonts go back until something draws.
    stock_.ReleaseFontHandles();
}

}  // namespace lum
