// TKsQRRTFFilter: a report as one Rich Text Format file in which every text
// is a frame placed on its page, and boxes, lines and pictures are drawing
// shapes, so the pages keep their printed layout. Positions are twips. The
// body of all pages is collected (a long one spills to a temporary file)
// and the file is written at the finish, header first, since the font and
// colour tables are known only then.
#pragma once

#include "export/ks_document_filter.h"

#include <QDateTime>

#include <map>
#include <memory>
#include <vector>

class QTemporaryFile;

namespace lum {

class TKsQRRTFSettings;

class TKsQRRTFFilter : public TKsQRDocumentFilter {
    LUM_OBJECT(TKsQRRTFFilter, TKsQRDocumentFilter)
public:
    explicit TKsQRRTFFilter(const QString& fileName);
    ~TKsQRRTFFilter() override;

    QString GetDescription() const override { return QStringLiteral("Rich Text Format"); }
    QString GetExtension() const override { return QStringLiteral("rtf"); }

    void EndPage() override;
    void Finish() override;

    void StartDocument() override;
    void PageBegin() override;
    void TextOutput(const TKsQrTextRec& rec) override;
    void WriteBox(const TKsRect& position, TColor color, bool filled, const TQRFrame* frame) override;
    void WritePicture(TQRPrintable* printable, const TKsRect& position, const QImage* bitmap, bool frameAfter) override;
    void FinishDocument() override;
    void BeforePrintable(TQRPrintable* printable, double ofsX, double ofsY) override;
    void AfterTextPrintable(TQRPrintable* printable, double ofsX, double ofsY, bool continues) override;
    void AfterRichTextPrintable(TQRPrintable* printable, double ofsX, double ofsY, const QImage& bitmap,
                                bool continues) override;
    void AfterImagePrintable(TQRPrintable* printable, double ofsX, double ofsY) override;
    // Rectangles and lines as drawing shapes; other shapes as boxes.
    void AfterShapePrintable(TQRPrintable* printable, double ofsX, double ofsY) override;
    // Twips: tenths of a millimetre x 1440 / 254.
    double XUnit(double x) const override;
    double YUnit(double y) const override;
    // \ { } escaped; characters outside code page 1252 as \uN?.
    QString EscapeString(const QString& text) const override;

    // The moment \creatim records; the current time unless set.
    void SetCreationTime(const QDateTime& time) { creationTime_ = time; }
    // The body spills to a temporary file beyond this many bytes.
    void SetSpillLimit(qint64 bytes) { spillLimit_ = bytes; }
    bool Spilled() const { return spill_ != nullptr; }

    // Indexes into the tables, adding the entry at first use.
    int FontIndex(const QString& name);
    int ColorIndex(TColor color);
    // The header: tables, information, page size, margins and borders.
    QByteArray Header();
    // The bytes of a DIB (header and bottom-up rows of 24 bits).
    static QByteArray DibBytes(const QImage& image);

private:
    const TKsQRRTFSettings& Settings() const;
    QByteArray Num(double value) const { return NumberText(value).toLatin1(); }
    QByteArray Twips(double native) const { return Num(native * 1440.0 / 254.0); }
    QByteArray BorderFormat(const TQRFrame& frame);
    QByteArray TextFrame(const std::vector<TKsQrTextRec>& lines);
    // A drawing shape of the given kind with its properties.
    QByteArray Shape(const TKsRect& r, const QByteArray& properties) const;
    QByteArray LineProperties(const TQRFrame* frame) const;
    void Append(const QByteArray& bytes);
    void WritePageContent(const QByteArray& piece) override { Append(piece); }

    std::vector<QString> fonts_;
    std::map<QString, int> fontIndex_;
    std::vector<TColor> colors_;
    std::map<TColor, int> colorIndex_;
    QByteArray body_;
    std::unique_ptr<QTemporaryFile> spill_;
    qint64 spillLimit_ = 8 << 20;
    std::vector<TKsQrTextRec> pending_;
    bool inPrintable_ = false;
    bool pageOpen_ = false;
    bool pageToClose_ = false;
    QDateTime creationTime_;
};

}  // namespace lum
