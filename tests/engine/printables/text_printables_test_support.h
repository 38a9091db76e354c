// Shared set-up of the text printable run tests: the generator's fixture
// with Arial 10 on its one-pixel-per-tenth page, a small sales table, the
// text each stored page recorded, and an export filter that keeps every
// TextOut with its anchor and alignment.
#pragma once

#include "engine/pages/export_filter.h"
#include "engine/printables/db_text.h"
#include "engine/printables/expr_memo.h"
#include "engine/printables/expr_text.h"
#include "engine/printables/sys_data.h"
#include "engine/printables/text_controls.h"
#include "framework/format/format_settings.h"
#include "framework/graphics/metafile.h"
#include "startup/start_up.h"
#include "tests/engine/generate/generator_test_support.h"

#include <optional>

namespace lum::texttest {

// What Save writes for root, as text and as binary form.
QByteArray SaveAsText(TComponent* root);
QByteArray SaveAsBinary(TComponent* root);
void LoadFromText(const QByteArray& text, TComponent* root);

// One text drawn on a page, in device pixels (tenths of a millimetre here).
struct TPageText {
    int page;
    int x;
    int y;
    QString text;
};

// Plays pages and keeps their text records.
class TTextCapture : public TMeasureCanvas {
public:
    TTextCapture(int page, std::vector<TPageText>& out) : TMeasureCanvas(254, 254, 1000, 1000), page_(page), out_(out)
    {}

protected:
    void DoExtTextOut(int x, int y, uint32_t, const TRect*, const QString& text) override
    {
        out_.push_back({page_, x, y, text});
    }

private:
    int page_;
    std::vector<TPageText>& out_;
};

inline std::vector<TPageText> PageTexts(TQRPrinter& printer)
{
    std::vector<TPageText> out;
    for (int n = 1; n <= printer.PageCount(); ++n) {
        std::unique_ptr<TMetafile> page = printer.GetPage(n);
        if (!page)
            continue;
        TTextCapture capture(n, out);
        page->Draw(capture, TRect{0, 0, page->Width(), page->Height()});
    }
    return out;
}

// The texts alone, in the order drawn.
inline QStringList Texts(const std::vector<TPageText>& runs, std::optional<int> page = std::nullopt)
{
    QStringList out;
    for (const TPageText& t : runs)
        if (!page || t.page == *page)
            out << t.text;
    return out;
}

struct TTextOutCall {
    int page;
    double x;
    double y;
    TAlignment alignment;
    QString text;
};

class TTextOutFilter : public TQRExportFilter {
public:
    TTextOutFilter() : TQRExportFilter(QString()) {}
    void NewPage() override { ++page_; }
    void TextOut(double x, double y, TFont*, TColor, TAlignment alignment, const QString& text) override
    {
        calls.push_back({page_, x, y, alignment, text});
    }
    std::vector<TTextOutCall> calls;

    const TTextOutCall* Find(const QString& text) const
    {
        for (const TTextOutCall& c : calls)
            if (c.text == text)
                return &c;
        return nullptr;
    }

private:
    int page_ = 0;
};

struct TSale {
    int id;
    const char* region;
    std::optional<double> amount;
    const char* day;
    const char* notes;
};

class TextRunTest : public gentest::GeneratorTest {
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        StartUpCore();
        report_->Font()->SetName(QStringLiteral("Arial"));
        report_->Font()->SetSize(10);
    }
    // Fixed number formats and the real clock, whatever a test installs.
    TScopedOverride<TFormatSettings> format_{FormatSettings(), TFormatSettings::Invariant()};
    TScopedOverride<TClock> clock_{ClockHook(), nullptr};

    // Sales(Id, Region, Amount, Day, Notes) in a fresh SQLite file, opened
    // as the report's data set. Notes is a memo (CLOB; TEXT would be a string).
    TTable* SalesTable(const std::vector<TSale>& rows)
    {
        EXPECT_TRUE(dir_.isValid());
        dbPath_ = dir_.filePath(QStringLiteral("sales.db"));
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("text-sales"));
            db.setDatabaseName(dbPath_);
            EXPECT_TRUE(db.open()) << db.lastError().text().toStdString();
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(QStringLiteral(
                "CREATE TABLE Sales (Id INTEGER, Region VARCHAR(10), Amount FLOAT, Day DATE, Notes CLOB)")));
            for (const TSale& s : rows) {
                q.prepare(QStringLiteral("INSERT INTO Sales VALUES (?, ?, ?, ?, ?)"));
                q.addBindValue(s.id);
                q.addBindValue(QString::fromUtf8(s.region));
                q.addBindValue(s.amount ? QVariant(*s.amount) : QVariant());
                q.addBindValue(*s.day ? QVariant(QString::fromUtf8(s.day)) : QVariant());
                q.addBindValue(QString::fromUtf8(s.notes));
                EXPECT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("text-sales"));
        auto* table = new TTable(form_.Get());
        table->SetName(QStringLiteral("Sales"));
        table->SetDatabaseName(dbPath_);
        table->SetTableName(QStringLiteral("Sales"));
        table->Open();
        report_->SetDataSet(table);
        return table;
    }

    // A text printable on band at (left, top), width wide, not auto-sized.
    template <class T>
    T* Put(TQRCustomBand* band, const QString& name, int left, int top, int width = 300)
    {
        auto* c = new T(form_.Get());
        c->SetName(name);
        c->SetParent(band);
        c->SetAutoSize(false);
        c->SetBounds(left, top, width, 40);
        return c;
    }
    TQRDBText* Field(TQRCustomBand* band, const QString& field, int left, const QString& mask = QString())
    {
        auto* c = Put<TQRDBText>(band, QStringLiteral("F") + field + QString::number(left), left, 0);
        c->SetDataSet(report_->DataSet());
        c->SetDataField(field);
        c->SetMask(mask);
        return c;
    }
    TQRExpr* Expr(TQRCustomBand* band, const QString& name, const QString& expression, int left, bool reset)
    {
        auto* c = Put<TQRExpr>(band, name, left, 0);
        c->SetExpression(expression);
        c->SetResetAfterPrint(reset);
        return c;
    }

    // A run on a fresh printer: a finished one takes no second job.
    std::vector<TPageText> Run()
    {
        printer_ = std::make_unique<TQRPrinter>();
        Generate();
        return PageTexts(*printer_);
    }

private:
};

}  // namespace lum::texttest
