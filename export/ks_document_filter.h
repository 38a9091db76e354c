// TKsQRDocumentFilter: the base of the filters that rebuild a page as
// positioned texts, boxes and pictures (HTML, PDF, RTF). Texts come through
// TextOut as records; the export variants of the printables also report
// themselves before and after they print, so their texts are gathered into
// a block with its box, and the blocks of a band into the band's text.
//
// Where output goes: while a printable reports itself (between
// BeforePrintable and its After slot) its text lines are kept in the line
// list; inside a band (BeginBand .. EndBand) blocks are kept in the band
// text, which EndBand writes after the band's own box; anything else goes
// straight to the page through WritePageContent.
#pragma once

#include "export/ks_export_filter.h"

#include <QByteArray>
#include <QList>
#include <QPointF>

#include <memory>
#include <unordered_map>

namespace lum {

class TQRCustomBand;
class TQRFrame;
class TTextMeasure;

// Style bits of a text record.
constexpr int kKsBold = 1;
constexpr int kKsItalic = 2;
constexpr int kKsUnderline = 4;
constexpr int kKsStrikeOut = 8;

// One text line as the filters write it.
struct TKsQrTextRec {
    QString Text;          // escaped by the filter's EscapeString
    QString OriginalText;  // as it was sent
    double Left = 0;       // converted by XUnit / YUnit
    double Top = 0;
    double Width = 0;   // measured in its font on the screen, converted
    double Height = 0;  // the font's line height on the screen, converted
    double Ascent = 0;  // the font's ascent on the screen, converted
    QString FontName;
    int FontSize = 0;  // points
    TColor FontColor = clBlack;
    int FontStyle = 0;  // kKsBold | kKsItalic | kKsUnderline | kKsStrikeOut
    TAlignment Alignment = taLeftJustify;
    TColor BackgroundColor = clWhite;
};

// A rectangle in the filter's output units.
struct TKsRect {
    double Left = 0;
    double Top = 0;
    double Width = 0;
    double Height = 0;
};

class TKsQRDocumentFilter : public TKsQRExportFilter {
    LUM_OBJECT(TKsQRDocumentFilter, TKsQRExportFilter)
public:
    explicit TKsQRDocumentFilter(const QString& fileName);
    ~TKsQRDocumentFilter() override;

    void Start(int paperWidth, int paperHeight, TFont* font) override;
    // An open band is written first.
    void EndPage() override;
    void Finish() override;
    // Unless failed: the record goes to TextOutput, and the printable being
    // reported gets one more line.
    void TextOut(double x, double y, TFont* font, TColor backgroundColor, TAlignment alignment,
                 const QString& text) override;

    // The slots, in order. Positions given to them are tenths of a
    // millimetre on the page; ofsX and ofsY are the band's offset.
    // 1. The printable painted into a bitmap, written as a picture.
    virtual void WritePrintableAsPicture(TQRPrintable* printable, double ofsX, double ofsY);
    // 2. A picture block: from bitmap (rich text) or, without one, from the
    //    printable's own picture; frameAfter draws the printable's frame on it.
    virtual void WritePicture(TQRPrintable* printable, const TKsRect& position, const QImage* bitmap, bool frameAfter);
    // 3. A box: its colour when filled, and the sides its frame draws.
    virtual void WriteBox(const TKsRect& position, TColor color, bool filled, const TQRFrame* frame);
    // 4, 5. Page positions to output units.
    virtual TKsRect ConvertRect(double left, double top, double width, double height) const;
    virtual QPointF ConvertPos(double x, double y) const;
    // 6. Text as the output needs it; the same text here.
    virtual QString EscapeString(const QString& text) const { return text; }
    // 7, 8. One position to output units: the printer's pixels here.
    virtual double XUnit(double x) const;
    virtual double YUnit(double y) const;
    // 9. A number as the output writes it: rounded to an integer here.
    virtual QString NumberText(double value) const;
    // 10.
    virtual void BeginBand(TQRCustomBand* band, double ofsX, double ofsY);
    // 11. Called at the end of Start.
    virtual void StartDocument() {}
    // 12.
    virtual void TextOutput(const TKsQrTextRec& rec) {}
    // 13. The band's box when it has a frame or a colour other than white,
    //     then the band's text.
    virtual void EndBand();
    // 14. Called by Finish unless failed.
    virtual void FinishDocument() {}
    // 15.
    virtual void BeforePrintable(TQRPrintable* printable, double ofsX, double ofsY);
    // 16. The printable's lines as one block with its box.
    virtual void AfterTextPrintable(TQRPrintable* printable, double ofsX, double ofsY, bool continues);
    // 17. A rich text's rendered range.
    virtual void AfterRichTextPrintable(TQRPrintable* printable, double ofsX, double ofsY, const QImage& bitmap,
                                        bool continues);
    // 18.
    virtual void AfterImagePrintable(TQRPrintable* printable, double ofsX, double ofsY);
    // 19. Shapes as boxes or lines.
    virtual void AfterShapePrintable(TQRPrintable* printable, double ofsX, double ofsY);

    const QString& Title() const { return title_; }
    int PrinterPageCount() const { return printerPageCount_; }
    bool InsideBand() const { return insideBand_; }
    int LineCount() const { return lineCount_; }
    // Paper size in tenths of a millimetre, as Start gave it.
    double PaperWidth() const { return paperWidth_; }
    double PaperHeight() const { return paperHeight_; }
    // The report's frame, copied at Start (null before and after the run).
    const TQRFrame* ReportFrame() const { return frame_.get(); }
    // Margins and page size converted to output units.
    double PageWidth() const { return pageWidth_; }
    double PageHeight() const { return pageHeight_; }
    double LeftMargin() const { return leftMargin_; }
    double TopMargin() const { return topMargin_; }
    double RightMargin() const { return rightMargin_; }
    double BottomMargin() const { return bottomMargin_; }
    // The page's margins in tenths of a millimetre: 0 left, 1 top, 2 right, 3 bottom.
    double MarginNative(int side) const { return side >= 0 && side < 4 ? marginsNative_[side] : 0; }

    // The text record TextOut builds, for a line at (x, y).
    TKsQrTextRec MakeTextRec(double x, double y, const TFont& font, TColor backgroundColor, TAlignment alignment,
                             const QString& text) const;

protected:
    // Where a piece goes: the printable's lines, the band's text or the page.
    void Put(const QByteArray& piece);
    // The page receives a piece.
    virtual void WritePageContent(const QByteArray& piece) {}
    // Measures on the screen device in font (cached per font).
    const TTextMeasure& ScreenMeasure(const TFont& font) const;
    // Screen pixels to tenths of a millimetre.
    static double ScreenToNative(double pixels);

private:
    // The printable's box on the page, tenths of a millimetre.
    void PrintableBox(const TQRPrintable& printable, double ofsX, double ofsY, double& left, double& top, double& width,
                      double& height) const;
    void EndBandIfLast(TQRPrintable* printable);

    QString title_;
    int printerPageCount_ = 0;
    std::unique_ptr<TQRFrame> frame_;
    double paperWidth_ = 0;
    double paperHeight_ = 0;
    double pageWidth_ = 0;
    double pageHeight_ = 0;
    double leftMargin_ = 0;
    double topMargin_ = 0;
    double rightMargin_ = 0;
    double bottomMargin_ = 0;
    double marginsNative_[4] = {0, 0, 0, 0};
    TQRPrintable* printable_ = nullptr;
    double printableX_ = 0;
    double printableY_ = 0;
    QList<QByteArray> lines_;
    int lineCount_ = 0;
    bool insideBand_ = false;
    TQRCustomBand* band_ = nullptr;
    double bandX_ = 0;
    double bandY_ = 0;
    QByteArray bandText_;
    mutable std::unordered_map<QString, std::unique_ptr<TTextMeasure>> measures_;
};

}  // namespace lum
