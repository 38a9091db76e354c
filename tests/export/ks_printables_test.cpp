// The printables that report to the document filters: the calls a running
// document filter receives from each of them, none from a disabled one or
// after the filter failed, and pages and text exports identical to their
// engine bases'.
#include "export/ks_printables.h"

#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "export/ascii_export_filter.h"
#include "export/ks_document_filter.h"
#include "framework/controls/form.h"
#include "startup/start_up.h"
#include "tests/export/ks_pdf_test_support.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lum {

// Logs each printable's calls, then does what the filter does.
class TCallLogFilter : public TKsQRDocumentFilter {
    LUM_OBJECT(TCallLogFilter, TKsQRDocumentFilter)
public:
    using TKsQRDocumentFilter::TKsQRDocumentFilter;
    QString GetExtension() const override { return QStringLiteral("log"); }
    // Logs the call as "before" and the printable's name, then hands it to the base filter so the
    // normal handling still runs.
    void BeforePrintable(TQRPrintable* p, double x, double y) override
    {
        calls << QStringLiteral("before %1").arg(p->Name());
        TKsQRDocumentFilter::BeforePrintable(p, x, y);
    }
    // Logs "text", the name and " continues" when the print goes on in a later band. The base
    // filter handles the print before the failure is set, so the failing print is still processed
    // in full.
    void AfterTextPrintable(TQRPrintable* p, double x, double y, bool continues) override
    {
        calls << QStringLiteral("text %1%2").arg(p->Name(), continues ? QStringLiteral(" continues") : QString());
        TKsQRDocumentFilter::AfterTextPrintable(p, x, y, continues);
        // With failAfterFirst set, the first text print marks the filter failed. The test then
        // checks that no printable calls it again.
        if (failAfterFirst)
            SetFailed(true);
    }
    void AfterShapePrintable(TQRPrintable* p, double x, double y) override
    {
        calls << QStringLiteral("shape %1").arg(p->Name());
        TKsQRDocumentFilter::AfterShapePrintable(p, x, y);
    }
    // Besides the log entry, keeps the size of each bitmap, so the test can compare each print's
    // box with its band.
    void AfterRichTextPrintable(TQRPrintable* p, double x, double y, const QImage& bitmap, bool continues) override
    {
        calls << QStringLiteral("rich %1%2").arg(p->Name(), continues ? QStringLiteral(" continues") : QString());
        bitmaps << bitmap.size();
        TKsQRDocumentFilter::AfterRichTextPrintable(p, x, y, bitmap, continues);
    }
    void AfterImagePrintable(TQRPrintable* p, double x, double y) override
    {
        calls << QStringLiteral("image %1").arg(p->Name());
        TKsQRDocumentFilter::AfterImagePrintable(p, x, y);
    }
    // Page content is thrown away; these tests look only at the call log.
    void WritePageContent(const QByteArray&) override {}

    // Entries in the order the printables made their calls, one per call.
    QStringList calls;
    // One size per rich-text call, in the same order as the "rich" entries in calls.
    QList<QSize> bitmaps;
    bool failAfterFirst = false;
};

LUM_REGISTER(TCallLogFilter)

namespace {

// Each test gets a form that owns a report with one title band, 400 high. Add puts every printable
// on that band.
class KsPrintables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every filter in these tests writes into this directory, so a missing directory would
        // make each export meaningless.
        ASSERT_TRUE(dir_.isValid());
        StartUpCore();
        form_.Reset(new TForm(nullptr));
        report_ = new TQReport(form_.Get());
        report_->SetName(QStringLiteral("Report"));
        report_->SetParent(form_.Get());
        // The progress display stays off during the exports.
        report_->SetShowProgress(false);
        band_ = new TQRBand(form_.Get());
        band_->SetName(QStringLiteral("Title"));
        band_->SetBandType(rbTitle);
        band_->SetParent(report_);
        band_->Size()->SetNativeLength(400);
    }
    // Makes a printable of type T, owned by the form and placed on the band, 300 wide and 60 high.
    // The name given here is what the call log shows.
    template <class T>
    T* Add(const char* name, double left)
    {
        auto* p = new T(form_.Get());
        p->SetName(QLatin1String(name));
        p->SetParent(band_);
        // Tests space their printables 400 apart (0, 400, 800, 1200, 1600), so each 300-wide box
        // leaves a gap of 100 before the next.
        p->Size()->SetNative(TQRPrintableSize::kLeft, left);
        p->Size()->SetNative(TQRPrintableSize::kWidth, 300);
        p->Size()->SetNative(TQRPrintableSize::kHeight, 60);
        // Applies the native left, width and height to the control, so they take effect before the
        // export.
        p->Size()->ApplyToParent();
        return p;
    }
    QString Path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    QTemporaryDir dir_;
    TOwned<TForm> form_;
    TQReport* report_ = nullptr;
    TQRBand* band_ = nullptr;
};

TEST_F(KsPrintables, EachVariantReportsItsCallsToTheRunningDocumentFilter)
{
    // Label, memo and system data each log "before" then "text". The shape logs only "shape" and
    // the image only "image".
    Add<TKsQRLabel>("Greeting", 0)->SetCaption(QStringLiteral("Hello"));
    auto* memo = Add<TKsQRMemo>("Notes", 400);
    memo->Lines()->Add(QStringLiteral("one"));
    memo->Lines()->Add(QStringLiteral("two"));
    Add<TKsQRSysData>("Today", 800);
    Add<TKsQRShape>("Box", 1200);
    Add<TKsQRImage>("Logo", 1600);
    // Shares Greeting's place but is disabled, so it must not appear in the log.
    auto* off = Add<TKsQRLabel>("Off", 0);
    off->SetCaption(QStringLiteral("hidden"));
    off->SetEnabled(false);
    // A plain engine label reports nothing of its own.
    Add<TQRLabel>("Plain", 0)->SetCaption(QStringLiteral("plain"));

    TCallLogFilter filter(Path("calls.log"));
    report_->ExportToFilter(&filter);
    EXPECT_EQ(filter.calls,
              (QStringList{"before Greeting", "text Greeting", "before Notes", "text Notes", "before Today",
                           "text Today", "shape Box", "image Logo"}));
}

// The first label's text call fails the filter. Neither the second label nor the shape may add an
// entry after it.
TEST_F(KsPrintables, AFilterThatFailedIsToldNothingMore)
{
    Add<TKsQRLabel>("First", 0)->SetCaption(QStringLiteral("a"));
    Add<TKsQRLabel>("Second", 400)->SetCaption(QStringLiteral("b"));
    Add<TKsQRShape>("Box", 800);
    TCallLogFilter filter(Path("calls.log"));
    filter.failAfterFirst = true;
    report_->ExportToFilter(&filter);
    EXPECT_EQ(filter.calls, (QStringList{"before First", "text First"}));
}

TEST_F(KsPrintables, ARichTextStretchingOverSeveralBandsReportsABitmapForEach)
{
    // With auto-stretch on and 150 lines, the story cannot fit in one 400-high band, so it prints
    // again in the next band.
    auto* rich = Add<TKsQRRichText>("Story", 0);
    rich->SetAutoStretch(true);
    for (int i = 1; i <= 150; ++i)
        rich->Lines()->Add(QStringLiteral("Line %1 of a story longer than a page").arg(i));
    TCallLogFilter filter(Path("calls.log"));
    report_->ExportToFilter(&filter);
    // One bitmap per band the story fills; each but the last continues.
    const qsizetype prints = filter.calls.size();
    // At least two prints proves the story really spilled. The joined log is shown if it did not.
    ASSERT_GE(prints, 2) << filter.calls.join(u',').toStdString();
    for (qsizetype i = 0; i + 1 < prints; ++i)
        EXPECT_EQ(filter.calls[i], QStringLiteral("rich Story continues")) << i;
    EXPECT_EQ(filter.calls.last(), QStringLiteral("rich Story"));
    // Each bitmap is the box its print filled: the first reaches the page's end.
    ASSERT_EQ(filter.bitmaps.size(), prints);
    // The first print fills from its top to the page's end, so its bitmap is taller than the
    // 300-wide box.
    EXPECT_GT(filter.bitmaps[0].height(), filter.bitmaps[0].width());
    EXPECT_GT(filter.bitmaps.last().height(), 0);
}

TEST_F(KsPrintables, AVariantPrintsAsItsBase)
{
    // Clears the band, adds a label and a memo of the engine or variant type, exports them as
    // plain text and returns the file's bytes. The memo sits at top 200, below the label.
    const auto exportText = [this](bool variant, const char* file) {
        // Iterates over a copy of the band's list, so freeing controls does not disturb the loop.
        for (TControl* c : std::vector<TControl*>(band_->ControlList()))
            c->Free();
        auto* label = variant ? Add<TKsQRLabel>("L", 100) : Add<TQRLabel>("L", 100);
        label->SetCaption(QStringLiteral("Same text"));
        auto* memo = variant ? Add<TKsQRMemo>("M", 100) : Add<TQRMemo>("M", 100);
        memo->Size()->SetNative(TQRPrintableSize::kTop, 200);
        memo->Size()->ApplyToParent();
        memo->Lines()->Add(QStringLiteral("second line"));
        TQRAsciiExportFilter filter(Path(file));
        report_->ExportToFilter(&filter);
        return pdftest::ReadBytes(Path(file));
    };
    const QByteArray base = exportText(false, "base.txt");
    // Checking the base output for the caption keeps two empty exports from passing as equal.
    ASSERT_TRUE(base.contains("Same text")) << base.constData();
    EXPECT_EQ(exportText(true, "variant.txt"), base);
}

// Every variant class must be found by its name, which is how a stored report's printables are
// made again.
TEST(KsPrintableClasses, AreKnownToTheReaderByName)
{
    StartUpCore();
    for (const char* name : {"TKsQRLabel", "TKsQRDBText", "TKsQRExpr", "TKsQRSysData", "TKsQRMemo", "TKsQRExprMemo",
                             "TKsQRShape", "TKsQRImage", "TKsQRDBImage", "TKsQRRichText", "TKsQRDBRichText"})
        EXPECT_NE(GetClass(QLatin1String(name)), nullptr) << name;
}

}  // namespace
}  // namespace lum
