/*
 * Builds the frame dialog's controls from TFrameDialogModel's button table and keeps them in step
 * with the model. Execute makes a modal dialog, loads the frame through Open, places the dialog
 * under the property button and lets the model finish with the result. ShowState writes the model
 * into the controls with showing_ set, so the spin box handler does not write back. A side button
 * presses its tag in the model and accepts at once; width changes go straight to the model.
 */
#include "designer/ui/frame_dialog.h"

#include "designer/popup_placement.h"
#include "designer/ui/dialog_glyphs.h"
#include "document/translation.h"
#include "framework/system/ui_services.h"

#include <QHBoxLayout>
#include <QPixmap>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace lum {

TfrmFrame::TfrmFrame(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmFrame"));
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // buttons_ keeps the table's order, which ShowState and Translate rely on to pair button i
    // with Buttons()[i].
    for (const TFrameDialogModel::TButton& def : TFrameDialogModel::Buttons()) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(def.name));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setFixedSize(22, 22);
        SetGlyph(button, QLatin1String(def.name));
        const int tag = def.tag;
        // The tag is copied into the lambda, so each button presses its own entry.
        connect(button, &QToolButton::clicked, this, [this, tag] {
            model_.Press(tag);
            accept();
        });
        row->addWidget(button);
        buttons_.push_back(button);
    }
    penWidth_ = new QSpinBox(this);
    penWidth_->setObjectName(QStringLiteral("PenWidth"));
    penWidth_->setRange(TFrameDialogModel::kMinWidth, TFrameDialogModel::kMaxWidth);
    connect(penWidth_, &QSpinBox::valueChanged, this, [this](int value) {
        if (!showing_)
            model_.SetWidth(value);
    });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addLayout(row);
    layout->addWidget(penWidth_);
    setFixedSize(TFrameDialogModel::kWidth, TFrameDialogModel::kHeight);
    // Translate runs on each language change; the destructor removes the handle.
    languageNotify_ = AddLanguageNotify([this] { Translate(); });
}

TfrmFrame::~TfrmFrame() { RemoveLanguageNotify(languageNotify_); }

bool TfrmFrame::Execute(TQRFrame* frame, const QRect& button, QWidget* parent)
{
    TfrmFrame dialog(parent);
    // Without a frame the dialog never shows, and false is returned.
    if (!dialog.Open(frame))
        return false;
    // The screen rectangle starts at the origin and has the size Ui reports.
    dialog.move(PlaceBelowButton(button, dialog.width(), QRect(QPoint(0, 0), Ui().ScreenSize())));
    // The close box after a width change still writes the frame.
    return dialog.model_.Finish(Ui().RunQtDialog(dialog) == QDialog::Accepted);
}

bool TfrmFrame::Open(TQRFrame* frame)
{
    if (!model_.Open(frame))
        return false;
    ShowState();
    return true;
}

void TfrmFrame::ShowState()
{
    showing_ = true;
    // Each button is checked or unchecked by whether the model has its tag down.
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setChecked(model_.IsDown(TFrameDialogModel::Buttons()[i].tag));
    penWidth_->setValue(model_.Width());
    showing_ = false;
}

QToolButton* TfrmFrame::Button(const QString& name) const
{
    for (QToolButton* button : buttons_)
        if (button->objectName() == name)
            return button;
    return nullptr;
}

void TfrmFrame::SetGlyph(QToolButton* button, const QString& name)
{
    const QPixmap glyph = DialogGlyph(name);
    // With no glyph, the name is shown as text only.
    if (glyph.isNull()) {
        button->setIcon(QIcon());
        button->setText(name);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    } else {
        button->setIcon(QIcon(glyph));
        button->setIconSize(glyph.size());
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
}

void TfrmFrame::Translate()
{
    setWindowTitle(LngText(33419));
    for (size_t i = 0; i < buttons_.size(); ++i)
        buttons_[i]->setToolTip(LngText(TFrameDialogModel::Buttons()[i].hintId));
}

}  // namespace lum
