// form_viewer FORM.txt: loads a text form ("object Form1: TForm ... end")
// and shows it modally, as the program would. Each property the form could
// not take is named on standard error; when the window closes, the modal
// result goes to standard error and the form, with what was typed into it,
// to standard output as text.
#include "framework/controls/standard_controls.h"
#include "framework/controls/ui/form_host.h"
#include "framework/streams/component_reader.h"
#include "framework/streams/component_writer.h"
#include "framework/streams/text_form.h"

#include <QApplication>
#include <QFile>

#include <cstdio>

namespace {

using namespace lum;

// Goes on past whatever it cannot read, and says what that was.
class TViewerReader : public TComponentReader {
protected:
    bool Error(const QString& message) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        return true;
    }
    // Handler names stay unbound: the viewer runs no code of the form.
    bool FindMethod(TComponent*, const QString&) override { return true; }
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: form_viewer FORM.txt\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[1]));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(file.errorString()));
        return 1;
    }
    RegisterStandardControls();
    InstallFormHosts();
    TOwned<TForm> form(new TForm(nullptr));
    try {
        TViewerReader reader;
        reader.ReadRootTree(ReadTextForm(file.readAll()), form.Get());
        form->SetVisible(false);  // shown modally below
        const TModalResult result = form->ShowModal();
        std::fprintf(stderr, "ModalResult = %d\n", result);
        std::fputs(ComponentToText(form.Get()).constData(), stdout);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
