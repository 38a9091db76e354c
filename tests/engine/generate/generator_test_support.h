// Shared set-up of the generator tests: a report on a form with a small
// custom page in tenths of a millimetre (one screen pixel each), bands of
// fixed heights, printables that write what printed where into a log, a
// recording export filter, and a small SQLite table.
#pragma once

#include "engine/expr/environment.h"
#include "engine/pages/export_filter.h"
#include "engine/model/bands.h"
#include "engine/model/controller_bands.h"
#include "engine/generate/generator.h"
#include "engine/model/paper.h"
#include "engine/printables/printable.h"
#include "engine/pages/printer.h"
#include "engine/model/report.h"
#include "framework/controls/form.h"
#include "framework/core/scoped_override.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "framework/graphics/canvas.h"
#include "startup/start_up.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lum::gentest {

using TLog = std::vector<std::string>;

// Prints nothing but its line in the log: "<tag> p<page> c<column> x<x> y<y>",
// followed by " =<value>" when it has a value. While exporting it also
// sends its tag to the filter as one text line.
class TRecordingPrintable : public TQRPrintable {
public:
    TRecordingPrintable(TComponent* owner, TLog& log, std::string tag)
        : TQRPrintable(owner), log_(log), tag_(std::move(tag))
    {
    }
    std::function<QString()> value;
    bool withPosition = true;

    void Print(double ofsX, double ofsY) override
    {
        TCustomQReport* report = ParentReport();
        TQRGenerator& gen = report->Generator();
        std::string line = tag_;
        if (withPosition)
            line += " p" + std::to_string(gen.PageCount()) + " c" + std::to_string(gen.CurrentColumn()) + " x" +
                std::to_string(RoundClamped(ofsX)) + " y" + std::to_string(RoundClamped(ofsY));
        if (value)
            line += " =" + value().toStdString();
        log_.push_back(line);
        if (TQRExportFilter* filter = report->ExportFilter())
            filter->TextOut(ofsX, ofsY, Font(), clWhite, taLeftJustify, QString::fromStdString(tag_));
        TQRPrintable::Print(ofsX, ofsY);
    }

private:
    TLog& log_;
    std::string tag_;
};

// Prints its band in chunks: each round it grows the band by 300 and
// prints one chunk, until chunks run out; never = it never finishes and
// never grows.
class TChunkedPrintable : public TQRPrintable {
public:
    TChunkedPrintable(TComponent* owner, TLog& log, int chunks) : TQRPrintable(owner), log_(log), left_(chunks) {}
    bool never = false;
    int cancelOnPage = 0;  // cancels the run when it prints on this page
    void Print(double ofsX, double ofsY) override
    {
        TQRGenerator& gen = ParentReport()->Generator();
        log_.push_back("chunk p" + std::to_string(gen.PageCount()) + " y" + std::to_string(RoundClamped(ofsY)));
        if (gen.PageCount() == cancelOnPage)
            gen.Cancel();
        if (never) {
            SetFinished(false);
            return;
        }
        auto* band = dynamic_cast<TQRCustomBand*>(Parent());
        double extent = 0;
        bool grown = false;
        while (left_ > 0 && ParentReport()->CanExpand(band, 300)) {
            ParentReport()->ExpandBand(band, extent, grown, 300);
            --left_;
        }
        SetFinished(left_ <= 0);
    }

private:
    TLog& log_;
    int left_;
};

// Writes every call it receives into the log, as "filter:<call>".
class TRecordingFilter : public TQRExportFilter {
public:
    TRecordingFilter(TLog& log, bool queryFlag = false)
        : TQRExportFilter(QString()), log_(log), queryFlag_(queryFlag)
    {
    }
    bool QueryFlag(int) const override { return queryFlag_; }
    void Start(int paperWidth, int paperHeight, TFont* font) override
    {
        log_.push_back("filter:Start " + std::to_string(paperWidth) + "x" + std::to_string(paperHeight));
        TQRExportFilter::Start(paperWidth, paperHeight, font);
    }
    void EndPage() override { log_.push_back("filter:EndPage"); }
    void NewPage() override { log_.push_back("filter:NewPage"); }
    void Finish() override
    {
        log_.push_back("filter:Finish");
        TQRExportFilter::Finish();
    }
    void TextOut(double x, double y, TFont*, TColor, TAlignment, const QString& text) override
    {
        log_.push_back("filter:TextOut " + text.toStdString() + " y" + std::to_string(RoundClamped(y)));
    }

private:
    TLog& log_;
    bool queryFlag_;
};

class GeneratorTest : public ::testing::Test {
protected:
    // No printer's paper and no designer's names, whatever the test installs.
    TScopedOverride<TQRPrinterPaperHook> paper_{QRPrinterPaper(), [] { return std::optional<TQRPaperSize>(); }};
    TScopedOverride<TQRDesignerNameHook> names_{QRDesignerUniqueName(), nullptr};

    // Page: 1000 wide and long; margins 100 top and bottom, 50 left and
    // right; so 800 of length is there for bands.
    static constexpr int kTop = 100;
    static constexpr int kBottom = 100;
    static constexpr int kLeft = 50;
    static constexpr int kLength = 1000;

    void SetUp() override
    {
        savedPpi_ = ScreenPixelsPerInch();
        SetScreenPixelsPerInch(254);
        SetQRImperialLocale(false);
        StartUpCore();
        form_.Reset(new TForm(nullptr));
        form_->SetName(QStringLiteral("Form1"));
        report_ = new TQReport(form_.Get());
        report_->SetName(QStringLiteral("Report"));
        report_->SetParent(form_.Get());
        TQRPage& page = *report_->Page();
        page.SetPaperSize(TQRPaperSize::Custom);
        page.SetNative(TQRPage::kWidth, 1000);
        page.SetNative(TQRPage::kLength, kLength);
        page.SetNative(TQRPage::kTopMargin, kTop);
        page.SetNative(TQRPage::kBottomMargin, kBottom);
        page.SetNative(TQRPage::kLeftMargin, kLeft);
        page.SetNative(TQRPage::kRightMargin, 50);
        page.SetNative(TQRPage::kColumnSpace, 0);
        report_->LayoutBands();
        printer_ = std::make_unique<TQRPrinter>();
    }

    void TearDown() override
    {
        form_.Reset();
        printer_.reset();
        if (!dbPath_.isEmpty())
            Session()->CloseDatabase(dbPath_);
        SetScreenPixelsPerInch(savedPpi_);
    }

    // A band of a kind and height, with a printable that logs under its name.
    template <class T = TQRBand>
    T* AddBand(const QString& name, TQRBandType kind, int height, bool recording = true)
    {
        auto* band = new T(form_.Get());
        band->SetName(name);
        if constexpr (std::is_same_v<T, TQRBand>)
            band->SetBandType(kind);
        band->SetParent(report_);
        SetHeight(band, height);
        if (recording)
            Record(band, name.toStdString());
        return band;
    }
    TRecordingPrintable* Record(TQRCustomBand* band, const std::string& tag)
    {
        auto* p = new TRecordingPrintable(form_.Get(), log_, tag);
        p->SetParent(band);
        return p;
    }
    TQRChildBand* AddChild(const QString& name, TQRCustomBand* parent, int height)
    {
        auto* child = new TQRChildBand(form_.Get());
        child->SetName(name);
        child->SetParent(report_);
        child->SetParentBand(parent);
        SetHeight(child, height);
        Record(child, name.toStdString());
        return child;
    }
    void SetHeight(TQRCustomBand* band, int height)
    {
        band->Size()->SetNativeLength(height);
        report_->LayoutBands();
    }

    // A run into stored pages on the fixture's printer.
    void Generate()
    {
        report_->SetQRPrinter(printer_.get());
        report_->CreateReport(false);
        report_->SetQRPrinter(nullptr);
    }

    // People(Id, Region, City, Name) in a fresh SQLite file, opened as a
    // table on the form (so the run's data-set list finds it).
    TTable* PeopleTable(const std::vector<std::tuple<int, QString, QString, QString>>& rows,
                        const QString& name = QStringLiteral("People"))
    {
        if (!dir_.isValid())
            ADD_FAILURE() << "no temporary folder";
        dbPath_ = dir_.filePath(QStringLiteral("people.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("gen-people"));
            db.setDatabaseName(dbPath_);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            q.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(name));
            EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE %1 (Id INTEGER, Region VARCHAR(10), City VARCHAR(10),"
                                              " Name VARCHAR(20))").arg(name)));
            db.transaction();
            for (const auto& [id, region, city, person] : rows) {
                q.prepare(QStringLiteral("INSERT INTO %1 VALUES (?, ?, ?, ?)").arg(name));
                q.addBindValue(id);
                q.addBindValue(region);
                q.addBindValue(city);
                q.addBindValue(person);
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            db.commit();
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("gen-people"));
        auto* table = new TTable(form_.Get());
        table->SetName(name);
        table->SetDatabaseName(dbPath_);
        table->SetTableName(name);
        table->Open();
        return table;
    }
    // A field of a data set as the logged value of a printable.
    static std::function<QString()> Field(TDataSet* ds, const QString& field)
    {
        return [ds, field] { return ds->FieldByName(field)->AsString(); };
    }

    // Only the lines whose tag is one of tags.
    TLog Only(std::initializer_list<std::string> tags) const
    {
        TLog out;
        for (const std::string& line : log_)
            for (const std::string& tag : tags)
                if (line.compare(0, tag.size() + 1, tag + " ") == 0 || line == tag)
                    out.push_back(line);
        return out;
    }

    TLog log_;
    TOwned<TForm> form_;
    TQReport* report_ = nullptr;
    std::unique_ptr<TQRPrinter> printer_;
    QTemporaryDir dir_;
    QString dbPath_;

private:
    int savedPpi_ = 96;
};

}  // namespace lum::gentest
