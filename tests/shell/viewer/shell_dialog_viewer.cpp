// shell_dialog_viewer ync|module|dfm: shows one of the shell's small dialogs
// as the program does and writes the answer to standard output: "ync" the
// question a design form asks before it closes, "module" the question about
// a changed data module, "dfm" the form-file dialog.
#include "document/data_module.h"
#include "document/save_question.h"
#include "framework/controls/edit.h"
#include "framework/controls/group_box.h"
#include "framework/core/application.h"
#include "framework/system/ui_services.h"
#include "shell/form_file_dialog.h"
#include "shell/ui/desktop_start_up.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString which = argc == 2 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (which != QLatin1String("ync") && which != QLatin1String("module") && which != QLatin1String("dfm")) {
        std::fprintf(stderr, "usage: shell_dialog_viewer ync|module|dfm\n");
        return 2;
    }
    using namespace lum;
    StartUpDesktop();
    int result = 0;
    if (which == QLatin1String("ync")) {
        result = TfrmYNC::Ask();
    } else if (which == QLatin1String("module")) {
        auto* module = new TLumDataModule(Application());
        module->SetName(QStringLiteral("dmSales"));
        module->SetTag(kTagChanged);
        // No file name: Yes asks where to save it.
        result = TfrmYNC::AskSaveDataModule(module);
    } else {
        TOwned<TfrmDFM> dialog(new TfrmDFM(nullptr));
        dialog->edFileName()->SetText(QStringLiteral("/tmp/frmSales.DFM"));
        dialog->edFormTypeName()->SetText(QStringLiteral("TfrmSales"));
        result = Ui().RunDialog(*dialog);
        std::printf("FormType=%d FileName=%s\n", dialog->FormType()->ItemIndex(),
                    qPrintable(dialog->edFileName()->Text()));
    }
    std::printf("result=%d\n", result);
    FreeApplication();
    return 0;
}
