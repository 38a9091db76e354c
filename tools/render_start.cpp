#include "tools/render_start.h"

#include <QFontDatabase>
#include <QSqlDatabase>

namespace lum {

TFontDatabaseWarmUp::TFontDatabaseWarmUp()
    : thread_([] {
          // Asking for the families fills the database; the answer is not
          // needed.
          (void)QFontDatabase::families();
      })
{}

TFontDatabaseWarmUp::~TFontDatabaseWarmUp() { thread_.join(); }

void PreloadRenderDrivers(const TRenderOptions& options)
{
    // Without the driver the run says so itself, once.
    if (options.databases.empty() || !QSqlDatabase::isDriverAvailable(QStringLiteral("QSQLITE")))
        return;
    // The plugin stays loaded when its only connection goes.
    const QString name = QStringLiteral("qrlumeno-render-driver");
    QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    QSqlDatabase::removeDatabase(name);
}

}  // namespace lum
