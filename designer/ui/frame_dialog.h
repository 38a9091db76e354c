// TfrmFrame: the frame dialog over TFrameDialogModel, opened under the
// property editor's button. Six side buttons with their glyphs and the line
// width with its up-down; a side button ends the dialog at once.
#pragma once

#include "designer/frame_dialog_model.h"

#include <QDialog>

class QSpinBox;
class QToolButton;

namespace lum {

class TfrmFrame : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFrame(QWidget* parent = nullptr);
    ~TfrmFrame() override;

    // Edits frame in place, the dialog standing under button (screen
    // coordinates); true when the frame changed. Without a frame nothing
    // shows and nothing changes.
    static bool Execute(TQRFrame* frame, const QRect& button, QWidget* parent = nullptr);

    // Shows the frame (false without one).
    bool Open(TQRFrame* frame);
    TFrameDialogModel& Model() { return model_; }
    // The side button of a name ("Frame1" .. "Frame10"), nullptr otherwise.
    QToolButton* Button(const QString& name) const;
    // Gives button the glyph of resource name, or the name as its caption
    // when there is no such glyph.
    static void SetGlyph(QToolButton* button, const QString& name);

private:
    void Translate();
    void ShowState();

    TFrameDialogModel model_;
    std::vector<QToolButton*> buttons_;
    QSpinBox* penWidth_;
    int languageNotify_ = 0;
    bool showing_ = false;
};

}  // namespace lum
