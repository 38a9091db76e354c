// What the document tests share: a clean application with the document
// classes registered, a scripted user, a private folder, reports
// on forms and helpers for building header bytes.
#pragma once

#include "document/data_module.h"
#include "document/report_form.h"
#include "document/report_file.h"
#include "engine/model/report.h"
#include "framework/core/application.h"
#include "framework/core/scoped_override.h"
#include "framework/system/scripted_services.h"
#include "tests/support/test_support.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace lum::test {

// A report placed on the form as the designer places it.
TQReport* NewReport(TLumReportForm* form, const QString& title);

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    // A fixture file copied into the private folder (so saving next to it is safe).
    QString CopyFixture(const QString& fixture, const QString& as = {}) const;
    TLumReportForm* NewForm(const QString& name = {});
    TLumDataModule* NewModule(const QString& name, const QString& fileName = {});
    TScriptedUiServices& Ui() { return *ui_; }

    QTemporaryDir dir_;
    TScriptedUiServices* ui_ = nullptr;
    std::unique_ptr<TUiScope> scope_;

private:
    // Whatever a test installs, the next one starts from the program's own.
    TScopedOverride<TDataModuleLoader> loader_{DataModuleLoaderHook, DataModuleLoaderHook};
    TScopedOverride<TOwnershipSwapHook> ownership_{DataModuleOwnershipHook, DataModuleOwnershipHook};
    TScopedOverride<TFormExporter> exporter_{FormExportHook, FormExportHook};
};

// Header bytes as the file layout defines them, built by hand.
QByteArray BinaryString(const QByteArray& bytes);  // 16-bit length, then the bytes
QByteArray TextLine(const QByteArray& bytes);      // the bytes, then LF CR
QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);

}  // namespace lum::test
