// What the script tests share: the program's start-up, a scripted user
// that records every box, and a small report form (a report with a title
// and a detail band, a label on the detail band, a query over the sample
// database's products by category) with a script host on it whose "Owner"
// is the form, as a report run sets it up.
#pragma once

#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/form.h"
#include "framework/data/query.h"
#include "framework/system/scripted_services.h"
#include "scripting/qr_script.h"
#include "tests/vbscript/vbs_test_support.h"
#include "vbscript/value.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <vector>

namespace lum::test {

class ScriptTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The host on the report with its text set and the form as "Owner"
    // (global members on).
    TQRScript* Host(const QString& text);
    TQRScript* Host(std::initializer_list<const char*> lines);
    // CallScript on the host.
    TVbsValue Call(const QString& routine, const TVbsValue& args = TVbsValue());
    // Opens the query; skips the test when the sample database is not built.
    void OpenQuery();

    // Expects one more box, answered with OK.
    void ExpectBox() { ui_->QueueMessageResult(1); }
    QStringList BoxTexts() const;
    // The last box's text; empty when none came.
    QString LastBox() const;

    TForm* form_ = nullptr;
    TQReport* report_ = nullptr;
    TQRBand* title_ = nullptr;
    TQRBand* detail_ = nullptr;
    TQRLabel* label_ = nullptr;
    TQRLabel* titleLabel_ = nullptr;
    TQuery* query_ = nullptr;
    TQRScript* host_ = nullptr;
    TScriptedUiServices* ui_ = nullptr;

private:
    std::unique_ptr<TUiScope> scope_;
};

// Script texts and values as the engine's tests write them.
using vbstest::Lines;
using vbstest::Show;
// An array value of the items.
TVbsValue Array(std::vector<TVbsValue> items);
inline TVbsValue S(const char* text) { return TVbsValue::String(QString::fromUtf8(text)); }

}  // namespace lum::test
