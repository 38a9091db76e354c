// TKsQRPDFFilter: a report as a PDF 1.3 file, streamed page by page. Objects
// 1 to 5 are the catalogue, page tree, document information, procedure set
// and resources; from 6 on each page takes three numbers (page, contents,
// length) and fonts and images take the next number when first used. The
// page tree, resources, fonts and information are written at Finish, then
// the cross-reference table.
//
// Text in code page 1252 uses TrueType fonts in WinAnsiEncoding named after
// the report's faces; a line with characters outside it is drawn with an
// embedded subset of the installed font (Type0, Identity-H, with a ToUnicode
// map), so every character shows and can be copied. The file is written
// under a temporary name and takes its name only when Finish succeeds.
#pragma once

#include "export/ks_document_filter.h"

#include <QDateTime>

#include <map>
#include <set>
#include <vector>

namespace lum {

class TAtomicFileStream;
class TPdfFontFile;
class TKsQRPDFSettings;

class TKsQRPDFFilter : public TKsQRDocumentFilter {
    LUM_OBJECT(TKsQRPDFFilter, TKsQRDocumentFilter)
public:
    explicit TKsQRPDFFilter(const QString& fileName);
    ~TKsQRPDFFilter() override;

    QString GetDescription() const override;
    QString GetExtension() const override { return QStringLiteral("pdf"); }

    void EndPage() override;
    void Finish() override;

    void StartDocument() override;
    void PageBegin() override;
    void TextOutput(const TKsQrTextRec& rec) override;
    void WriteBox(const TKsRect& position, TColor color, bool filled, const TQRFrame* frame) override;
    void WritePicture(TQRPrintable* printable, const TKsRect& position, const QImage* bitmap, bool frameAfter) override;
    void FinishDocument() override;
    // Points (x / 254 * 72); vertical positions flipped on the page height.
    double XUnit(double x) const override;
    double YUnit(double y) const override;
    // Fixed point with 4 decimals and "." whatever the locale.
    QString NumberText(double value) const override;
    // \ ( ) escaped with a backslash; a carriage return as \r.
    QString EscapeString(const QString& text) const override;

    // The moment the document information records; the current time unless
    // set (tests fix it, with its offset from UTC).
    void SetCreationTime(const QDateTime& time) { creationTime_ = time; }
    // "yyyymmddhhnnss" and the zone, e.g. "20240131235959+05'30'".
    static QString PdfDate(const QDateTime& time);
    // A document-information string with its parentheses: escaped ASCII, or
    // UTF-16BE with a byte-order mark when it has other characters.
    static QByteArray InfoString(const QString& text);

    // Object numbers given so far (the counter).
    int ObjectCount() const { return counter_; }

private:
    struct TPdfFont {
        QString pdfName;  // "TimesNewRoman,BoldItalic"
        int object = 0;
        bool unicode = false;  // Type0 with an embedded subset
        std::shared_ptr<TPdfFontFile> file;
        std::map<unsigned, char32_t> glyphs;  // used glyph -> its character
        QString faceName;
        bool bold = false;
        bool italic = false;
    };
    struct TPdfImage {
        int object = 0;
        const TObject* source = nullptr;
    };
    struct TPageImage {
        qint64 offset = 0;  // inside the page's image bytes
        int object = 0;
    };

    int NextObject() { return ++counter_; }
    int FontIndex(const TKsQrTextRec& rec, bool unicode);
    QByteArray Rgb(TColor color) const;
    QByteArray Num(double value) const { return NumberText(value).toLatin1(); }
    QByteArray FramePiece(const TKsRect& r, const TQRFrame& frame) const;
    QByteArray ImageObject(int index, int object, const QImage& image, QByteArray& data) const;
    // Object bytes: "n 0 obj", the text (a dictionary in << >>), "endobj" when closed.
    static QByteArray ObjectBytes(int number, const QByteArray& text, bool dictionary, bool close);
    void WriteObject(int number, const QByteArray& text, bool dictionary = true, bool close = true);
    void WriteRaw(const QByteArray& bytes);
    void WritePage();
    void WriteFonts(std::vector<int>& extra);
    // Runs a step that writes; a failure marks the filter failed and says why.
    template <class F>
    void Guarded(F step);
    void WritePageContent(const QByteArray& piece) override { content_ += piece; }

    const TKsQRPDFSettings& Settings() const;

    std::unique_ptr<TAtomicFileStream> file_;
    QByteArray content_;
    QByteArray imageData_;
    std::vector<TPdfFont> fonts_;
    std::map<QString, int> fontIndex_;
    std::vector<TPdfImage> images_;
    std::vector<TPageImage> pageImages_;
    std::vector<qint64> offsets_;  // by object number; -1 until written
    int counter_ = 5;
    QByteArray kids_;
    int pageObject_ = 0;
    int contentsObject_ = 0;
    int lengthObject_ = 0;
    int pages_ = 0;
    bool pageOpen_ = false;
    QDateTime creationTime_;
};

}  // namespace lum
