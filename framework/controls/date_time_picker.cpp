/*
 * Holds the picker's one date-time value: every setter range-checks before storing, Date and Time
 * are merged into the stored value through ComposeDateTime, and a stored change calls Changed.
 * OnChange fires only from UserChanged, the peer's path.
 */
#include "framework/controls/date_time_picker.h"

#include "framework/controls/standard_props.h"

#include <cmath>

namespace lum {

LUM_REGISTER(
    TDateTimePicker, LUM_PROPS_COLOR(clWindow, false),
    Prop("Date", &Self::Date, &Self::SetDate).Type(FloatTypeInfo(TFloatType::DateTime)),
    Prop("DateFormat", &Self::DateFormat, &Self::SetDateFormat).Default(dfShort),
    Prop("DateTime", &Self::DateTime, &Self::SetDateTime).Type(FloatTypeInfo(TFloatType::DateTime)).Stored(false),
    Prop("Kind", &Self::Kind, &Self::SetKind).Default(dtkDate), LUM_PROPS_TAB_ORDER, LUM_PROPS_TAB_STOP(true),
    Prop("Time", &Self::Time, &Self::SetTime).Type(FloatTypeInfo(TFloatType::DateTime)), LUM_PROPS_FONT_HINT_VISIBLE,
    Prop("OnChange", &Self::GetOnChange, &Self::SetOnChange), LUM_PROPS_CLICK, LUM_PROPS_FOCUS_EVENTS)

namespace {

// 0001-01-01 00:00 and the end of 9999-12-31.
constexpr double kFirstDay = -693593.0;
constexpr double kAfterLastDay = 2958466.0;

void CheckRange(TDateTime v)
{
    // The lower bound is one day below kFirstDay because a negative day has its time subtracted:
    // 0001-01-01 12:00 is kFirstDay - 0.5.
    if (!std::isfinite(v) || v <= kFirstDay - 1 || v >= kAfterLastDay)
        throw EConvertError(QStringLiteral("%1 is not a date between 0001-01-01 and 9999-12-31").arg(v, 0, 'g', 17));
}

}  // namespace

TDateTime ComposeDateTime(TDateTime date, TDateTime time)
{
    const double day = std::trunc(date);
    // fabs counts a negative time from midnight too: -0.25 and 0.25 both give 0.25.
    const double fraction = std::fabs(time - std::trunc(time));
    // Day -2 with fraction 0.25 gives -2.25, the same time of day on that day.
    return day < 0 ? day - fraction : day + fraction;
}

TDateTimePicker::TDateTimePicker(TComponent* owner) : TWinControl(owner), dateTime_(Now())
{
    SetControlStyle(ControlStyle() - TControlStyle{csSetCaption});
    SetBounds(0, 0, 186, 21);
    SetTabStop(true);
    SetColor(clWindow);
}

void TDateTimePicker::SetKind(TDateTimeKind v)
{
    if (v == kind_)
        return;
    kind_ = v;
    Changed();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat v)
{
    if (v == dateFormat_)
        return;
    dateFormat_ = v;
    Changed();
}

void TDateTimePicker::SetDateTime(TDateTime v)
{
    CheckRange(v);
    if (v == dateTime_)
        return;
    dateTime_ = v;
    Changed();
}

void TDateTimePicker::SetDate(TDateTime v)
{
    CheckRange(v);
    SetDateTime(ComposeDateTime(v, dateTime_));
}

void TDateTimePicker::SetTime(TDateTime v)
{
    CheckRange(v);
    SetDateTime(ComposeDateTime(dateTime_, v));
}

void TDateTimePicker::UserChanged(TDateTime v)
{
    // A non-finite value from the peer is dropped instead of thrown; a finite one out of range
    // still throws in SetDateTime before OnChange.
    if (!std::isfinite(v) || v == dateTime_)
        return;
    SetDateTime(v);
    if (OnChange)
        OnChange(this);
}

}  // namespace lum
