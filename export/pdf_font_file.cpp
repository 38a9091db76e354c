/*
 * Finds the installed TrueType file for a face and style through fontconfig and loads it into
 * HarfBuzz once per resolved family and style. It then answers the PDF writer from that one
 * object: glyph numbers for characters, advance widths and descriptor metrics in 1/1000 em, and a
 * subset of the file that keeps the original glyph numbers. Raw table fields are read big-endian
 * by the anonymous helpers, which give 0 for anything past a table's end.
 */
#include "export/pdf_font_file.h"

#include "framework/format/rounding.h"
#include "framework/graphics/text_metrics.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <QFile>

#include <cmath>
#include <map>

namespace lum {

namespace {

// Big-endian signed 16-bit read, the way font tables store numbers; an offset whose two bytes do
// not fit in length gives 0 instead of reading past the data.
int16_t ReadInt16(const char* data, unsigned length, unsigned offset)
{
    if (offset + 2 > length)
        return 0;
    return static_cast<int16_t>((static_cast<uint8_t>(data[offset]) << 8) | static_cast<uint8_t>(data[offset + 1]));
}

int32_t ReadInt32(const char* data, unsigned length, unsigned offset)
{
    if (offset + 4 > length)
        return 0;
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint8_t>(data[offset])) << 24) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(data[offset + 1])) << 16) |
                                (static_cast<uint32_t>(static_cast<uint8_t>(data[offset + 2])) << 8) |
                                static_cast<uint32_t>(static_cast<uint8_t>(data[offset + 3])));
}

// A font table's bytes for the life of the object.
class TTable {
public:
    // Takes a reference on the table's blob; a face without the tag gives an empty blob, so data_
    // may be null or length_ 0, and every read then returns 0.
    TTable(hb_face_t* face, hb_tag_t tag) : blob_(hb_face_reference_table(face, tag))
    {
        data_ = hb_blob_get_data(blob_, &length_);
    }
    ~TTable() { hb_blob_destroy(blob_); }
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;
    int16_t Int16(unsigned offset) const { return data_ ? ReadInt16(data_, length_, offset) : 0; }
    int32_t Int32(unsigned offset) const { return data_ ? ReadInt32(data_, length_, offset) : 0; }

private:
    hb_blob_t* blob_;
    const char* data_ = nullptr;
    unsigned length_ = 0;
};

}  // namespace

QString FindFontFile(const QString& family, bool bold, bool italic)
{
    if (!FcInit())
        return {};
    FcPattern* pattern = FcPatternCreate();
    const QByteArray name = family.toUtf8();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.constData()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // The configuration and default substitutions fill in the fields FcFontMatch needs; the match
    // is the nearest installed font, which need not be of the family asked for.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    QString file;
    if (match) {
        FcChar8* path = nullptr;
        FcChar8* format = nullptr;
        // Only TrueType outlines can be embedded as a TrueType font.
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch &&
            FcPatternGetString(match, FC_FONTFORMAT, 0, &format) == FcResultMatch &&
            QByteArray(reinterpret_cast<const char*>(format)) == "TrueType")
            file = QString::fromUtf8(reinterpret_cast<const char*>(path));
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return file;
}

std::shared_ptr<TPdfFontFile> TPdfFontFile::ForFace(const QString& faceName, bool bold, bool italic)
{
    static std::map<QString, std::shared_ptr<TPdfFontFile>> cache;
    const QString family = ResolveFontFamily(faceName);
    // The key is the resolved family plus style letters, e.g. "Sans" bold upright gives "Sans/b-",
    // so face names that resolve alike share one cached object.
    const QString key = family + QLatin1Char('/') + QLatin1Char(bold ? 'b' : '-') + QLatin1Char(italic ? 'i' : '-');
    if (auto found = cache.find(key); found != cache.end())
        return found->second;
    std::shared_ptr<TPdfFontFile> file(new TPdfFontFile());
    file->fileName_ = FindFontFile(family, bold, italic);
    if (!file->fileName_.isEmpty()) {
        file->blob_ = hb_blob_create_from_file_or_fail(QFile::encodeName(file->fileName_).constData());
        if (file->blob_) {
            file->face_ = hb_face_create(file->blob_, 0);
            // At least 1, so the x 1000 / upem_ scaling never divides by zero.
            file->upem_ = std::max(1u, hb_face_get_upem(file->face_));
            // A face with no glyphs gets no font, so Valid stays false and every glyph, width and
            // metric query returns its default.
            if (hb_face_get_glyph_count(file->face_) > 0) {
                file->font_ = hb_font_create(file->face_);
                // The scale equals the em, so advances and metric positions come back in font
                // units; e.g. upem 2048 and advance 1229 give 1229 x 1000 / 2048 = 600 in
                // GlyphWidth.
                hb_font_set_scale(file->font_, static_cast<int>(file->upem_), static_cast<int>(file->upem_));
            }
        }
    }
    // Stored even when no file or face was found, so a failed lookup is not repeated and the same
    // invalid object is returned each time.
    cache.emplace(key, file);
    return file;
}

TPdfFontFile::~TPdfFontFile()
{
    if (font_)
        hb_font_destroy(font_);
    if (face_)
        hb_face_destroy(face_);
    if (blob_)
        hb_blob_destroy(blob_);
}

QString TPdfFontFile::PostScriptName() const
{
    if (!face_)
        return {};
    char buffer[128];
    unsigned size = sizeof(buffer);
    if (hb_ot_name_get_utf8(face_, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, buffer) > 0)
        return QString::fromUtf8(buffer);
    return {};
}

unsigned TPdfFontFile::Glyph(char32_t codePoint) const
{
    hb_codepoint_t glyph = 0;
    if (!font_ || !hb_font_get_nominal_glyph(font_, codePoint, &glyph))
        return 0;
    return glyph;
}

int TPdfFontFile::GlyphWidth(unsigned glyph) const
{
    if (!font_)
        return 0;
    const double advance = hb_font_get_glyph_h_advance(font_, glyph);
    return RoundClamped(advance * 1000.0 / upem_);
}

int TPdfFontFile::CharWidth(char32_t codePoint) const
{
    const unsigned glyph = Glyph(codePoint);
    return glyph ? GlyphWidth(glyph) : 0;
}

TPdfFontMetrics TPdfFontFile::Metrics() const
{
    TPdfFontMetrics m;
    if (!font_)
        return m;
    const auto scaled = [this](double v) { return RoundClamped(v * 1000.0 / upem_); };
    const TTable head(face_, HB_TAG('h', 'e', 'a', 'd'));
    // The head table holds xMin, yMin, xMax and yMax at bytes 36 to 42, in font units.
    m.bboxLeft = scaled(head.Int16(36));
    m.bboxBottom = scaled(head.Int16(38));
    m.bboxRight = scaled(head.Int16(40));
    m.bboxTop = scaled(head.Int16(42));
    const TTable post(face_, HB_TAG('p', 'o', 's', 't'));
    // The italic angle in post is 16.16 fixed point, e.g. -12 degrees is stored as -786432 and
    // comes back as -12.
    m.italicAngle = RoundClamped(post.Int32(4) / 65536.0);
    // A nonzero fixed-pitch field adds flag 1 and a nonzero angle adds flag 64, on top of the
    // non-symbolic default 32.
    if (post.Int32(12) != 0)
        m.flags |= 1;
    if (m.italicAngle != 0)
        m.flags |= 64;
    hb_position_t value = 0;
    if (hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_ASCENDER, &value))
        m.ascent = scaled(value);
    if (hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_HORIZONTAL_DESCENDER, &value))
        m.descent = scaled(value);
    if (hb_ot_metrics_get_position(font_, HB_OT_METRICS_TAG_CAP_HEIGHT, &value) && value > 0)
        m.capHeight = scaled(value);
    else
        m.capHeight = m.ascent;
    const TTable os2(face_, HB_TAG('O', 'S', '/', '2'));
    // Bold faces have heavier stems; the usual estimate from the weight class.
    const int weight = os2.Int16(4);
    // usWeightClass sits at byte 4: weight 400 gives 50 + 160000 / 3300 = 98, and 700 gives 198;
    // an absent table or a weight of 0 keeps 80.
    m.stemV = weight > 0 ? 50 + weight * weight / 3300 : 80;
    return m;
}

QByteArray TPdfFontFile::Subset(const std::set<unsigned>& glyphs) const
{
    if (!face_)
        return {};
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input)
        return {};
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    // Glyph 0 is always kept, so characters the font lacks still draw the missing glyph.
    hb_set_add(glyphSet, 0);
    for (unsigned g : glyphs)
        hb_set_add(glyphSet, g);
    // The page contents already name glyphs by their numbers in the whole font.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS);
    QByteArray bytes;
    // Any failure in cutting the font leaves bytes empty, and the input is destroyed on that path
    // too.
    if (hb_face_t* subset = hb_subset_or_fail(face_, input)) {
        hb_blob_t* blob = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        if (data && length > 0)
            bytes = QByteArray(data, static_cast<qsizetype>(length));
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
    return bytes;
}

}  // namespace lum
