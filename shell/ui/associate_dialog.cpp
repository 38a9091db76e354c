/*
 * Shows one initially checked box per FileTypeRows entry and, on OK, registers each checked file
 * type with the executable's path, gathering the messages the registrations return. boxes_ is
 * filled in the same order as FileTypeRows, and OkClick relies on that order to pair each box with
 * its row by index. Help only shows a message box.
 */
#include "shell/ui/associate_dialog.h"

#include "document/translation.h"
#include "framework/core/exceptions.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"
#include "shell/file_associations.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace lum {

TfrmAssociate::TfrmAssociate(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAssociate"));
    setWindowTitle(LngMessage(33135));
    auto* layout = new QVBoxLayout(this);
    for (const TFileTypeRow& row : FileTypeRows()) {
        auto* box = new QCheckBox(LngText(row.textId), this);
        box->setObjectName(QLatin1String(row.box));
        box->setChecked(true);
        layout->addWidget(box);
        boxes_.push_back(box);
    }
    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(LngText(33264), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    buttons->addButton(LngText(33266), QDialogButtonBox::RejectRole)->setObjectName(QStringLiteral("btnCancel"));
    auto* help = buttons->addButton(LngText(33268), QDialogButtonBox::HelpRole);
    help->setObjectName(QStringLiteral("btnHelp"));
    // Exceptions never cross the event loop: OkClick catches its own.
    connect(ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(help, &QPushButton::clicked, this, [this] {
        Ui().MessageBox(QStringLiteral("Help is not installed."), windowTitle(), MB_OK | MB_ICONINFORMATION);
    });
    layout->addWidget(buttons);
    // Wide enough for the caption.
    setFixedSize(sizeHint().expandedTo(QSize(340, 0)));
}

bool TfrmAssociate::Execute(QWidget* parent)
{
    TfrmAssociate dialog(parent);
    return Ui().RunQtDialog(dialog) == QDialog::Accepted;
}

void TfrmAssociate::OkClick()
{
    QStringList messages;
    try {
        for (size_t i = 0; i < FileTypeRows().size(); ++i) {
            const TFileTypeRow& row = FileTypeRows()[i];
            if (!boxes_[i]->isChecked())
                continue;
            for (const QString& message :
                 RegisterFileType(row.extensions, ExecutablePath(), row.progId, row.iconIndex, row.description))
                if (!messages.contains(message))
                    messages << message;
        }
    } catch (const Exception& e) {
        // The first Exception stops the remaining rows, shows its message and leaves the dialog
        // open.
        Ui().MessageBox(e.Message(), windowTitle(), MB_OK | MB_ICONERROR);
        return;
    }
    if (!messages.isEmpty())
        Ui().MessageBox(messages.join(QLatin1Char('\n')), windowTitle(), MB_OK | MB_ICONWARNING);
    // Warnings do not stop the close: accept runs after the warning box whenever no Exception was
    // caught.
    accept();
}

}  // namespace lum
