// The grid filters' common part: collects a page's texts, turns their distinct
// X positions into columns and Y positions into lines, and lets a descendant
// write the page as a grid of cells.
#pragma once

#include "engine/pages/export_filter.h"
#include "framework/graphics/graphics_objects.h"

#include <memory>
#include <unordered_map>
#include <vector>

namespace lum {

class TStream;

// One text of the current page. X and Y are page positions until the page is
// processed, then its column and line numbers.
class TTextEntry : public TPersistent {
    LUM_OBJECT(TTextEntry, TPersistent)
public:
    TTextEntry();
    ~TTextEntry() override;

    const QString& Text() const { return text_; }
    void SetText(const QString& text) { text_ = text; }
    double X() const { return x_; }
    void SetX(double x) { x_ = x; }
    double Y() const { return y_; }
    void SetY(double y) { y_ = y; }
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment) { alignment_ = alignment; }
    // The entry's own copy of the font the text came with.
    TFont* Font() const { return font_.get(); }

private:
    QString text_;
    double x_ = 0;
    double y_ = 0;
    TAlignment alignment_ = taLeftJustify;
    std::unique_ptr<TFont> font_;
};

class TQRAbstractExportFilter : public TQRExportFilter {
    LUM_OBJECT(TQRAbstractExportFilter, TQRExportFilter)
public:
    explicit TQRAbstractExportFilter(const QString& fileName);
    // A filter freed before Finish (a cancelled run) discards its output.
    ~TQRAbstractExportFilter() override;

    QString GetDescription() const override { return {}; }
    QString GetExtension() const override { return {}; }
    QString GetFilterName() const override;

    // Opens the output; the stream's exception when it cannot be created.
    void Start(int paperWidth, int paperHeight, TFont* font) override;
    void EndPage() override;
    void Finish() override;
    void NewPage() override;
    // Only collected: the page is written at its end. The background is not used.
    void TextOut(double x, double y, TFont* font, TColor backgroundColor, TAlignment alignment,
                 const QString& text) override;

    // The current page's texts, in the order they came.
    int EntryCount() const { return static_cast<int>(entries_.size()); }
    const TTextEntry& Entry(int index) const;
    // The report's font as it was at Start.
    const TFont& BaseFont() const { return baseFont_; }
    double CharHeight() const { return charHeight_; }
    double CharWidth() const { return charWidth_; }
    double PaperWidth() const { return paperWidth_; }
    double PaperHeight() const { return paperHeight_; }
    // Of the page last processed.
    int LineCount() const { return lineCount_; }
    int ColumnCount() const { return columnCount_; }
    bool PageProcessed() const { return pageProcessed_; }

    // The text of the first entry that fell into the cell, with its font in
    // *font; an empty text and no font when none did.
    QString GetText(int column, int line, const TFont** font = nullptr) const;

protected:
    // Opens the output file, replacing one that is there.
    virtual void CreateStream(const QString& fileName);
    virtual void CloseStream();
    // Whether texts came since the page began; a filter that keeps its texts
    // itself answers for them.
    virtual bool PageHasTexts() const { return !entries_.empty(); }
    // Numbers columns and lines, then stores the page.
    virtual void ProcessPage();
    virtual void StorePage() {}

    // The bytes of a text in the filter's file (text_export_common.h).
    virtual QByteArray EncodeText(QStringView text) const;
    void WriteToStream(QStringView text);
    void WriteLnToStream(QStringView text);
    TStream* Stream() const { return stream_; }
    // A stream the filter writes to but does not free.
    void SetBorrowedStream(TStream* stream);

private:
    void FreeEntries();
    void NumberAxis(bool columns);

    std::unique_ptr<TStream> ownedStream_;
    TStream* stream_ = nullptr;
    std::vector<std::unique_ptr<TTextEntry>> entries_;
    // (line, column) -> index of the first entry there, built by ProcessPage.
    std::unordered_map<uint64_t, int> cells_;
    TFont baseFont_;
    double charHeight_ = 0;
    double charWidth_ = 0;
    double paperWidth_ = 0;
    double paperHeight_ = 0;
    int lineCount_ = 0;
    int columnCount_ = 0;
    bool pageProcessed_ = false;
    bool pageStarted_ = false;
};

}  // namespace lum
