/*
 * Ties a control to a rich-text document. TRichEditStrings reads and edits the owner's paragraphs
 * as lines, wrapping each edit in Changing and Changed so that the owner repaints and raises
 * OnChange. TCustomRichEdit keeps the document's default character format in step with its font
 * and the default paragraph alignment with Alignment, loads and saves bytes as RTF or plain text
 * according to PlainText, and paints by turning its client area into twips for FormatRange.
 */
#include "framework/richedit/rich_edit.h"

#include "framework/controls/standard_props.h"
#include "framework/core/cp1252.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/text_metrics.h"
#include "framework/richedit/rich_layout.h"
#include "framework/richedit/rtf_reader.h"
#include "framework/richedit/rtf_writer.h"
#include "framework/streams/stream.h"

namespace lum {

LUM_REGISTER(TRichEditStrings)
LUM_REGISTER(TCustomRichEdit)
// clang-format off
LUM_REGISTER(TRichEdit,
    LUM_PROPS_ALIGN,
    Prop("Alignment", &Self::Alignment, &Self::SetAlignment).Default(taLeftJustify),
    LUM_PROPS_COLOR(clWindow, false),
    Prop("Lines",     &Self::Lines, &Self::SetLines),
    Prop("PlainText", &Self::PlainText, &Self::SetPlainText).Default(false),
    LUM_PROPS_TAB_ORDER,
    LUM_PROPS_TAB_STOP(true),
    LUM_PROPS_FONT_HINT_VISIBLE,
    Prop("OnChange",  &Self::GetOnChange, &Self::SetOnChange))
// clang-format on

namespace {

// Any value but right or centre, left included, gives Left, so a control's alignment never makes a
// paragraph Justify.
TRichAlign RichAlignOf(TAlignment a)
{
    switch (a) {
    case taRightJustify: return TRichAlign::Right;
    case taCenter: return TRichAlign::Center;
    default: return TRichAlign::Left;
    }
}

}  // namespace

// ---------------------------------------------------------------- lines

TRichDocument& TRichEditStrings::Document() const
{
    // Strings with no owner all share this one function-local document.
    static TRichDocument none;
    return owner_ ? owner_->Document() : none;
}

int TRichEditStrings::Count() const { return static_cast<int>(Document().Paragraphs().size()); }

QString TRichEditStrings::Get(int index) const
{
    if (index < 0 || index >= Count())
        IndexError(index);
    return Document().Paragraphs()[static_cast<size_t>(index)].Text();
}

void TRichEditStrings::Put(int index, const QString& s)
{
    if (index < 0 || index >= Count())
        IndexError(index);
    Changing();
    TRichParagraph& p = Document().Paragraphs()[static_cast<size_t>(index)];
    // The new text takes the first run's character format, or the default one for a paragraph
    // without runs; the paragraph format stays, every old run, pictures included, goes, and an
    // empty s leaves no runs.
    const TRichCharFormat format = p.runs.empty() ? Document().DefaultFormat() : p.runs.front().format;
    p.runs.clear();
    if (!s.isEmpty())
        p.runs.push_back(TRichRun{s, format, nullptr});
    Changed();
}

void TRichEditStrings::Insert(int index, const QString& s)
{
    if (index < 0 || index > Count())
        IndexError(index);
    Changing();
    // An index equal to Count appends; the new paragraph takes both default formats.
    TRichParagraph p;
    p.format = Document().DefaultParaFormat();
    if (!s.isEmpty())
        p.runs.push_back(TRichRun{s, Document().DefaultFormat(), nullptr});
    auto& paragraphs = Document().Paragraphs();
    paragraphs.insert(paragraphs.begin() + index, std::move(p));
    Changed();
}

void TRichEditStrings::Delete(int index)
{
    if (index < 0 || index >= Count())
        IndexError(index);
    Changing();
    auto& paragraphs = Document().Paragraphs();
    paragraphs.erase(paragraphs.begin() + index);
    Changed();
}

void TRichEditStrings::Clear()
{
    if (Count() == 0)
        return;
    Changing();
    Document().Clear();
    Changed();
}

void TRichEditStrings::SetText(const QString& text)
{
    // Changed returns early while the update count is above zero, so the load sends no notice
    // through it.
    BeginUpdate();
    LoadRichText(Document(), text);
    EndUpdate();
}

void TRichEditStrings::Changed()
{
    if (UpdateCount() > 0)
        return;
    // Lines read one by one (from a report file) may spell out RTF.
    if (Count() > 0 && IsRtf(Get(0)))
        LoadRichText(Document(), Document().PlainText(QStringLiteral("\r\n")));
    if (owner_)
        owner_->DocumentChanged();
    TStrings::Changed();
}

// ---------------------------------------------------------------- the control

TCustomRichEdit::TCustomRichEdit(TComponent* owner)
    : TWinControl(owner), lines_(std::make_unique<TRichEditStrings>(this))
{
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    SetBounds(0, 0, 185, 89);
    SetParentColor(false);
    SetColor(clWindow);
    // New text in the default format follows the control's font; FontChanged finds runs that still
    // follow it by comparing against this value.
    document_.SetDefaultFormat(FormatOfFont());
}

TCustomRichEdit::~TCustomRichEdit() = default;

void TCustomRichEdit::SetDocument(const TRichDocument& document)
{
    // Only the paragraphs are copied; the control's default formats stay as they are.
    document_.Paragraphs() = document.Paragraphs();
    DocumentChanged();
}

void TCustomRichEdit::DocumentChanged()
{
    Invalidate();
    if (OnChange)
        OnChange(this);
}

TRichCharFormat TCustomRichEdit::FormatOfFont() const
{
    const TFont* font = Font();
    TRichCharFormat f;
    f.face = font->Name();
    const int points = font->Size();
    // Points are doubled and kept within 2 to 3276 half points, e.g. 12 pt gives 24; a size of
    // zero or below falls back to 20.
    f.halfPoints = points > 0 ? std::clamp(points * 2, 2, 3276) : 20;
    f.bold = font->Style().Contains(fsBold);
    f.italic = font->Style().Contains(fsItalic);
    f.underline = font->Style().Contains(fsUnderline);
    f.strike = font->Style().Contains(fsStrikeOut);
    f.charset = font->Charset() == DEFAULT_CHARSET ? 0 : font->Charset();
    f.color = font->Color() == clWindowText ? clDefault : font->Color();
    return f;
}

void TCustomRichEdit::FontChanged()
{
    const TRichCharFormat old = document_.DefaultFormat();
    const TRichCharFormat now = FormatOfFont();
    // Only runs equal to the old default in every field switch; a run that differs, say by being
    // bold, keeps its own format. Normalize then joins runs the switch made equal.
    if (!(old == now)) {
        for (TRichParagraph& p : document_.Paragraphs())
            for (TRichRun& r : p.runs)
                if (r.format == old)
                    r.format = now;
        document_.SetDefaultFormat(now);
        document_.Normalize();
    }
    TWinControl::FontChanged();
}

void TCustomRichEdit::SetAlignment(TAlignment value)
{
    // Both values go through RichAlignOf, so a change that maps to the same paragraph alignment
    // only stores the value and notifies no one.
    const TRichAlign old = RichAlignOf(alignment_);
    const TRichAlign now = RichAlignOf(value);
    alignment_ = value;
    if (old == now)
        return;
    TRichParaFormat para = document_.DefaultParaFormat();
    para.align = now;
    document_.SetDefaultParaFormat(para);
    // Paragraphs whose alignment differs from the old default were set on their own and keep it.
    for (TRichParagraph& p : document_.Paragraphs())
        if (p.format.align == old)
            p.format.align = now;
    DocumentChanged();
}

void TCustomRichEdit::LoadFromBytes(QByteArrayView bytes)
{
    // PlainText picks the reader: with it the bytes are decoded as text, without it they go to the
    // RTF reader.
    if (plainText_)
        document_.SetPlainText(DecodeTextBytes(bytes));
    else
        LoadRichText(document_, bytes);
    DocumentChanged();
}

QByteArray TCustomRichEdit::SaveToBytes() const
{
    if (!plainText_)
        return WriteRtf(document_);
    // Paragraphs are joined with CR LF; the text is written as CP1252 when every character has a
    // CP1252 byte, and as UTF-8 otherwise.
    const QString text = document_.PlainText(QStringLiteral("\r\n"));
    bool lossless = true;
    const QByteArray bytes = EncodeCp1252(text, &lossless);
    return lossless ? bytes : text.toUtf8();
}

void TCustomRichEdit::LoadFromStream(TStream& stream) { LoadFromBytes(stream.ReadBytes(stream.Remaining())); }

void TCustomRichEdit::SaveToStream(TStream& stream) const { stream.WriteBytes(SaveToBytes()); }

void TCustomRichEdit::Paint(TCanvas& canvas)
{
    canvas.Brush()->SetStyle(bsSolid);
    canvas.Brush()->SetColor(Color());
    canvas.FillRect(ClientRect());
    const TRect client = ClientRect();
    const int ppiX = canvas.PixelsPerInchX();
    const int ppiY = canvas.PixelsPerInchY();
    const TRect twips = Rect(PixelsToTwips(client.Left, ppiX), PixelsToTwips(client.Top, ppiY),
                             PixelsToTwips(client.Right, ppiX), PixelsToTwips(client.Bottom, ppiY));
    const int saved = canvas.SaveDC();
    // The clip keeps text inside the client area; the empty page rectangle leaves the height to
    // the client area, and layout starts at position 0.
    canvas.IntersectClipRect(client);
    FormatRange(document_, canvas, twips, TRect{}, 0, true);
    canvas.RestoreDC(saved);
}

}  // namespace lum
