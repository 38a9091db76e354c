// The HTML export: one table per page, a cell per grid position, with font
// tags where a cell's colour or size differs from the report's font.
#pragma once

#include "export/abstract_export_filter.h"

namespace lum {

class TMemoryStream;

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

protected:
    void CreateStream(const QString& fileName) override;
    void CloseStream() override;
    void StorePage() override;
    QByteArray EncodeText(QStringView text) const override;

private:
    std::unique_ptr<TMemoryStream> memoryStream_;
    bool ownsStream_ = false;
};

// Text for markup: & < > " become entities and every character outside
// ASCII a numeric reference, so the table reads the same in any encoding.
QString HtmlEscape(QStringView text);

}  // namespace lum
