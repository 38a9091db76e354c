// The program's own printables beside the engine's: TLumQRImage (a picture
// that draws its frame first), TLumQRRichText (rich text kept inside the
// report file as "BinaryLines"), TLumQrDbText (a field text that can blank
// repeated values) and TLumQRParam (the value of a query parameter).
#pragma once

#include "engine/printables/custom_label.h"
#include "engine/printables/db_text.h"
#include "engine/printables/images.h"
#include "engine/printables/rich_text.h"

#include <optional>

namespace lum {

class TParam;
class TQuery;

class TLumQRImage : public TQRImage {
    LUM_OBJECT(TLumQRImage, TQRImage)
public:
    explicit TLumQRImage(TComponent* owner);

    void Print(double ofsX, double ofsY) override;
    void Paint(TCanvas& canvas) override;
};

// "BinaryLines": a 32-bit little-endian signed length N, then N bytes of
// the text as RTF. A length that is negative or runs past the data reads
// as nothing.
QByteArray QREncodeBinaryLines(const QByteArray& rtf);
std::optional<QByteArray> QRDecodeBinaryLines(const QByteArray& data);

class TLumQRRichText : public TQRCustomRichText {
    LUM_OBJECT(TLumQRRichText, TQRCustomRichText)
public:
    explicit TLumQRRichText(TComponent* owner);

    void DefineProperties(TFiler& filer) override;
};

class TLumQrDbText : public TQRDBText {
    LUM_OBJECT(TLumQrDbText, TQRDBText)
public:
    explicit TLumQrDbText(TComponent* owner);

    // Off: a value equal to the one printed last (ignoring case) prints empty.
    bool PrintDuplicates() const { return printDuplicates_; }
    void SetPrintDuplicates(bool v) { printDuplicates_ = v; }

    void Prepare() override;
    void Unprepare() override;

private:
    // In front of the user's OnPrint while prepared.
    void OwnPrint(TObject* sender, QString& value);

    bool printDuplicates_ = false;
    bool prepared_ = false;
    TQRLabelOnPrintEvent userOnPrint_;
    QString lastText_;
    bool lastPassFinal_ = false;
};

class TLumQRParam : public TQRCustomLabel {
    LUM_OBJECT(TLumQRParam, TQRCustomLabel)
public:
    explicit TLumQRParam(TComponent* owner);

    TQuery* Query() const { return query_.Get(); }
    void SetQuery(TQuery* query);
    // Also the design caption.
    const QString& ParamName() const { return paramName_; }
    void SetParamName(const QString& v);
    const QString& Mask() const { return mask_; }
    void SetMask(const QString& v);

    // While prepared: the parameter found, or none.
    TParam* Param() const { return param_.Get(); }
    // The text the parameter prints as (not for memo and blob types).
    QString ParamText() const;

    bool GetCaptionBased() const override { return !isMemo_; }
    void Prepare() override;
    void Print(double ofsX, double ofsY) override;
    void Unprepare() override;

private:
    // Both cleared by themselves when the query goes.
    TWeak<TQuery> query_;
    QString paramName_;
    QString mask_;
    TWeak<TParam> param_;
    bool isMemo_ = false;
};

}  // namespace lum
