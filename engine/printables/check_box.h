// The check boxes: a framed box with a cross or a tick. TQRCheckBox shows
// a fixed state, TQRDBCheckBox the value of a Boolean field per record.
#pragma once

#include "engine/printables/field_link.h"
#include "engine/printables/printable.h"

namespace lum {

LUM_ENUM(TcTickStyle, tsCross, tsTick)

class TQRCustomCheckBox : public TQRPrintable {
    LUM_OBJECT(TQRCustomCheckBox, TQRPrintable)
public:
    explicit TQRCustomCheckBox(TComponent* owner);

    TcTickStyle TickStyle() const { return tickStyle_; }
    // A value outside the two styles is ignored.
    void SetTickStyle(TcTickStyle value);

    void Print(double ofsX, double ofsY) override;
    void Paint(TCanvas& canvas) override;

protected:
    bool IsChecked() const { return checked_; }
    void SetChecked(bool value);
    // The state printed for the current record.
    virtual bool CheckedToPrint() { return checked_; }

private:
    // Pen from the frame; the tick's is one wider.
    void TakeFramePen(TCanvas& canvas, bool tick) const;
    // The box inside (x1, y1)-(x2, y2) with the mark; the tick's ends lie
    // in the outer rectangle (left, top)-(right, bottom).
    void DrawBox(TCanvas& canvas, const TRect& inner, const TRect& outer, bool checked) const;

    TcTickStyle tickStyle_ = tsCross;
    bool checked_ = false;
};

class TQRCheckBox : public TQRCustomCheckBox {
    LUM_OBJECT(TQRCheckBox, TQRCustomCheckBox)
public:
    explicit TQRCheckBox(TComponent* owner);

    bool Checked() const { return IsChecked(); }
    void SetChecked(bool value) { TQRCustomCheckBox::SetChecked(value); }
};

class TQRDBCheckBox : public TQRCustomCheckBox {
    LUM_OBJECT(TQRDBCheckBox, TQRCustomCheckBox)
public:
    explicit TQRDBCheckBox(TComponent* owner);

    TDataSet* DataSet() const { return link_.DataSet(); }
    void SetDataSet(TDataSet* dataSet);
    const QString& DataField() const { return link_.DataField(); }
    void SetDataField(const QString& name);

    // While prepared: the Boolean field, or none.
    TField* Field() { return link_.Field(); }

    void Prepare() override;
    void Unprepare() override;
    void DefineProperties(TFiler& filer) override;

protected:
    bool CheckedToPrint() override;

private:
    TQRFieldLink link_;
};

}  // namespace lum
