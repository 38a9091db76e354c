// qrlumeno-design [FILE.LMT|LMR]... [--save-as PATH]: the design bench. It
// opens each report named in a design form (a new report when none is
// named); with --save-as, Save As (and Save of a new report) writes PATH
// without asking, so a script can drive it.
#include "framework/core/application.h"
#include "shell/ui/desktop_start_up.h"
#include "tools/design/design_bench.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("qrlumeno-design"));

    QStringList files;
    QString saveAs;
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--save-as")) {
            if (i + 1 >= arguments.size()) {
                std::fputs("qrlumeno-design: --save-as needs a file name\n", stderr);
                return 2;
            }
            saveAs = arguments[++i];
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs("usage: qrlumeno-design [FILE.LMT|FILE.LMR]... [--save-as PATH]\n", stdout);
            return 0;
        } else if (a.startsWith(QLatin1String("--"))) {
            std::fprintf(stderr, "qrlumeno-design: unknown switch %s\n", qPrintable(a));
            return 2;
        } else {
            files << a;
        }
    }

    lum::StartUpDesktop();
    int result = 0;
    {
        lum::TDesignBenchWindow window(saveAs);
        window.show();
        // The design forms go below the window once the desktop framed it.
        QTimer::singleShot(300, &window, [&] {
            window.SyncBounds();
            int opened = 0;
            for (const QString& file : files)
                opened += window.OpenDesignForm(file) != nullptr;
            if (files.isEmpty())
                window.OpenDesignForm(QString());
            else if (opened == 0)
                std::fputs("qrlumeno-design: no report could be opened\n", stderr);
        });
        result = app.exec();
    }
    lum::FreeApplication();
    return result;
}
