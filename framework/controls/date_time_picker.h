// TDateTimePicker: a date, a time of day or both (Kind), shown by a widget
// peer. The value is a TDateTime; Date and Time set their part and keep the
// other. A value outside 0001-01-01 .. 9999-12-31 is refused.
#pragma once

#include "framework/controls/win_control.h"
#include "framework/core/date_time.h"

namespace lum {

LUM_ENUM(TDateTimeKind, dtkDate, dtkTime, dtkDateTime)
LUM_ENUM(TDTDateFormat, dfShort, dfLong)

class TDateTimePicker : public TWinControl {
    LUM_OBJECT(TDateTimePicker, TWinControl)
public:
    explicit TDateTimePicker(TComponent* owner);

    TDateTimeKind Kind() const { return kind_; }
    void SetKind(TDateTimeKind v);
    TDateTime DateTime() const { return dateTime_; }
    // EConvertError outside the dates a picker can show.
    void SetDateTime(TDateTime v);
    TDateTime Date() const { return DateOf(dateTime_); }
    void SetDate(TDateTime v);
    TDateTime Time() const { return TimeOf(dateTime_); }
    void SetTime(TDateTime v);
    TDTDateFormat DateFormat() const { return dateFormat_; }
    void SetDateFormat(TDTDateFormat v);

    // The peer's way in: the user changed the value (fires OnChange).
    void UserChanged(TDateTime v);

    TNotifyEvent OnChange;
    const TNotifyEvent& GetOnChange() const { return OnChange; }
    void SetOnChange(const TNotifyEvent& e) { OnChange = e; }

private:
    TDateTimeKind kind_ = dtkDate;
    TDTDateFormat dateFormat_ = dfShort;
    TDateTime dateTime_;
};

// A date part and a time of day as one value (the time runs forward from
// midnight also before 1899-12-30).
TDateTime ComposeDateTime(TDateTime date, TDateTime time);

}  // namespace lum
