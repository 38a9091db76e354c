// The rich-text printables. TQRCustomRichText lays its text out on the
// printer's own device and prints the whole lines that fit; with AutoStretch
// inside a band it grows the band 50 report units at a time and carries
// what is left to the next page or column. The text is held by a rich-edit
// child one pixel inside the control (or by ParentRichEdit); TQRDBRichText
// loads a memo or blob field, RTF or plain, for every record.
//
// State while a report runs: finished (the next print starts at 0) ->
// unfinished (the next print starts at LastPosition) -> finished. A print
// that places no line sets noProgress_; a second one in a row prints the
// line clipped and finishes, so a line too large for any page ends.
#pragma once

#include "engine/printables/field_link.h"
#include "engine/printables/printable.h"
#include "framework/richedit/rich_edit.h"

#include <memory>

namespace lum {

// The rich edit a rich-text printable owns: no border, white.
class TQRRichEdit : public TCustomRichEdit {
    LUM_OBJECT(TQRRichEdit, TCustomRichEdit)
public:
    explicit TQRRichEdit(TComponent* owner);
};

class TQRCustomRichText : public TQRPrintable {
    LUM_OBJECT(TQRCustomRichText, TQRPrintable)
public:
    // Growth of the band per step, in report units (tenths of a millimetre).
    static constexpr double kStretchStep = 50;

    explicit TQRCustomRichText(TComponent* owner);
    ~TQRCustomRichText() override;

    TQRRichEdit* RichEdit() const { return richEdit_; }
    // Where the text comes from: the child unless another control is named.
    virtual TCustomRichEdit* Source() const { return richEdit_; }

    // Alignment, colour and font are the child's.
    void SetAlignment(TAlignment value) override;
    TColor RichColor() const { return richEdit_->Color(); }
    void SetRichColor(TColor value) { richEdit_->SetColor(value); }
    TFont* RichFont() const { return richEdit_->Font(); }
    void SetRichFont(TFont* font) { richEdit_->Font()->Assign(font); }
    bool IsRichFontStored() const { return !richEdit_->ParentFont(); }
    bool AutoStretch() const { return autoStretch_; }
    void SetAutoStretch(bool value) { autoStretch_ = value; }
    // The first character the next print starts with while unfinished.
    int LastPosition() const { return lastPosition_; }

    void Prepare() override;
    void Print(double ofsX, double ofsY) override;
    void Unprepare() override;
    // The range the last print placed, laid out again into image, which
    // covers the box that print filled (the whole text in the control's box
    // before any print).
    void PaintOntoBitmap(QImage& image) const override;
    // The height of the box the last print filled, grown band included, in
    // report units (the control's height before any print).
    double PrintedHeight() const;

protected:
    void BoundsChanged() override;
    // Called at the start of each record's print (not for its continuation).
    virtual void LoadRecord() {}

private:
    TQRRichEdit* richEdit_;
    bool autoStretch_ = false;
    int lastPosition_ = 0;
    bool noProgress_ = false;
    // The range the last print placed: [printStart_, printEnd_).
    int printStart_ = 0;
    int printEnd_ = -1;  // -1: nothing printed yet
    double printedHeight_ = 0;
};

class TQRRichText : public TQRCustomRichText {
    LUM_OBJECT(TQRRichText, TQRCustomRichText)
public:
    explicit TQRRichText(TComponent* owner);

    // The child's paragraphs as plain lines: what report files store.
    TStrings* Lines() const { return RichEdit()->Lines(); }
    void SetLines(TStrings* lines) { RichEdit()->Lines()->Assign(lines); }
    TCustomRichEdit* ParentRichEdit() const { return parentRichEdit_.Get(); }
    void SetParentRichEdit(TCustomRichEdit* edit) { parentRichEdit_ = edit; }
    TCustomRichEdit* Source() const override;

private:
    TWeak<TCustomRichEdit> parentRichEdit_;
};

class TQRDBRichText : public TQRCustomRichText {
    LUM_OBJECT(TQRDBRichText, TQRCustomRichText)
public:
    explicit TQRDBRichText(TComponent* owner);
    ~TQRDBRichText() override;

    TDataSet* DataSet() const { return link_.DataSet(); }
    void SetDataSet(TDataSet* dataSet) { link_.SetDataSet(dataSet); }
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name) { link_.SetDataField(name); }
    TField* Field() { return link_.Field(); }

    void Prepare() override;
    void Unprepare() override;

protected:
    void LoadRecord() override;

private:
    TQRFieldLink link_;
    bool textField_ = false;  // a memo or blob field: its contents are the text
    std::unique_ptr<TRichDocument> saved_;
};

}  // namespace lum
