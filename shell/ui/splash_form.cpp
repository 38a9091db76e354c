/*
 * A frameless splash window kept on top, showing a large bold title and a second text line in a
 * raised box, and deleted when closed. ShowNow centres it, paints it and runs pending events so it
 * appears while start-up work holds the event loop. ShowOkButton reveals a hidden OK button that
 * closes it.
 */
#include "shell/ui/splash_form.h"

#include "document/translation.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace lum {

TfrmStartUp::TfrmStartUp(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), panel_(new QFrame(this)),
      btnOK_(new QPushButton(LngText(33264), panel_))
{
    setObjectName(QStringLiteral("frmStartUp"));
    // Closing deletes the widget, so no pointer to it may be used after OK is clicked.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(LngText(33000));
    panel_->setObjectName(QStringLiteral("Panel1"));
    panel_->setFrameShape(QFrame::Box);
    panel_->setFrameShadow(QFrame::Raised);
    panel_->setLineWidth(2);

    auto* title = new QLabel(LngText(33000), panel_);
    QFont big = title->font();
    // The point size is doubled, e.g. 9 becomes 18.
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    title->setFont(big);
    title->setAlignment(Qt::AlignCenter);
    auto* version = new QLabel(QStringLiteral("%1 %2").arg(LngText(33000), LngText(33001)), panel_);
    version->setAlignment(Qt::AlignCenter);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setVisible(false);
    connect(btnOK_, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(panel_);
    layout->setContentsMargins(32, 24, 32, 16);
    layout->addWidget(title);
    layout->addWidget(version);
    layout->addSpacing(12);
    layout->addWidget(btnOK_, 0, Qt::AlignCenter);
    // The window is as large as its panel, which sits at 0,0; the button's
    // room is kept while it is hidden so nothing moves when it appears.
    QSizePolicy keep = btnOK_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    btnOK_->setSizePolicy(keep);
    panel_->adjustSize();
    panel_->move(0, 0);
    setFixedSize(panel_->size());
}

void TfrmStartUp::ShowNow()
{
    // Centred on the primary screen's available area; with no screen the position stays as it is.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    // Paint and other pending events run, but clicks and keys wait.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmStartUp::ShowOkButton()
{
    btnOK_->setVisible(true);
    btnOK_->setDefault(true);
    btnOK_->setFocus();
}

}  // namespace lum
