/*
 * Registers the four printables with their stored properties and implements how they print, on top
 * of the engine's base classes. The image draws its frame before its picture. The rich text reads
 * and writes its text as a length-prefixed RTF blob called BinaryLines. The field text puts its
 * own handler into OnPrint between Prepare and Unprepare, so it can blank a value equal to the
 * last one printed. The parameter label finds its query parameter by name in Prepare, refreshes
 * its text in Print when Finished, and shows the parameter name as its caption again after
 * Unprepare.
 */
#include "engine/printables/lum_printables.h"

#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/core/filer.h"
#include "framework/data/field_types.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/format/date_time_format.h"
#include "framework/format/number_format.h"
#include "framework/graphics/canvas.h"

#include <QtEndian>

namespace lum {

LUM_REGISTER(TLumQRImage)

LUM_REGISTER(TLumQRRichText)

LUM_REGISTER(TLumQrDbText, Prop("PrintDuplicates", &Self::PrintDuplicates, &Self::SetPrintDuplicates).Default(false))

// clang-format off
LUM_REGISTER(TLumQRParam,
    LUM_QR_TEXT_PROPS,
    Prop("Mask",      &Self::Mask, &Self::SetMask),
    Prop("ParamName", &Self::ParamName, &Self::SetParamName),
    Prop("Query",     &Self::Query, &Self::SetQuery))
// clang-format on

// ---------------------------------------------------------------- TLumQRImage

TLumQRImage::TLumQRImage(TComponent* owner) : TQRImage(owner) {}

void TLumQRImage::Print(double ofsX, double ofsY)
{
    // Nothing prints without a report or a printer, or when IsEnabled answers false.
    if (!ParentReport() || !QRPrinter() || !IsEnabled())
        return;
    // The frame goes first, under the picture.
    TQRPrintable::Print(ofsX, ofsY);
    PrintPicture(ofsX, ofsY);
}

void TLumQRImage::Paint(TCanvas& canvas)
{
    // While a run is prepared, the design look is not painted at all.
    if (IsPrinting())
        return;
    // Whatever lies behind shows through around the picture.
    if (!Transparent())
        SetControlStyle(ControlStyle() - TControlStyle{csOpaque});
    TQRPrintable::Paint(canvas);
    PaintPicture(canvas);
    // Only the designer sees the dashed outline of the box, and the pen goes back to solid
    // afterwards.
    if (IsDesigning()) {
        canvas.Pen()->SetStyle(psDash);
        canvas.Pen()->SetColor(clBlack);
        canvas.Pen()->SetWidth(1);
        canvas.Brush()->SetStyle(bsClear);
        canvas.Rectangle(ClientRect());
        canvas.Pen()->SetStyle(psSolid);
    }
}

// ---------------------------------------------------------------- TLumQRRichText

QByteArray QREncodeBinaryLines(const QByteArray& rtf)
{
    // The four zero bytes are then overwritten with the length: a 10-byte RTF gives 14 bytes, the
    // length 10 in little-endian order followed by the text.
    QByteArray out(4, '\0');
    qToLittleEndian<qint32>(static_cast<qint32>(rtf.size()), out.data());
    out.append(rtf);
    return out;
}

std::optional<QByteArray> QRDecodeBinaryLines(const QByteArray& data)
{
    if (data.size() < 4)
        return std::nullopt;
    const qint32 n = qFromLittleEndian<qint32>(data.constData());
    // Worked: 14 bytes with a stored length of 10 give the last 10 bytes, while a stored length of
    // 11 exceeds the 10 bytes after the header and gives nothing.
    if (n <= 0 || n > data.size() - 4)
        return std::nullopt;
    return data.mid(4, n);
}

TLumQRRichText::TLumQRRichText(TComponent* owner) : TQRCustomRichText(owner) {}

void TLumQRRichText::DefineProperties(TFiler& filer)
{
    // The base's properties are defined first, and BinaryLines is added beside them.
    TQRCustomRichText::DefineProperties(filer);
    TQRRichEdit* edit = RichEdit();
    filer.DefineBinaryProperty(
        QStringLiteral("BinaryLines"),
        [edit](const QByteArray& data) {
            // A length of 0, or one the data cannot hold, keeps the text.
            if (const std::optional<QByteArray> rtf = QRDecodeBinaryLines(data)) {
                // Plain-text mode is switched off before loading, so the bytes are read as RTF.
                edit->SetPlainText(false);
                edit->LoadFromBytes(*rtf);
            }
        },
        [edit] {
            // Saving also switches to RTF, and the last argument passed to DefineBinaryProperty is
            // true only while the editor holds at least one line.
            edit->SetPlainText(false);
            return QREncodeBinaryLines(edit->SaveToBytes());
        },
        edit->Lines()->Count() > 0);
}

// ---------------------------------------------------------------- TLumQrDbText

namespace {

// The values compare at most this long.
constexpr int kCompareLength = 255;

QString CutForCompare(const QString& s)
{
    if (s.size() <= kCompareLength)
        return s;
    // Never half a surrogate pair.
    const int n = s.at(kCompareLength - 1).isHighSurrogate() ? kCompareLength - 1 : kCompareLength;
    return s.left(n);
}

}  // namespace

TLumQrDbText::TLumQrDbText(TComponent* owner) : TQRDBText(owner) {}

void TLumQrDbText::Prepare()
{
    TQRDBText::Prepare();
    lastText_.clear();
    lastPassFinal_ = false;
    // The user's handler is captured only on the first Prepare; a second Prepare before Unprepare
    // would otherwise store OwnPrint as the user's handler, and OwnPrint would then call itself.
    if (!prepared_) {
        userOnPrint_ = OnPrint;
        prepared_ = true;
    }
    // It is installed again on every Prepare, so OnPrint points at OwnPrint for as long as the
    // control is prepared.
    OnPrint = TQRLabelOnPrintEvent(this, &TLumQrDbText::OwnPrint);
}

void TLumQrDbText::Unprepare()
{
    if (prepared_) {
        // The user's handler goes back and the copy is dropped, so the next Prepare captures
        // whatever OnPrint holds then.
        OnPrint = userOnPrint_;
        userOnPrint_ = {};
        prepared_ = false;
    }
    TQRDBText::Unprepare();
}

void TLumQrDbText::OwnPrint(TObject* sender, QString& value)
{
    // The user's handler runs first, so the comparison sees the text that handler produced.
    if (userOnPrint_)
        userOnPrint_(sender, value);
    // Each pass of a run compares from its own first record.
    if (TCustomQReport* report = ParentReport(); report && report->FinalPass() != lastPassFinal_) {
        lastPassFinal_ = report->FinalPass();
        lastText_.clear();
    }
    const QString cut = CutForCompare(value);
    // With PrintDuplicates off, "Abc", "ABC", "ABC", "x" print as "Abc", empty, empty, "x",
    // because a blanked value leaves lastText_ unchanged.
    if (printDuplicates_ || cut.compare(lastText_, Qt::CaseInsensitive) != 0)
        lastText_ = cut;
    else
        value.clear();
}

// ---------------------------------------------------------------- TLumQRParam

TLumQRParam::TLumQRParam(TComponent* owner) : TQRCustomLabel(owner) {}

void TLumQRParam::SetQuery(TQuery* query)
{
    query_ = query;
    Invalidate();
}

void TLumQRParam::SetParamName(const QString& v)
{
    paramName_ = v;
    // The caption shows the parameter name until a run replaces it.
    SetCaption(v);
}

void TLumQRParam::SetMask(const QString& v)
{
    mask_ = v;
    Invalidate();
}

void TLumQRParam::Prepare()
{
    TQRCustomLabel::Prepare();
    TQuery* query = Query();
    // The parameter is looked up again on each Prepare; with no query or no matching name, Param
    // is empty and the type is ftUnknown.
    param_ = query ? query->Params()->FindParam(paramName_) : nullptr;
    const TFieldType type = Param() ? Param()->DataType() : ftUnknown;
    isMemo_ = type == ftBlob || type == ftMemo || type == ftFmtMemo;
    // Memo and blob values print through Lines instead of the caption, which is what
    // GetCaptionBased reports.
    if (isMemo_)
        SetPrintCaption(QString());
}

QString TLumQRParam::ParamText() const
{
    const TParam* param = Param();
    if (!param || param->IsNull())
        return {};
    // Any conversion error while reading the parameter gives empty text.
    try {
        switch (param->DataType()) {
        case ftString:
        case ftFixedChar:
        case ftWideString: return param->AsString();
        case ftSmallint:
        case ftInteger:
        case ftWord:
        case ftLargeint:
        case ftAutoInc:
            // Without a mask the whole integer, not a float's digits.
            if (mask_.isEmpty())
                return param->AsString();
            return FormatFloat(mask_, param->AsFloat());
        case ftFloat:
        case ftCurrency:
        case ftBCD: return FormatFloat(mask_, param->AsFloat());
        case ftDate:
        case ftTime:
        case ftDateTime: return FormatDateTime(mask_, param->AsDateTime());
        default: return {};
        }
    } catch (const Exception&) {
        return {};
    }
}

void TLumQRParam::Print(double ofsX, double ofsY)
{
    if (!IsEnabled())
        return;
    // The text is refreshed only when the previous content is finished; while content continues on
    // a fresh column or page, the text set earlier is kept.
    if (Finished()) {
        if (isMemo_) {
            QString text;
            try {
                if (const TParam* param = Param(); param && !param->IsNull()) {
                    text = param->AsString();
                    // When reading the value as a string gives nothing, the blob bytes are used
                    // instead, read as UTF-8.
                    if (text.isEmpty())
                        text = QString::fromUtf8(param->AsBlob());
                }
            } catch (const Exception&) {
                text.clear();
            }
            Lines()->SetText(text);
        } else {
            SetPrintCaption(ParamText());
        }
    }
    TQRCustomLabel::Print(ofsX, ofsY);
}

void TLumQRParam::Unprepare()
{
    param_.Reset();
    if (isMemo_)
        Lines()->Clear();
    isMemo_ = false;
    TQRCustomLabel::Unprepare();
    // The caption goes back to the parameter name after the base's Unprepare, as at design time.
    SetCaption(paramName_);
}

}  // namespace lum
