// qrlumeno: opens the report files named on the command line and previews
// them, or prints them with "/PRINT".
#include "framework/core/application.h"
#include "framework/system/printers.h"
#include "framework/system/ui_services.h"
#include "shell/command_line.h"
#include "shell/console_ui.h"
#include "shell/open_report.h"
#include "shell/report_run.h"
#include "shell/run_queue.h"
#include "shell/start_up.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Without a display nobody could answer a message box or close a preview.
bool Interactive()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrlumeno"));
    // The runs end the program, not the last preview window closing.
    QApplication::setQuitOnLastWindowClosed(false);
    lum::StartUpProgram();

    const bool interactive = Interactive();
    lum::TConsoleUiServices* console = nullptr;
    if (!interactive) {
        auto services = std::make_unique<lum::TConsoleUiServices>();
        console = services.get();
        lum::SetUi(std::move(services));
        // Nobody could answer the printer dialog: a print goes to the
        // printer the report names.
        lum::ReportRunSettings().setUpPreview = false;
        lum::ReportRunSettings().setupPrint = false;
    }

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const lum::TCommandLine line = lum::ParseCommandLine(arguments);
    if (line.files.isEmpty() && line.missing.isEmpty() && !line.preview && !line.print)
        std::fprintf(stderr, "usage: qrlumeno FILE... [/PREVIEW | /PRINT]\n");

    const bool preview = !line.PrintsFiles();
    lum::TReportRunQueue queue(
        [interactive](const QString& fileName, bool previewFile) {
            if (previewFile && !interactive)
                throw lum::EShellError(
                    QStringLiteral("%1: there is no display to preview on; /PRINT prints it").arg(fileName));
            lum::OpenReportFile(fileName, previewFile);
        },
        [console](const QString& message) {
            // The console services write it out themselves.
            if (!console)
                std::fprintf(stderr, "qrlumeno: %s\n", qPrintable(message));
            lum::Ui().MessageBox(message, QString(), lum::MB_OK | lum::MB_ICONERROR);
        });
    queue.OnIdle = [] { QCoreApplication::quit(); };
    // Each print says where it went ("Printed to <file>").
    const lum::TPrintListener printed([](const QString& notice) {
        std::printf("%s\n", qPrintable(notice));
        std::fflush(stdout);
    });
    for (const QString& file : line.files)
        queue.Post(file, preview);

    int status = 0;
    if (queue.Pending() > 0)
        status = app.exec();
    const bool failed = status != 0 || queue.Failures() > 0 || (console && console->ErrorCount() > 0);
    lum::FreeApplication();
    return failed ? 1 : 0;
}
