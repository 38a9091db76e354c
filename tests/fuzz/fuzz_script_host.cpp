// Runs arbitrary script text through the script host against a small report
// form (a report, two bands, labels, a query left closed) with the program's
// objects behind the dispatch layer: the script-level code, then the
// routines F, Main, Run and InitializeReport with zero to two arguments.
// Errors end as boxes the headless services answer; a step budget and small
// limits keep every input finite. Nothing may crash or touch a freed object.
#include "engine/model/bands.h"
#include "engine/model/report.h"
#include "engine/printables/text_controls.h"
#include "framework/controls/form.h"
#include "framework/data/query.h"
#include "scripting/qr_script.h"
#include "scripting/vcl2_dispatch.h"
#include "startup/start_up.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    lum::StartUpCore();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 64 * 1024)
        return 0;
    using namespace lum;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    TOwned<TForm> form(new TForm(nullptr));
    form->SetName(QStringLiteral("frmReport"));
    auto* query = new TQuery(form.Get());
    query->SetName(QStringLiteral("Query1"));
    query->SQL()->SetText(QStringLiteral("SELECT id, name FROM products WHERE category_id = :cat"));
    auto* report = new TQReport(form.Get());
    report->SetName(QStringLiteral("QReport1"));
    report->SetParent(form.Get());
    report->SetDataSet(query);
    for (const char* name : {"TitleBand1", "Detail1"}) {
        auto* band = new TQRBand(form.Get());
        band->SetName(QLatin1String(name));
        band->SetParent(report);
        auto* label = new TQRLabel(form.Get());
        label->SetName(QLatin1String(name) + QStringLiteral("Label"));
        label->SetParent(band);
    }

    auto* host = new TQRScript(report);
    const TVbsValue owner = TQRVcl2Dispatch::Wrap(form.Get());
    host->AddDispatch(QStringLiteral("Owner"), owner.AsObject(), true);
    host->Limits().maxStringLength = 1 << 16;
    host->Limits().maxArrayElements = 1 << 14;
    host->Limits().maxCallDepth = 200;
    int steps = 0;
    host->SetInterruptCallback([&steps] { return ++steps > 20000; });
    host->SetScript(text);

    const TVbsValue args[] = {
        TVbsValue(), TVbsValue::Integer(3),
        TVbsValue::AdoptArray(TVbsArray::FromValues({TVbsValue::Integer(3), TVbsValue::String(QStringLiteral("x"))}))};
    for (const char* routine : {"F", "Main", "Run", "InitializeReport"})
        for (const TVbsValue& a : args) {
            TVbsValue result;
            host->CallScript(QString::fromLatin1(routine), a, result);
        }
    host->RestoreJournal();
    host->Free();
    form.Reset();
    // Forms the script let go of are freed after the current message.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    return 0;
}
