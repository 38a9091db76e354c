// qrlumeno: the report designer. With a display it starts the main window
// and opens the report files named on the command line in design forms,
// previewing or printing each with "/PREVIEW" or "/PRINT"; without one it
// runs headless, prints (or previews nothing) and ends with a status.
#include "document/report_run.h"
#include "export/ks_export_settings.h"
#include "framework/core/application.h"
#include "framework/system/printers.h"
#include "framework/system/ui_services.h"
#include "scripting/report_script.h"
#include "shell/command_line.h"
#include "shell/console_ui.h"
#include "shell/run_queue.h"
#include "shell/ui/desktop_start_up.h"
#include "shell/ui/main_window.h"
#include "shell/ui/open_report.h"
#include "shell/ui/preview_journal.h"
#include "startup/start_up.h"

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

void PrintError(const QString& message) { std::fprintf(stderr, "qrlumeno: %s\n", qPrintable(message)); }

// Qt's notes about the desktop session mean nothing to the person reading
// the program's one line.
void QuietMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || message.startsWith(QLatin1String("QStandardPaths:")))
        return;
    PrintError(message);
}

}  // namespace

int main(int argc, char** argv)
{
    // No display to connect to: start headless rather than abort, so that
    // a print from a terminal or a script works.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(&QuietMessages);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrlumeno"));
    // The runs end the program, not the last preview window closing.
    QApplication::setQuitOnLastWindowClosed(false);

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const lum::TCommandLine line = lum::ParseCommandLine(arguments);
    if (line.help) {
        std::fputs(qPrintable(lum::CommandLineUsage()), stdout);
        return 0;
    }
    if (!line.unknown.isEmpty() || !line.invalid.isEmpty()) {
        for (const QString& unknown : line.unknown)
            PrintError(QStringLiteral("unknown switch %1").arg(unknown));
        for (const QString& invalid : line.invalid)
            PrintError(invalid);
        std::fputs(qPrintable(lum::CommandLineUsage()), stderr);
        return 2;
    }
    const bool interactive = Interactive();
    if (!interactive && line.files.isEmpty() && line.missing.isEmpty()) {
        std::fputs(qPrintable(lum::CommandLineUsage()), stderr);
        return line.preview || line.print ? 2 : 0;
    }
    lum::StartUpDesktop();
    lum::ReportScriptSettings().timeLimitMs = line.ScriptTimeLimitMs(interactive);
    lum::StartPreviewJournal(qEnvironmentVariable("QRLUMENO_PREVIEW_JOURNAL"));
    if (interactive) {
        // Each print says where it went ("Printed to <file>").
        const lum::TPrintListener printed([](const QString& notice) {
            std::printf("%s\n", qPrintable(notice));
            std::fflush(stdout);
        });
        lum::TLumenoProgram program;
        program.Start(arguments);
        const int status = app.exec();
        program.ShutDown();
        lum::FreeKsQRExportSettings();
        lum::FreeApplication();
        return status;
    }
    // Without the main window nothing loads the configuration: the language
    // it names is applied here; one that does not load leaves the built-in
    // texts.
    if (QString error; !lum::ApplyConfiguredLanguage(&error))
        PrintError(error);
    lum::TConsoleUiServices* console = nullptr;
    if (!interactive) {
        auto services = std::make_unique<lum::TConsoleUiServices>();
        console = services.get();
        lum::SetUi(std::move(services));
        // Nobody could answer the printer dialog: a print goes to the
        // printer the report names; and a report whose data does not open
        // is not printed without it.
        lum::ReportRunSettings() = {false, false, true};
        // Nor the parameter prompt: the values stored in the report hold;
        // nor the label start: a label report starts at its first label.
        lum::ReportParamsPrompt() = nullptr;
        lum::ReportLabelRun() = nullptr;
    }

    // A name that is no file is said once, and the program ends non-zero.
    for (const QString& missing : line.missing)
        PrintError(lum::NotAFileMessage(missing));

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
                PrintError(message);
            lum::ShowException(message);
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
    const bool failed =
        status != 0 || queue.Failures() > 0 || (console && console->ErrorCount() > 0) || !line.missing.isEmpty();
    // The enhanced filters leave the library before the program ends.
    lum::FreeKsQRExportSettings();
    lum::FreeApplication();
    return failed ? 1 : 0;
}
