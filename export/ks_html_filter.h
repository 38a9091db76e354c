// TKsQRHTMLFilter: a report as HTML 4.0 pages in which every text, box and
// picture is an absolutely placed block, so a page looks like the printed
// one. One file per page, linked by a navigator bar, or every page in one
// file, each page's blocks one page height below the last. Pictures become
// image files beside the export file or in its ImageDir.
//
// The files of a run are one set (TAtomicFileSet): a page file is written
// under a temporary name when its page ends, the navigator and the closing
// tags are added there when the report finishes, once the last page is
// known, and only then do all of them take their names. A run that fails or
// is cancelled leaves every old file as it was.
#pragma once

#include "export/ks_document_filter.h"
#include "framework/core/atomic_file_set.h"

#include <memory>
#include <vector>

namespace lum {

class TAtomicFileStream;
class TKsQRHTMLSettings;

class TKsQRHTMLFilter : public TKsQRDocumentFilter {
    LUM_OBJECT(TKsQRHTMLFilter, TKsQRDocumentFilter)
public:
    explicit TKsQRHTMLFilter(const QString& fileName);
    ~TKsQRHTMLFilter() override;

    QString GetDescription() const override { return QStringLiteral("HTML Document"); }
    QString GetExtension() const override { return QStringLiteral("htm"); }

    void EndPage() override;
    void Finish() override;

    void StartDocument() override;
    void PageBegin() override;
    void TextOutput(const TKsQrTextRec& rec) override;
    void WriteBox(const TKsRect& position, TColor color, bool filled, const TQRFrame* frame) override;
    void WritePicture(TQRPrintable* printable, const TKsRect& position, const QImage* bitmap, bool frameAfter) override;
    void FinishDocument() override;
    // With SingleFile each page lies one page height below the one before.
    double YUnit(double y) const override;
    // & < > " as entities, every blank "&nbsp;", and characters outside
    // ASCII as numeric references, so no file needs a character set.
    QString EscapeString(const QString& text) const override;
    // The same without the blanks: for titles, META texts and links.
    static QString EscapeMarkup(const QString& text);

    // "RRGGBB" of a colour.
    static QByteArray HexColor(TColor color);
    // The header every file starts with.
    QByteArray Header() const;
    // The navigator bar of a page (1-based) among count pages.
    QByteArray Navigator(int page, int count) const;
    // The page files, in page order, as the links name them.
    const QStringList& PageNames() const { return pageNames_; }
    const QString& NavigatorFont() const { return navFont_; }

private:
    const TKsQRHTMLSettings& Settings() const;
    QByteArray BorderText(const TQRFrame* frame) const;
    QByteArray Num(double value) const { return NumberText(value).toLatin1(); }
    QString PageName(int page);
    QString LinkTo(const QString& path) const;
    // Runs a step that writes; a failure shows the create message with its
    // reason, marks the filter failed and drops what the run wrote.
    template <class F>
    void Guarded(F step);
    void WritePageContent(const QByteArray& piece) override { page_ += piece; }

    struct TImage {
        const TObject* source = nullptr;
        QString link;
        QString alt;
    };

    std::unique_ptr<TAtomicFileSet> files_;
    std::unique_ptr<TAtomicFileStream> single_;
    QStringList pageNames_;
    QString navFont_;
    QString links_[4];
    QString imageFolder_;  // absolute, empty: beside the export file
    std::vector<TImage> images_;
    QByteArray page_;
    bool pageOpen_ = false;
    bool singleFile_ = false;
    double yOffset_ = 0;
};

}  // namespace lum
