// qrlumeno: opens the report files named on the command line and previews
// them, or prints them with "/PRINT".
#include "engine/ui/qr_standard_preview.h"
#include "framework/core/application.h"
#include "framework/system/ui/qt_services.h"
#include "framework/system/ui_services.h"
#include "shell/command_line.h"
#include "shell/open_report.h"

#include <QApplication>
#include <QGuiApplication>

#include <cstdio>

namespace {

// Without a display nobody could answer a message box.
bool Interactive()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void Report(const QString& message)
{
    std::fprintf(stderr, "qrlumeno: %s\n", qPrintable(message));
    if (Interactive())
        lum::Ui().MessageBox(message, QString(), lum::MB_OK | lum::MB_ICONERROR);
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrlumeno"));
    QApplication::setApplicationDisplayName(lum::Application()->Title());
    lum::InstallQtSystemServices();
    lum::InstallQRStandardPreview();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    const lum::TCommandLine line = lum::ParseCommandLine(arguments);
    if (line.files.isEmpty() && line.missing.isEmpty() && !line.preview && !line.print)
        std::fprintf(stderr, "usage: qrlumeno FILE... [/PREVIEW | /PRINT]\n");

    int failures = 0;
    for (const QString& file : line.files) {
        try {
            lum::OpenReportFile(file, !line.PrintsFiles());
            if (line.PrintsFiles()) {
                if (const QString printed = lum::LastPrintedFile(); !printed.isEmpty())
                    std::printf("%s\n", qPrintable(printed));
            }
        } catch (const lum::Exception& e) {
            Report(e.Message());
            ++failures;
        } catch (const std::exception& e) {
            Report(QString::fromLocal8Bit(e.what()));
            ++failures;
        }
    }
    lum::FreeApplication();
    return failures == 0 ? 0 : 1;
}
