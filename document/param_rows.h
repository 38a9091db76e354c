// The rows of the parameter prompt: a heading (a data set's name, no
// control) or one parameter with its label and its input control. A row
// owns its label and control; the parameter belongs to its data set. How
// the value goes between parameter and control is the adapter's: the row
// only calls the conversions it was given.
#pragma once

#include "framework/controls/label.h"
#include "framework/core/events.h"

#include <vector>

namespace lum {

class TParam;

class TLumParamInfo;
using TParamRowEvent = TEvent<void(TLumParamInfo* row)>;
using TParamRowApplyEvent = TEvent<void(TLumParamInfo* row, TParam* target)>;

class TLumParamInfo : public TComponent {
    LUM_OBJECT(TLumParamInfo, TComponent)
public:
    explicit TLumParamInfo(TComponent* owner);

    // The input control; the row takes it over. None makes the row a heading.
    TWinControl* Control() const { return control_.Get(); }
    void SetControl(TWinControl* control);
    bool IsHeading() const { return !Control(); }
    // The label shows the caption; it is made with the first caption.
    TLabel* Label() const { return label_.Get(); }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    TParam* Param() const { return param_; }
    void SetParam(TParam* param) { param_ = param; }

    TParamRowEvent OnInit;
    TParamRowApplyEvent OnApply;

    // Parameter to control, and control to parameter.
    virtual void Init();
    virtual void Apply();
    // What Apply would raise, without changing the parameter.
    void Check();

private:
    TWeak<TWinControl> control_;
    TWeak<TLabel> label_;
    QString caption_;
    TParam* param_ = nullptr;
};

class TLumParamInfoList {
public:
    TLumParamInfoList() = default;
    ~TLumParamInfoList();
    TLumParamInfoList(const TLumParamInfoList&) = delete;
    TLumParamInfoList& operator=(const TLumParamInfoList&) = delete;

    // The list frees the row when cleared.
    void Add(TLumParamInfo* row);
    int Count() const { return static_cast<int>(rows_.size()); }
    TLumParamInfo* Items(int index) const;  // EListError out of bounds
    std::vector<TLumParamInfo*> Rows() const;
    void Clear();

private:
    std::vector<TOwned<TLumParamInfo>> rows_;
};

}  // namespace lum
