// TCustomRichEdit and TRichEdit: a control holding a rich-text document. Its
// Lines are the document's paragraphs as plain text (what report files
// store); its font, alignment and colour are the defaults of text that has
// no formatting of its own. It paints its text through the layout; editing
// windows convert the document for their editor.
#pragma once

#include "framework/controls/win_control.h"
#include "framework/core/strings.h"
#include "framework/richedit/rich_document.h"

#include <QByteArray>
#include <QByteArrayView>

#include <memory>

namespace lum {

class TStream;
class TCustomRichEdit;

// The paragraphs of a rich edit as lines. Setting a whole text that begins
// with "{\rtf" reads it as RTF.
class TRichEditStrings : public TStrings {
    LUM_OBJECT(TRichEditStrings, TStrings)
public:
    explicit TRichEditStrings(TCustomRichEdit* owner = nullptr) : owner_(owner) {}

    int Count() const override;
    QString Get(int index) const override;
    // The paragraph takes the text in the format of its first run.
    void Put(int index, const QString& s) override;
    TObject* GetObject(int index) const override { return nullptr; }
    void PutObject(int index, TObject* object) override {}
    void Insert(int index, const QString& s) override;
    void Delete(int index) override;
    void Clear() override;
    void SetText(const QString& text) override;

protected:
    void Changed() override;

private:
    TRichDocument& Document() const;
    TCustomRichEdit* owner_;
};

class TCustomRichEdit : public TWinControl {
    LUM_OBJECT(TCustomRichEdit, TWinControl)
public:
    explicit TCustomRichEdit(TComponent* owner);
    ~TCustomRichEdit() override;

    TRichDocument& Document() { return document_; }
    const TRichDocument& Document() const { return document_; }
    // Takes the content (not the defaults) of document.
    void SetDocument(const TRichDocument& document);
    TStrings* Lines() const { return lines_.get(); }
    void SetLines(TStrings* lines) { lines_->Assign(lines); }
    // Streams load and save plain text instead of RTF.
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool v) { plainText_ = v; }
    // Paragraphs that kept the default alignment follow a change of it.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

    // The rest of stream as RTF (or plain text when it does not begin with
    // "{\rtf", or with PlainText); saved as RTF, or plain text with PlainText.
    void LoadFromStream(TStream& stream);
    void SaveToStream(TStream& stream) const;
    void LoadFromBytes(QByteArrayView bytes);
    QByteArray SaveToBytes() const;

    // The document changed: repaint and tell OnChange.
    void DocumentChanged();
    TNotifyEvent OnChange;
    const TNotifyEvent& GetOnChange() const { return OnChange; }
    void SetOnChange(const TNotifyEvent& e) { OnChange = e; }

    // The control's colour behind the text laid out in its client area.
    void Paint(TCanvas& canvas) override;

protected:
    // Text without formatting of its own takes the new font.
    void FontChanged() override;

private:
    TRichCharFormat FormatOfFont() const;

    TRichDocument document_;
    std::unique_ptr<TRichEditStrings> lines_;
    bool plainText_ = false;
    TAlignment alignment_ = taLeftJustify;
};

class TRichEdit : public TCustomRichEdit {
    LUM_OBJECT(TRichEdit, TCustomRichEdit)
public:
    using TCustomRichEdit::TCustomRichEdit;
};

}  // namespace lum
