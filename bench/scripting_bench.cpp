// The script host on a report form, as a band event calls it: CallScript of
// an empty routine, and of a routine that reads a field of a table on the
// sample database and writes a label's caption (one read and one write
// through the dispatch layer), 1,000,000 calls each; and the same read and
// write made in code.
#include "bench/bench_support.h"
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/form.h"
#include "framework/data/session.h"
#include "framework/data/table.h"
#include "scripting/qr_script.h"
#include "scripting/vcl2_dispatch.h"
#include "startup/start_up.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using namespace lum;

// A report form with its script host, the form as "Owner".
class TBenchForm {
public:
    TBenchForm()
    {
        form_.Reset(new TForm(nullptr));
        form_->SetName(QStringLiteral("frmReport"));
        table_ = new TTable(form_.Get());
        table_->SetName(QStringLiteral("Table1"));
        table_->SetDatabaseName(QStringLiteral("LumenoDemo"));
        table_->SetTableName(QStringLiteral("products"));
        auto* report = new TQReport(form_.Get());
        report->SetName(QStringLiteral("QReport1"));
        report->SetParent(form_.Get());
        report->SetDataSet(table_);
        auto* detail = new TQRBand(form_.Get());
        detail->SetName(QStringLiteral("Detail1"));
        detail->SetBandType(rbDetail);
        detail->SetParent(report);
        label_ = new TQRLabel(form_.Get());
        label_->SetName(QStringLiteral("QRLabel1"));
        label_->SetParent(detail);

        host_ = new TQRScript(report);
        const TVbsValue owner = TQRVcl2Dispatch::Wrap(form_.Get());
        host_->AddDispatch(QStringLiteral("Owner"), owner.AsObject(), true);
        host_->SetScript(QStringLiteral("Sub DoNothing()\n"
                                        "End Sub\n"
                                        "Sub Detail1_BeforePrint()\n"
                                        "  QRLabel1.Caption = Table1.field(\"NAME\")\n"
                                        "End Sub\n"));
    }

    bool OpenTable()
    {
        if (TSession::SampleDatabasePath().isEmpty())
            return false;
        table_->Open();
        return true;
    }
    TQRScript* Host() const { return host_; }
    TTable* Table() const { return table_; }
    TQRLabel* Label() const { return label_; }

private:
    TOwned<TForm> form_;
    TTable* table_ = nullptr;
    TQRLabel* label_ = nullptr;
    TQRScript* host_ = nullptr;
};

void BM_CallEmptyRoutine(benchmark::State& state)
{
    TBenchForm form;
    const QString routine = QStringLiteral("DoNothing");
    const TVbsValue none;
    TVbsValue result;
    for (auto _ : state)
        form.Host()->CallScript(routine, none, result);
    state.SetItemsProcessed(state.iterations());
    if (form.Host()->Script().isEmpty())
        state.SkipWithError("the script failed");
}
BENCHMARK(BM_CallEmptyRoutine)->Iterations(1000000)->Unit(benchmark::kNanosecond);

void BM_CallFieldToLabelRoutine(benchmark::State& state)
{
    TBenchForm form;
    if (!form.OpenTable()) {
        state.SkipWithError("the sample database has not been built (samples/ target)");
        return;
    }
    const QString routine = QStringLiteral("Detail1_BeforePrint");
    const TVbsValue none;
    TVbsValue result;
    for (auto _ : state)
        form.Host()->CallScript(routine, none, result);
    state.SetItemsProcessed(state.iterations());
    // A script error would have emptied the text and left the calls idle.
    if (form.Host()->Script().isEmpty() || form.Label()->Caption() != QStringLiteral("Kaffe Classic"))
        state.SkipWithError("the routine did not run to its end");
}
BENCHMARK(BM_CallFieldToLabelRoutine)->Iterations(1000000)->Unit(benchmark::kNanosecond);

// The same read and write without the script, to set the dispatch layer's
// share apart from the label's own work with its caption.
void BM_FieldToLabelInCode(benchmark::State& state)
{
    TBenchForm form;
    if (!form.OpenTable()) {
        state.SkipWithError("the sample database has not been built (samples/ target)");
        return;
    }
    for (auto _ : state)
        form.Label()->SetCaption(form.Table()->FieldByName(QStringLiteral("NAME"))->Value().AsString());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FieldToLabelInCode)->Iterations(1000000)->Unit(benchmark::kNanosecond);

}  // namespace

int main(int argc, char** argv)
{
    lum::bench::DefaultToOffscreen();
    QGuiApplication app(argc, argv);
    lum::StartUpCore();
    return lum::bench::RunBenchmarks(argc, argv) ? 0 : 1;
}
