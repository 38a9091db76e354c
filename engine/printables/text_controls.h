// The plain text printables: TQRLabel prints its caption, TQRMemo its lines.
#pragma once

#include "engine/printables/custom_label.h"

namespace lum {

class TQRLabel : public TQRCustomLabel {
    LUM_OBJECT(TQRLabel, TQRCustomLabel)
public:
    explicit TQRLabel(TComponent* owner);

    const TMetaClass* GetEditorClass() const override;
};

class TQRMemo : public TQRCustomLabel {
    LUM_OBJECT(TQRMemo, TQRCustomLabel)
public:
    explicit TQRMemo(TComponent* owner);

    bool GetCaptionBased() const override { return false; }
    // A caption left over from the name goes while there are lines.
    void FormatLines() override;
    void Prepare() override;
    void Unprepare() override;
};

}  // namespace lum
