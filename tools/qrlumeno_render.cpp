// qrlumeno-render: runs a report without a window, into saved pages or an
// export file, or saves it again; for scripts, tests and benchmarks.
#include "export/ks_export_settings.h"
#include "framework/core/application.h"
#include "tools/render_job.h"
#include "tools/render_options.h"
#include "tools/render_start.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// Qt's notes about the desktop session mean nothing to a batch run.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    std::fprintf(stderr, "qrlumeno-render: %s\n", qPrintable(message));
}

void PrintError(const QString& message) { std::fprintf(stderr, "qrlumeno-render: %s\n", qPrintable(message)); }

}  // namespace

int main(int argc, char** argv)
{
    // Text is measured with real fonts, but no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(&QuietMessages);
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("qrlumeno"));

    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    lum::TRenderOptions options;
    try {
        options = lum::ParseRenderArguments(arguments);
    } catch (const lum::ERenderUsage& e) {
        PrintError(e.Message());
        std::fputs(qPrintable(lum::RenderUsage()), stderr);
        return 2;
    }
    if (options.help) {
        std::fputs(qPrintable(lum::RenderUsage()), stdout);
        return 0;
    }

    // The fonts and the database driver load while the report is read.
    const lum::TFontDatabaseWarmUp fonts;
    lum::PreloadRenderDrivers(options);

    int status = 0;
    QStringList messages;
    QStringList scriptErrors;
    // The script's errors as they came, also of a run that failed later.
    const auto printScriptErrors = [&scriptErrors] {
        for (const QString& e : scriptErrors)
            std::fprintf(stderr, "%s\n", qPrintable(lum::OneLineScriptError(e)));
    };
    // What the run would have shown in a box comes first, also when it failed.
    const auto printMessages = [&messages, &printScriptErrors] {
        printScriptErrors();
        for (const QString& m : messages)
            PrintError(QStringLiteral("note: %1").arg(m));
    };
    try {
        const lum::TRenderStats stats = lum::RunRender(options, &messages, &scriptErrors);
        printMessages();
        for (const QString& f : stats.files)
            std::fprintf(stdout, "%s\n", qPrintable(f));
        if (options.stats)
            std::fprintf(stderr, "%s\n", qPrintable(lum::FormatRenderStats(stats)));
    } catch (const lum::ERenderUsage& e) {
        printMessages();
        PrintError(e.Message());
        std::fputs(qPrintable(lum::RenderUsage()), stderr);
        status = 2;
    } catch (const lum::Exception& e) {
        printMessages();
        PrintError(e.Message());
        status = 1;
    } catch (const std::exception& e) {
        printMessages();
        PrintError(QString::fromLocal8Bit(e.what()));
        status = 1;
    }
    // The enhanced filters leave the library before the program ends.
    lum::FreeKsQRExportSettings();
    lum::FreeApplication();
    return status;
}
