// Printables that report themselves to the running document filter (HTML,
// PDF, RTF) around their normal printing, so the filter knows which
// printable made each text, where its box lies, and its shapes and
// pictures. Otherwise each prints exactly as the engine printable it
// derives from.
#pragma once

#include "engine/printables/db_text.h"
#include "engine/printables/expr_memo.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/images.h"
#include "engine/printables/rich_text.h"
#include "engine/printables/shapes.h"
#include "engine/printables/sys_data.h"
#include "engine/printables/text_controls.h"

namespace lum {

class TKsQRDocumentFilter;

// The document filter printable reports to: it is enabled, on a report
// that is exporting through a document filter that has not failed; else
// nullptr.
TKsQRDocumentFilter* ReportingDocumentFilter(const TQRPrintable* printable);

// The text variants: before-a-printable, the base's printing, then the
// printable's lines with its box (continuing when the text had not
// finished before this band).
#define LUM_KS_TEXT_VARIANT(Class, Base)                                                                               \
    class Class : public Base {                                                                                        \
        LUM_OBJECT(Class, Base)                                                                                        \
    public:                                                                                                            \
        explicit Class(TComponent* owner) : Base(owner) {}                                                             \
        void Print(double ofsX, double ofsY) override;                                                                 \
    };

LUM_KS_TEXT_VARIANT(TKsQRLabel, TQRLabel)
LUM_KS_TEXT_VARIANT(TKsQRDBText, TQRDBText)
LUM_KS_TEXT_VARIANT(TKsQRExpr, TQRExpr)
LUM_KS_TEXT_VARIANT(TKsQRSysData, TQRSysData)
LUM_KS_TEXT_VARIANT(TKsQRMemo, TQRMemo)
LUM_KS_TEXT_VARIANT(TKsQRExprMemo, TQRExprMemo)

#undef LUM_KS_TEXT_VARIANT

// Shapes and pictures: the base's printing, then their own after-slot.
#define LUM_KS_AFTER_VARIANT(Class, Base)                                                                              \
    class Class : public Base {                                                                                        \
        LUM_OBJECT(Class, Base)                                                                                        \
    public:                                                                                                            \
        explicit Class(TComponent* owner) : Base(owner) {}                                                             \
        void Print(double ofsX, double ofsY) override;                                                                 \
    };

LUM_KS_AFTER_VARIANT(TKsQRShape, TQRShape)
LUM_KS_AFTER_VARIANT(TKsQRImage, TQRImage)
LUM_KS_AFTER_VARIANT(TKsQRDBImage, TQRDBImage)

#undef LUM_KS_AFTER_VARIANT

// The rich texts print as the engine's and then hand the range they placed,
// drawn into a bitmap of the box they filled, to the running document
// filter; the bitmap continues in the next band while text is left.
class TKsQRRichText : public TQRRichText {
    LUM_OBJECT(TKsQRRichText, TQRRichText)
public:
    explicit TKsQRRichText(TComponent* owner) : TQRRichText(owner) {}
    void Print(double ofsX, double ofsY) override;
};

class TKsQRDBRichText : public TQRDBRichText {
    LUM_OBJECT(TKsQRDBRichText, TQRDBRichText)
public:
    explicit TKsQRDBRichText(TComponent* owner) : TQRDBRichText(owner) {}
    void Print(double ofsX, double ofsY) override;
};

// Registers the variants for streaming.
void RegisterKsQRPrintables();

}  // namespace lum
