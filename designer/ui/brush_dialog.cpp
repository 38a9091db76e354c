/*
 * Lays out the brush dialog over a TBrushDialogModel that holds the brush being edited: a style
 * combo, a colour button, a sample and an OK button on a grid. Execute opens the model on the
 * brush, places the dialog under the given button within the screen, runs it, and lets the model's
 * Finish turn the OK result into the answer. Each style choice or colour change refreshes both the
 * sample and the colour button's swatch.
 */
#include "designer/ui/brush_dialog.h"

#include "designer/popup_placement.h"
#include "designer/ui/style_sample.h"
#include "document/translation.h"
#include "framework/system/ui_services.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace lum {

TfrmBrush::TfrmBrush(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBrush"));
    lbStyle_ = new QLabel(this);
    lbStyle_->setObjectName(QStringLiteral("lbStyle"));
    style_ = new QComboBox(this);
    style_->setObjectName(QStringLiteral("Style"));
    style_->addItems(TBrushDialogModel::StyleNames());
    style_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    brushColor_ = new QPushButton(this);
    brushColor_->setObjectName(QStringLiteral("BrushColor"));
    sample_ = new TStyleSample(this);
    btnOK_ = new QPushButton(this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnOK_->setDefault(true);

    // activated fires only on a user's choice, not on the setCurrentIndex call in Open, so opening
    // does not count as an edit.
    connect(style_, &QComboBox::activated, this, [this](int index) {
        model_.SetStyleIndex(index);
        ShowSample();
    });
    connect(brushColor_, &QPushButton::clicked, this, [this] {
        if (model_.ChooseColor())
            ShowSample();
    });
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);

    auto* layout = new QGridLayout(this);
    layout->addWidget(lbStyle_, 0, 0);
    layout->addWidget(style_, 0, 1);
    layout->addWidget(brushColor_, 0, 2);
    layout->addWidget(sample_, 1, 0, 1, 2);
    layout->addWidget(btnOK_, 1, 2);
    // The size is fixed to what the laid-out widgets ask for, so the dialog cannot be resized.
    setFixedSize(sizeHint());
    languageNotify_ = AddLanguageNotify([this] { Translate(); });
}

TfrmBrush::~TfrmBrush() { RemoveLanguageNotify(languageNotify_); }

bool TfrmBrush::Execute(TBrush* brush, const QRect& button, QWidget* parent)
{
    TfrmBrush dialog(parent);
    // Without a brush, the model refuses and the dialog is never shown.
    if (!dialog.Open(brush))
        return false;
    dialog.move(PlaceBelowButton(button, dialog.width(), QRect(QPoint(0, 0), Ui().ScreenSize())));
    return dialog.model_.Finish(Ui().RunQtDialog(dialog) == QDialog::Accepted);
}

bool TfrmBrush::Open(TBrush* brush)
{
    if (!model_.Open(brush))
        return false;
    // The combo and the sample start from the model's values, so they show the brush as it was
    // handed in.
    style_->setCurrentIndex(model_.StyleIndex());
    ShowSample();
    return true;
}

void TfrmBrush::ShowSample()
{
    sample_->SetBrush(model_.Sample());
    brushColor_->setIcon(TStyleSample::ColorSwatch(model_.Sample().Color()));
}

void TfrmBrush::Translate()
{
    setWindowTitle(LngText(33235));
    lbStyle_->setText(LngText(33236));
    style_->setToolTip(LngText(33236));
    brushColor_->setToolTip(LngText(33237));
    btnOK_->setToolTip(LngText(33265));
}

}  // namespace lum
