// What the designer tests share: the program's headless start-up, a
// scripted user and a report form with a report, a band and two labels.
#pragma once

#include "document/report_form.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/text_controls.h"
#include "framework/system/scripted_services.h"
#include "tests/support/test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace lum::test {

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A form with a report, its band "Title" and the labels "First" and
    // "Second" on the band.
    void BuildReport();
    TQRLabel* AddLabel(const QString& name, int left, int top, int width, int height);

    // A SQLite file in the test's folder with the table CUSTOMER (CUSTNO
    // INTEGER, NAME TEXT); its path.
    QString CustomerDatabase(const QString& fileName);

    TScriptedUiServices& Ui() { return *ui_; }
    QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }

    QTemporaryDir dir_;
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;
    TLumReportForm* form_ = nullptr;
    TQReport* report_ = nullptr;
    TQRBand* band_ = nullptr;
    TQRLabel* first_ = nullptr;
    TQRLabel* second_ = nullptr;
};

}  // namespace lum::test
