/*
 * Builds a dialog's OK, Cancel and optional Help push buttons into a button box made with the
 * dialog as parent. OK either runs the given callback or accepts the dialog, Cancel rejects it,
 * and Help shows the not-installed message with the dialog's title. The buttons start without
 * text; Translate puts the current language's texts on them.
 */
#include "designer/ui/dialog_buttons.h"

#include "document/translation.h"
#include "framework/system/ui_services.h"

#include <QDialogButtonBox>
#include <QPushButton>

namespace lum {

namespace {

constexpr int kTextOk = 33264;
constexpr int kTextCancel = 33266;
constexpr int kTextHelp = 33268;

}  // namespace

TDialogButtons::TDialogButtons(QDialog* dialog, bool help, std::function<void()> onOk)
    : box_(new QDialogButtonBox(dialog)), ok_(new QPushButton(dialog)), cancel_(new QPushButton(dialog))
{
    ok_->setObjectName(QStringLiteral("btnOK"));
    ok_->setDefault(true);
    cancel_->setObjectName(QStringLiteral("btnCancel"));
    box_->addButton(ok_, QDialogButtonBox::AcceptRole);
    box_->addButton(cancel_, QDialogButtonBox::RejectRole);
    // With a callback, clicking OK does not accept the dialog; the callback has to call accept
    // itself when the dialog should close.
    if (onOk)
        QObject::connect(ok_, &QPushButton::clicked, dialog, std::move(onOk));
    else
        QObject::connect(ok_, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(cancel_, &QPushButton::clicked, dialog, &QDialog::reject);
    if (help) {
        help_ = new QPushButton(dialog);
        help_->setObjectName(QStringLiteral("btnHelp"));
        box_->addButton(help_, QDialogButtonBox::HelpRole);
        QObject::connect(help_, &QPushButton::clicked, dialog,
                         [dialog] { ShowHelpNotInstalled(dialog->windowTitle()); });
    }
}

// Call after construction and again on each language change; each text is looked up by its number
// through LngText.
void TDialogButtons::Translate()
{
    ok_->setText(LngText(kTextOk));
    cancel_->setText(LngText(kTextCancel));
    if (help_)
        help_->setText(LngText(kTextHelp));
}

}  // namespace lum
