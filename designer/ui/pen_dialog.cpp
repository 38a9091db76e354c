/*
 * Builds a fixed-size grid of style and mode lists, a width spin box, a colour button, a sample
 * and the dialog buttons over a TPenDialogModel. Each user edit writes into the model, and
 * ShowSample then repaints the sample and the colour button's swatch from the model's sample pen.
 * Execute runs the whole cycle: Open loads the pen into the model and the controls, the dialog
 * moves under the button and runs modally, and the model's Finish turns the outcome into the
 * result.
 */
#include "designer/ui/pen_dialog.h"

#include "designer/popup_placement.h"
#include "designer/ui/dialog_buttons.h"
#include "designer/ui/style_sample.h"
#include "document/translation.h"
#include "framework/system/ui_services.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

namespace lum {

TfrmPen::TfrmPen(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPen"));
    // Each list sizes itself to its longest item, so the size hint that fixes the dialog's size
    // below includes the lists.
    const auto combo = [this](const char* name, const QStringList& items) {
        auto* box = new QComboBox(this);
        box->setObjectName(QLatin1String(name));
        box->addItems(items);
        box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        return box;
    };
    lbStyle_ = new QLabel(this);
    lbStyle_->setObjectName(QStringLiteral("lbStyle"));
    style_ = combo("Style", TPenDialogModel::StyleNames());
    lbMode_ = new QLabel(this);
    lbMode_->setObjectName(QStringLiteral("lbMode"));
    mode_ = combo("Mode", TPenDialogModel::ModeNames());
    lbWidth_ = new QLabel(this);
    udWidth_ = new QSpinBox(this);
    udWidth_->setObjectName(QStringLiteral("UDWidth"));
    udWidth_->setRange(0, kMaxWidth);
    penColor_ = new QPushButton(this);
    penColor_->setObjectName(QStringLiteral("PenColor"));
    sample_ = new TStyleSample(this);
    buttons_ = std::make_unique<TDialogButtons>(this, false);

    // activated comes only from the user's choice, so Open's setCurrentIndex calls never write
    // back; the spin box has no such signal and needs the showing_ guard.
    connect(style_, &QComboBox::activated, this, [this](int index) {
        model_.SetStyleIndex(index);
        ShowSample();
    });
    connect(mode_, &QComboBox::activated, this, [this](int index) {
        model_.SetModeIndex(index);
        ShowSample();
    });
    connect(udWidth_, &QSpinBox::valueChanged, this, [this](int value) {
        if (showing_)
            return;
        model_.SetWidth(value);
        ShowSample();
    });
    connect(penColor_, &QPushButton::clicked, this, [this] {
        // The sample repaints only when the model reports a colour as chosen.
        if (model_.ChooseColor())
            ShowSample();
    });

    auto* layout = new QGridLayout(this);
    layout->addWidget(lbStyle_, 0, 0);
    layout->addWidget(style_, 0, 1);
    layout->addWidget(lbMode_, 1, 0);
    layout->addWidget(mode_, 1, 1);
    layout->addWidget(lbWidth_, 2, 0);
    layout->addWidget(udWidth_, 2, 1);
    layout->addWidget(penColor_, 0, 2);
    layout->addWidget(sample_, 3, 0, 1, 3);
    layout->addWidget(buttons_->Box(), 4, 0, 1, 3);
    setFixedSize(sizeHint());
    languageNotify_ = AddLanguageNotify([this] { Translate(); });
}

// Unregistered here so no language change reaches a destroyed dialog.
TfrmPen::~TfrmPen() { RemoveLanguageNotify(languageNotify_); }

bool TfrmPen::Execute(TPen* pen, const QRect& button, QWidget* parent)
{
    TfrmPen dialog(parent);
    if (!dialog.Open(pen))
        return false;
    // The dialog goes under the button, kept within a screen rect that starts at the origin and
    // has the UI service's screen size.
    dialog.move(PlaceBelowButton(button, dialog.width(), QRect(QPoint(0, 0), Ui().ScreenSize())));
    // Finish learns whether the dialog was accepted, and its answer is Execute's result.
    return dialog.model_.Finish(Ui().RunQtDialog(dialog) == QDialog::Accepted);
}

bool TfrmPen::Open(TPen* pen)
{
    if (!model_.Open(pen))
        return false;
    // Set while the controls are filled, so the spin box's valueChanged handler leaves the model
    // alone.
    showing_ = true;
    style_->setCurrentIndex(model_.StyleIndex());
    mode_->setCurrentIndex(model_.ModeIndex());
    udWidth_->setValue(model_.Sample().Width());
    showing_ = false;
    ShowSample();
    return true;
}

void TfrmPen::ShowSample()
{
    sample_->SetPen(model_.Sample());
    penColor_->setIcon(TStyleSample::ColorSwatch(model_.Sample().Color()));
}

void TfrmPen::Translate()
{
    setWindowTitle(LngText(33230));
    lbStyle_->setText(LngText(33231));
    style_->setToolTip(LngText(33231));
    lbMode_->setText(LngText(33232));
    mode_->setToolTip(LngText(33232));
    // The settings dialog's "Width" names the width edit here too.
    lbWidth_->setText(LngText(33568));
    penColor_->setToolTip(LngText(33233));
    buttons_->Translate();
}

}  // namespace lum
