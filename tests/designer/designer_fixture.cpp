/*
 * Sets up and tears down what every designer test shares, and builds its report scene. SetUp
 * starts the core and installs scripted UI services through a scope. TearDown frees the
 * application before dropping that scope. BuildReport makes a report form holding a report, a
 * title band and two labels, using AddLabel, which places each label on band_ under form_.
 * CustomerDatabase writes a SQLite file in the temporary folder.
 */
#include "designer_fixture.h"

#include "framework/core/application.h"
#include "startup/start_up.h"

#include <QSqlDatabase>
#include <QSqlQuery>

namespace lum::test {

void DesignerTest::SetUp()
{
    // Path and CustomerDatabase put files in this folder, so it must exist before anything else is
    // built.
    ASSERT_TRUE(dir_.isValid());
    StartUpCore();
    auto ui = std::make_unique<TScriptedUiServices>();
    // The raw pointer is taken before the unique_ptr moves into the scope, which owns the services
    // from then on.
    ui_ = ui.get();
    scope_ = std::make_unique<TUiScope>(std::move(ui));
}

void DesignerTest::TearDown()
{
    // The application is freed while the scripted services are still installed; the scope goes
    // only after it.
    FreeApplication();
    scope_.reset();
}

QString DesignerTest::CustomerDatabase(const QString& fileName)
{
    const QString path = Path(fileName);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("customer_setup"));
        db.setDatabaseName(path);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral("CREATE TABLE CUSTOMER (CUSTNO INTEGER, NAME TEXT)")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("customer_setup"));
    return path;
}

void DesignerTest::BuildReport()
{
    form_ = new TLumReportForm(Application());
    form_->SetName(QStringLiteral("frmDesign"));
    form_->SetBounds(0, 0, 900, 700);
    report_ = new TQReport(form_);
    report_->SetName(QStringLiteral("QReport1"));
    report_->SetParent(form_);
    band_ = new TQRBand(form_);
    band_->SetName(QStringLiteral("Title"));
    band_->SetParent(report_);
    band_->SetBandType(rbTitle);
    first_ = AddLabel(QStringLiteral("First"), 40, 10, 100, 20);
    second_ = AddLabel(QStringLiteral("Second"), 200, 10, 80, 20);
}

TQRLabel* DesignerTest::AddLabel(const QString& name, int left, int top, int width, int height)
{
    auto* label = new TQRLabel(form_);
    label->SetName(name);
    label->SetParent(band_);
    // Auto size off, so the given width and height hold after the caption is set.
    label->SetAutoSize(false);
    label->SetBounds(left, top, width, height);
    label->SetCaption(name);
    return label;
}

}  // namespace lum::test
