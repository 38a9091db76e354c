// Shared set-up of the report model tests: a metric locale, no printer paper,
// the engine's classes registered, and a report owned by a form.
#pragma once

#include "engine/model/bands.h"
#include "engine/model/design_paint.h"
#include "engine/model/controller_bands.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "framework/controls/form.h"
#include "framework/core/scoped_override.h"
#include "startup/start_up.h"

#include <gtest/gtest.h>

namespace lum::test {

class ModelTest : public ::testing::Test {
protected:
    // No printer's paper and no designer's names, whatever the test installs.
    TScopedOverride<TQRPrinterPaperHook> paper_{QRPrinterPaper(), [] { return std::optional<TQRPaperSize>(); }};
    TScopedOverride<TQRDesignerNameHook> names_{QRDesignerUniqueName(), nullptr};

    void SetUp() override
    {
        SetQRImperialLocale(false);
        StartUpCore();
        form_.Reset(new TForm(nullptr));
        form_->SetName(QStringLiteral("Form1"));
        report_ = new TQReport(form_.Get());
        report_->SetName(QStringLiteral("Report1"));
        report_->SetParent(form_.Get());
    }
    void TearDown() override
    {
        form_.Reset();
    }

    template <class T = TQRBand>
    T* AddBand(const QString& name, TQRBandType kind = rbDetail)
    {
        auto* band = new T(form_.Get());
        band->SetName(name);
        if constexpr (std::is_same_v<T, TQRBand>)
            band->SetBandType(kind);
        band->SetParent(report_);
        return band;
    }
    // Band names in the report's order, joined by blanks.
    QString Order() const
    {
        QStringList names;
        for (TQRCustomBand* b : report_->BandList())
            names << b->Name();
        return names.join(QLatin1Char(' '));
    }

    TOwned<TForm> form_;
    TQReport* report_ = nullptr;
};

}  // namespace lum::test
