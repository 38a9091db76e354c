// TQRCustomLabel: the base of the text printables. It turns its text into
// formatted lines (word wrap, automatic width, alignment), paints them at
// design time and prints them at a band's offset, growing the band line by
// line when AutoStretch is on and continuing on the next page otherwise.
#pragma once

#include "engine/printables/printable.h"
#include "engine/printables/text_layout.h"
#include "framework/core/strings.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace lum {

class TCanvas;
class TMeasureCanvas;
class TQRCustomBand;
class TReader;
class TWriter;

LUM_ENUM(TBiDiMode, bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly)

// OnPrint: the text about to print; the handler may change it (and the font).
using TQRLabelOnPrintEvent = TEvent<void(TObject* sender, QString& value)>;

// How a label measures its layout: text widths and the height of a line, in
// screen pixels at the report's zoom. Tests hand in their own.
struct TQRLabelMeasure {
    TQRTextWidth width;
    std::function<int()> lineHeight;
};

class TQRCustomLabel : public TQRPrintable {
    LUM_OBJECT(TQRCustomLabel, TQRPrintable)
public:
    explicit TQRCustomLabel(TComponent* owner);
    ~TQRCustomLabel() override;

    // True when the text comes from the print caption, false from Lines.
    virtual bool GetCaptionBased() const;
    // Rebuilds the formatted lines; at design time AutoSize also sets the
    // width and the minimum height.
    virtual void FormatLines();
    virtual void ReadFontSize(TReader& reader);
    virtual void WriteFontSize(TWriter& writer);

    // The design text; setting it also sets the print caption.
    const QString& Caption() const { return TControl::Caption(); }
    void SetCaption(const QString& v);
    // The text formatted and printed (controls overwrite it per record).
    const QString& PrintCaption() const { return printCaption_; }
    void SetPrintCaption(const QString& v);
    // Inline: a data text sets its field's text once a record.
    void SetPrintCaption(QString&& v)
    {
        printCaption_ = std::move(v);
        // While printing, Print formats right before it draws.
        if (!IsPrinting())
            FormatLines();
    }
    TStrings* Lines() const { return lines_.get(); }
    void SetLines(TStrings* lines);
    const QStringList& FormattedLines() const { return formatted_; }

    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool v);
    bool AutoStretch() const { return autoStretch_; }
    void SetAutoStretch(bool v) { autoStretch_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TBiDiMode BiDiMode() const { return biDiMode_; }
    void SetBiDiMode(TBiDiMode v);
    // The index of the next line to print while the control is unfinished.
    int CurrentLine() const { return currentLine_; }
    // The font size read from the stored "FontSize", applied after loading.
    int StoredFontSize() const { return fontSize_; }

    // The alignment text is laid out with: mirrored for right-to-left reading.
    TAlignment LayoutAlignment() const
    {
        const TAlignment a = Alignment();
        // A left-to-right label is never mirrored, whatever it prints.
        if (biDiMode_ != bdRightToLeft || !UseRightToLeftAlignment())
            return a;
        if (a == taLeftJustify)
            return taRightJustify;
        if (a == taRightJustify)
            return taLeftJustify;
        return a;
    }
    // Whether BiDiMode mirrors the alignment: only bdRightToLeft does, and a
    // control may refuse it for its kind of text (never grant it otherwise).
    virtual bool UseRightToLeftAlignment() const;

    // Replaces the report's measuring (nullptr fields go back to it).
    void SetMeasure(TQRLabelMeasure measure);
    int TextWidth(const QString& text) const;
    // The zoomed height of "W" on the screen device.
    int LineHeight() const;

    TQRLabelOnPrintEvent OnPrint;
    const TQRLabelOnPrintEvent& GetOnPrint() const { return OnPrint; }
    void SetOnPrint(const TQRLabelOnPrintEvent& e) { OnPrint = e; }

    void Prepare() override;
    void Print(double ofsX, double ofsY) override;
    void Unprepare() override;
    void SetName(const QString& name) override;
    void SetParent(TWinControl* parent) override;
    void Loaded() override;
    void Paint(TCanvas& canvas) override;
    void DefineProperties(TFiler& filer) override;

protected:
    void FontChanged() override;
    void TextChanged() override;
    // The lines of a control that is not caption based, before formatting.
    virtual QStringList SourceLines() const;
    // Formats one text into the formatted lines.
    void FormatText(const QString& text);
    // Puts the formatted lines in place and applies AutoSize at design time.
    void FinishFormat();

private:
    struct TSnapshot;
    void LinesChanged(TObject* sender);
    double PrinterLineHeight(TQRPrinter& printer);
    double MeasurePrinterLineHeight(TQRPrinter& printer);
    // FinishFormat's part while printing.
    void FinishPrintFormat();
    void PrintToFilter(TCustomQReport& report, TQRPrinter& printer, double ofsX, double ofsY);
    // The line height last measured on a printer's canvas, for the canvas,
    // its resolution, the font's and the printer's scale it was measured with.
    struct TLineHeight {
        const TCanvas* canvas = nullptr;
        int pixelsPerInch = 0;
        int fontPixelsPerInch = 0;
        double yFactor = 0;
        double height = 0;
    };
    TLineHeight printerLineHeight_;
    // The screen device the layout is measured on, with the control's font.
    TMeasureCanvas& ScreenCanvas() const;

    QString printCaption_;
    QString laidOutCaption_;  // the print caption the formatted lines were made of
    std::unique_ptr<TStringList> lines_;
    QStringList formatted_;
    bool autoSize_ = true;
    bool autoStretch_ = false;
    bool wordWrap_ = true;
    TBiDiMode biDiMode_ = bdLeftToRight;
    int currentLine_ = 0;
    int fontSize_ = 0;
    // The width AutoSize asks for: the widest formatted line and the frame.
    int AutoSizeWidth() const;
    // layoutWidth_, measured first when a run left it unmeasured.
    int LayoutWidth();
    // A width LayoutWidth() does not exceed, without measuring; -1 when
    // there is none so cheap.
    int LayoutWidthBound() const;
    // The same for TextWidth.
    int TextWidthBound(const QString& text) const;

    // The width AutoSize asks for (screen pixels at zoom); applied to the
    // bounds only at design time, while printing the printer uses it, and a
    // run measures it only when a print needs it (kUnmeasured until then).
    static constexpr int kUnmeasured = -2;
    int layoutWidth_ = -1;
    bool formatting_ = false;
    bool loadedFormat_ = false;  // Loaded lays out while the loading state still holds
    TQRLabelMeasure measure_;
    std::unique_ptr<TSnapshot> snapshot_;
    mutable std::unique_ptr<TMeasureCanvas> screen_;
};

}  // namespace lum

// The published properties every text printable shares, for the classes'
// LUM_REGISTER tables.
#define LUM_QR_TEXT_PROPS                                                                                              \
    Prop("Alignment", &Self::Alignment, &Self::SetAlignment).Default(::lum::taLeftJustify),                            \
        Prop("AlignToBand", &Self::AlignToBand, &Self::SetAlignToBand).Default(false),                                 \
        Prop("AutoSize", &Self::AutoSize, &Self::SetAutoSize).Default(true),                                           \
        Prop("AutoStretch", &Self::AutoStretch, &Self::SetAutoStretch).Default(false),                                 \
        Prop("BiDiMode", &Self::BiDiMode, &Self::SetBiDiMode).Default(::lum::bdLeftToRight),                           \
        Prop("Color", &Self::Color, &Self::SetColor).Type(::lum::TColorTypeInfo()).Stored(&Self::IsColorStored),       \
        Prop("Font", &Self::Font, &Self::SetFont).Stored(&Self::IsFontStored),                                         \
        Prop("OnPrint", &Self::GetOnPrint, &Self::SetOnPrint),                                                         \
        Prop("ParentFont", &Self::ParentFont, &Self::SetParentFont).Default(true),                                     \
        Prop("Transparent", &Self::Transparent, &Self::SetTransparent).Default(false),                                 \
        Prop("WordWrap", &Self::WordWrap, &Self::SetWordWrap).Default(true)
