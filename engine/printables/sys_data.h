// TQRSysData: prints a value the system or the run knows (time, date, page
// number, report title, detail count and number) after a prefix text.
#pragma once

#include "engine/printables/custom_label.h"
#include "framework/core/date_time.h"

namespace lum {

LUM_ENUM(TQRSysDataType, qrsTime, qrsDate, qrsDateTime, qrsPageNumber, qrsReportTitle, qrsDetailCount, qrsDetailNo)

class TQRSysData : public TQRCustomLabel {
    LUM_OBJECT(TQRSysData, TQRCustomLabel)
public:
    explicit TQRSysData(TComponent* owner);

    TQRSysDataType Data() const { return data_; }
    void SetData(TQRSysDataType v);
    // The prefix printed before the value.
    const QString& Text() const { return text_; }
    void SetText(const QString& v);

    // The kind's name in the design caption ("Page#").
    static QString KindName(TQRSysDataType kind);
    // The value of the kind now, without the prefix.
    QString ValueText() const;

    void Print(double ofsX, double ofsY) override;

private:
    void UpdateCaption();

    TQRSysDataType data_ = qrsTime;
    QString text_;
};

}  // namespace lum
