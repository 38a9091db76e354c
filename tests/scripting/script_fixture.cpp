/*
 * Builds, for each script test, a fresh start-up, a scripted user that records boxes, and a small
 * report form: a query with its ":cat" parameter bound to 2, and a report on that query with a
 * title band holding a "Products" label and a detail band holding a "designed" label. Host makes
 * one script host on the report the first time it is called and registers the form as "Owner";
 * later calls only replace the script text. Call runs a routine on that host, so a test must call
 * Host before Call. TearDown frees the form, drains posted events, then checks that every queued
 * box answer was used before the user scope goes.
 */
#include "tests/scripting/script_fixture.h"

#include "framework/core/application.h"
#include "framework/data/session.h"
#include "scripting/vcl2_dispatch.h"
#include "startup/start_up.h"
#include "vbscript/conversions.h"
#include "vbscript/engine.h"

#include <QCoreApplication>

namespace lum::test {

void ScriptTest::SetUp()
{
    StartUpCore();
    // ui_ keeps a raw pointer to the scripted services after the scope takes ownership; it stays
    // valid until scope_ is reset at the end of TearDown.
    auto ui = std::make_unique<TScriptedUiServices>();
    ui_ = ui.get();
    scope_ = std::make_unique<TUiScope>(std::move(ui));

    // Every other component is created with form_ as owner, so freeing form_ frees them all;
    // SetParent only builds the visual tree (report on form, bands on report, labels on bands).
    form_ = new TForm(nullptr);
    form_->SetName(QStringLiteral("frmReport"));
    query_ = new TQuery(form_);
    query_->SetName(QStringLiteral("Query1"));
    query_->SetDatabaseName(QStringLiteral("LumenoDemo"));
    query_->SQL()->SetText(QStringLiteral("SELECT id, name FROM products WHERE category_id = :cat ORDER BY id"));
    // This comes after the SQL text is set, since that text is where ":cat" is declared.
    query_->ParamByName(QStringLiteral("cat"))->SetAsInteger(2);

    report_ = new TQReport(form_);
    report_->SetName(QStringLiteral("QReport1"));
    report_->SetParent(form_);
    report_->SetDataSet(query_);
    title_ = new TQRBand(form_);
    title_->SetName(QStringLiteral("TitleBand1"));
    title_->SetBandType(rbTitle);
    title_->SetParent(report_);
    titleLabel_ = new TQRLabel(form_);
    titleLabel_->SetName(QStringLiteral("TitleLabel"));
    titleLabel_->SetParent(title_);
    titleLabel_->SetCaption(QStringLiteral("Products"));
    detail_ = new TQRBand(form_);
    detail_->SetName(QStringLiteral("Detail1"));
    detail_->SetBandType(rbDetail);
    detail_->SetParent(report_);
    label_ = new TQRLabel(form_);
    label_->SetName(QStringLiteral("QRLabel1"));
    label_->SetParent(detail_);
    label_->SetCaption(QStringLiteral("designed"));
}

void ScriptTest::TearDown()
{
    if (form_)
        form_->Free();
    // Forms a script let go of are freed after the current message.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    // This check comes after the event loop has been drained, so boxes shown while freed forms are
    // torn down are counted too.
    EXPECT_TRUE(ui_->AllAnswersUsed()) << "a box the test expected did not come";
    // The scope is reset last because ui_ points into it.
    scope_.reset();
}

TQRScript* ScriptTest::Host(const QString& text)
{
    // The host is owned by report_, so freeing the form in TearDown also frees it.
    if (!host_) {
        host_ = new TQRScript(report_);
        host_->SetName(QStringLiteral("QReportLumenoScript"));
        const TVbsValue owner = TQRVcl2Dispatch::Wrap(form_);
        host_->AddDispatch(QStringLiteral("Owner"), owner.AsObject(), true);
    }
    host_->SetScript(text);
    return host_;
}

TQRScript* ScriptTest::Host(std::initializer_list<const char*> lines) { return Host(Lines(lines)); }

TVbsValue ScriptTest::Call(const QString& routine, const TVbsValue& args)
{
    TVbsValue result;
    // host_ is null until Host has run once.
    host_->CallScript(routine, args, result);
    return result;
}

void ScriptTest::OpenQuery()
{
    if (TSession::SampleDatabasePath().isEmpty())
        GTEST_SKIP() << "the sample database has not been built (samples/ target)";
    query_->Open();
}

QStringList ScriptTest::BoxTexts() const
{
    QStringList texts;
    for (const auto& m : ui_->Messages())
        texts << m.text;
    return texts;
}

// Returns an empty string when no box came.
QString ScriptTest::LastBox() const { return ui_->Messages().isEmpty() ? QString() : ui_->Messages().back().text; }

TVbsValue Array(std::vector<TVbsValue> items) { return TVbsValue::AdoptArray(TVbsArray::FromValues(std::move(items))); }

}  // namespace lum::test
