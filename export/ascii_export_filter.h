// The plain-text export: each page laid out in character cells of the
// report's font, its empty lines left out.
#pragma once

#include "engine/pages/export_filter.h"

#include <QStringView>

#include <memory>
#include <vector>

namespace lum {

class TAtomicFileStream;

class TQRAsciiExportFilter : public TQRExportFilter {
    LUM_OBJECT(TQRAsciiExportFilter, TQRExportFilter)
public:
    // Texts further down or right than this are dropped, so a stray
    // position cannot make a page of unbounded size.
    static constexpr int kMaxLineIndex = 65535;
    static constexpr int kMaxColumn = 65535;

    explicit TQRAsciiExportFilter(const QString& fileName);
    // A filter freed before Finish (a cancelled run) discards its output.
    ~TQRAsciiExportFilter() override;

    QString GetDescription() const override;
    QString GetExtension() const override;
    QString GetFilterName() const override;

    // Creates the file; EFCreateError when it cannot.
    void Start(int paperWidth, int paperHeight, TFont* font) override;
    // Writes the page's non-empty lines.
    void EndPage() override;
    void Finish() override;
    void NewPage() override;
    // Overwrites the characters under the text on its line.
    void TextOut(double x, double y, TFont* font, TColor backgroundColor, TAlignment alignment,
                 const QString& text) override;

    double CharHeight() const { return charHeight_; }
    double CharWidth() const { return charWidth_; }
    // Lines of the paper in the report's font.
    int LineCount() const { return lineCount_; }
    // The current page's line; empty past the lines written to.
    QString Line(int index) const;

private:
    // A line of the page: its characters are the first size of chars, and
    // the rest of chars are blanks, so a text placed past the end needs no
    // padding. The storage is kept when the line is emptied, so the next
    // page's texts go in without allocating.
    struct TLine {
        std::vector<char16_t> chars;
        size_t size = 0;

        QStringView View() const { return QStringView(chars.data(), static_cast<qsizetype>(size)); }
    };

    void ClearLines();

    std::unique_ptr<TAtomicFileStream> file_;
    // The current page's lines: the first usedLines_ reach down to the lowest
    // line a text reached; the rest are kept empty for later pages.
    std::vector<TLine> lines_;
    size_t usedLines_ = 0;
    // The page's text, kept between pages for its storage.
    QString page_;
    QByteArray pageBytes_;
    int lineCount_ = 0;
    double charHeight_ = 0;
    double charWidth_ = 0;
};

}  // namespace lum
