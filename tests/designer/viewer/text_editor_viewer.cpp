// text_editor_viewer memo|script|rtf [FILE]: shows the memo dialog, the
// script dialog or the rich-text editor as the program does, on the text of
// FILE (empty without one), and writes the result and the edited text to
// standard output.
#include "designer/memo_dialog.h"
#include "designer/ui/rtf_editor.h"
#include "framework/core/application.h"
#include "shell/ui/desktop_start_up.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString which = argc >= 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (which != QLatin1String("memo") && which != QLatin1String("script") && which != QLatin1String("rtf")) {
        std::fprintf(stderr, "usage: text_editor_viewer memo|script|rtf [FILE]\n");
        return 2;
    }
    using namespace lum;
    StartUpDesktop();
    QByteArray bytes;
    if (argc >= 3) {
        QFile file(QString::fromLocal8Bit(argv[2]));
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    bool ok = false;
    QByteArray edited;
    if (which == QLatin1String("rtf")) {
        ok = TfrmRTFEdit::EditRtf(bytes);
        edited = bytes;
    } else {
        QString text = QString::fromUtf8(bytes);
        ok = TfrmLumMemo::Edit(nullptr, text, which == QLatin1String("script"), true);
        edited = text.toUtf8();
    }
    std::printf("result=%s\n%s", ok ? "ok" : "cancel", ok ? edited.constData() : "");
    std::fflush(stdout);
    FreeApplication();
    return 0;
}
