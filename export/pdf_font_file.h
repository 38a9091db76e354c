// The TrueType file behind a PDF font: found through the font configuration
// the way the canvases resolve a face name, read with HarfBuzz for glyph
// numbers, advance widths and the descriptor's metrics, and cut down to the
// glyphs a document uses when it is embedded.
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <set>
#include <vector>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace lum {

// What a /FontDescriptor says, in 1/1000 em.
struct TPdfFontMetrics {
    int flags = 32;  // non-symbolic; 1 fixed pitch, 64 italic added
    int bboxLeft = 0;
    int bboxBottom = 0;
    int bboxRight = 1000;
    int bboxTop = 1000;
    int italicAngle = 0;
    int ascent = 800;
    int descent = -200;
    int capHeight = 700;
    int stemV = 80;
};

class TPdfFontFile {
public:
    // The installed file for a face name in a style (the metric-compatible
    // substitute for the classic faces); a face that no file gives is empty.
    static std::shared_ptr<TPdfFontFile> ForFace(const QString& faceName, bool bold, bool italic);
    ~TPdfFontFile();
    TPdfFontFile(const TPdfFontFile&) = delete;
    TPdfFontFile& operator=(const TPdfFontFile&) = delete;

    bool Valid() const { return font_ != nullptr; }
    const QString& FileName() const { return fileName_; }
    // The font's PostScript name, or the family name without blanks.
    QString PostScriptName() const;
    // The glyph that draws a character; 0 (the missing glyph) when none does.
    unsigned Glyph(char32_t codePoint) const;
    // Advance width of a glyph in 1/1000 em.
    int GlyphWidth(unsigned glyph) const;
    // Advance width of a character in 1/1000 em, 0 when the font lacks it.
    int CharWidth(char32_t codePoint) const;
    TPdfFontMetrics Metrics() const;
    // The font with only these glyphs (and the missing glyph) left in it;
    // glyph numbers stay as they were. Empty when it cannot be cut.
    QByteArray Subset(const std::set<unsigned>& glyphs) const;

private:
    TPdfFontFile() = default;

    QString fileName_;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    unsigned upem_ = 1000;
};

// The file of the installed font that draws a family in a style, through
// the font configuration; empty when none is found.
QString FindFontFile(const QString& family, bool bold, bool italic);

}  // namespace lum
