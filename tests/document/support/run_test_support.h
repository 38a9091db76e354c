// What the tests of report runs share: the program's headless start-up, a
// scripted user, PDF printers in a private folder, a small customer
// database, report files built from it, a preview that keeps the texts of
// the pages it was shown and then closes, and a log of data sets opening
// and closing.
#pragma once

#include "document/report_form.h"
#include "document/report_run.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/pages/printer.h"
#include "framework/core/scoped_override.h"
#include "framework/data/data_source.h"
#include "framework/data/table.h"
#include "framework/system/scripted_services.h"

#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace lum::test {

// The texts a finished printer's pages draw, page by page, in drawing order.
std::vector<QStringList> PageTexts(TQRPrinter& printer);
// The texts of one page (from 1) with where the page draws them.
struct TPlacedText {
    int x = 0;
    int y = 0;
    QString text;
};
std::vector<TPlacedText> PlacedTexts(TQRPrinter& printer, int page);

// Writes the data set's name to a log each time it opens or closes.
class TOpenLog : public TDataLink {
public:
    TOpenLog(TComponent* form, TDataSet* dataSet, QStringList& log) : log_(log)
    {
        auto* source = new TDataSource(form);
        source->SetDataSet(dataSet);
        SetDataSource(source);
    }

protected:
    void ActiveChanged() override
    {
        log_ << (DataSet()->Active() ? QStringLiteral("open ") : QStringLiteral("close ")) + DataSet()->Name();
    }

private:
    QStringList& log_;
};

// Replaces the printer's preview for its lifetime: every preview shown is
// closed again as soon as its run has finished, after its page texts were
// kept.
class TPreviewCatcher {
public:
    TPreviewCatcher();
    ~TPreviewCatcher();
    TPreviewCatcher(const TPreviewCatcher&) = delete;
    TPreviewCatcher& operator=(const TPreviewCatcher&) = delete;

    // One entry per preview shown.
    const std::vector<std::vector<QStringList>>& Previews() const { return previews_; }
    // The first page of each preview with the texts' places.
    const std::vector<std::vector<TPlacedText>>& FirstPages() const { return placed_; }

private:
    void WaitAndClose(TQRPrinter* printer);

    std::vector<std::vector<QStringList>> previews_;
    std::vector<std::vector<TPlacedText>> placed_;
    TScopedOverride<TQRPreviewInterface> preview_;
};

class RunTest : public ::testing::Test {
protected:
    RunTest();
    ~RunTest() override;
    void SetUp() override;
    void TearDown() override;

    QString Path(const QString& name) const { return dir_.path() + QLatin1Char('/') + name; }
    TScriptedUiServices& Ui() { return *ui_; }

    // Customers(Id, Company, Country) with these rows, and Orders(Id,
    // CustomerId, Item) with two orders per customer, in a fresh SQLite file.
    void MakeDatabase(const QStringList& companies);

    // A form with a report: a title band with a label "Customer list", and
    // a detail band printing each customer's Company, over the table
    // Customers of the database.
    TLumReportForm* NewCustomerForm();
    TTable* Customers(TLumReportForm* form) const;
    TQRBand* DetailBand(TLumReportForm* form) const;
    // Saves the form as a report file in the private folder and frees it.
    QString SaveForm(TLumReportForm* form, const QString& name);

    // The printed files in the private printer folder.
    QStringList PrintedFiles() const;

    QTemporaryDir dir_;
    QString dbPath_;
    TScriptedUiServices* ui_ = nullptr;

private:
    struct TState;
    std::unique_ptr<TState> state_;
};

}  // namespace lum::test
