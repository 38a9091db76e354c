// The HTML export: one table per page, a cell per grid position, with font
// tags where a cell's colour or size differs from the report's font. The
// whole report comes as one page, so the filter keeps no text entries: each
// text becomes its cell's markup at once and its line goes to a spill file
// once the next line starts (html_table_lines.h).
#pragma once

#include "export/abstract_export_filter.h"
#include "export/html_table_lines.h"

namespace lum {

class TMemoryStream;
class TQRPositions;

class TQRHTMLDocumentFilter : public TQRAbstractExportFilter {
    LUM_OBJECT(TQRHTMLDocumentFilter, TQRAbstractExportFilter)
public:
    explicit TQRHTMLDocumentFilter(const QString& fileName);
    ~TQRHTMLDocumentFilter() override;

    QString GetDescription() const override;
    QString GetExtension() const override;
    QString GetFilterName() const override;
    // The whole report comes as one page, so one table holds it all.
    bool QueryFlag(int flag) const override { return true; }

    // With no file name the document goes to memory: this stream, kept after
    // Finish and freed with the filter.
    TMemoryStream* MemoryStream() const { return memoryStream_.get(); }
    bool OwnsStream() const { return ownsStream_; }

    // Size class of a point size: up to 8 is 0, 10 is 1, 12 is 2, 14 is 3,
    // 18 is 4, 24 is 5, above is 7.
    static int SizeClass(int pointSize);

    void Start(int paperWidth, int paperHeight, TFont* font) override;
    void NewPage() override;
    void TextOut(double x, double y, TFont* font, TColor backgroundColor, TAlignment alignment,
                 const QString& text) override;

protected:
    void CreateStream(const QString& fileName) override;
    void CloseStream() override;
    bool PageHasTexts() const override { return columns_ != nullptr; }
    void StorePage() override;
    QByteArray EncodeText(QStringView text) const override;

private:
    // The cell's content: the text escaped, in a font tag when its colour or
    // size class differs from the report's font.
    QByteArray CellMarkup(const QString& text, const TFont& font) const;
    void ClearPage();

    std::unique_ptr<TMemoryStream> memoryStream_;
    bool ownsStream_ = false;
    THtmlTableLines lines_;
    std::unique_ptr<TQRPositions> columns_;
};

// Text for markup: & < > " become entities and every character outside
// ASCII a numeric reference, so the table reads the same in any encoding.
QString HtmlEscape(QStringView text);

}  // namespace lum
