// The real user interaction on Qt Widgets: message boxes, beep, file, colour,
// font and print dialogs, popup menus, input boxes, and the program's dialog
// forms in their windows and its Qt dialogs, shown modal. The desktop facts come from the headless set.
#pragma once

#include "framework/system/ui_services.h"

class QWidget;

namespace lum {

class TQtUiServices : public THeadlessUiServices {
public:
    int MessageBox(const QString& text, const QString& caption, int flags) override;
    void Beep() override;
    TFileDialogResult OpenFileDialog(const TFileDialogOptions& options) override;
    TFileDialogResult SaveFileDialog(const TFileDialogOptions& options) override;
    bool ColorDialog(TColor& color) override;
    bool FontDialog(TFontChoice& font) override;
    bool PrintDialog(TPrintDialogData& data) override;
    int PopupMenu(const QList<TPopupItem>& items, const QPoint& screenPoint) override;
    int RunDialog(TCustomForm& form) override;
    int RunQtDialog(QDialog& dialog) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    void ShowHintAt(const QString& text, const QPoint& screenPoint, int maxWidth) override;
    void HideHint() override;

private:
    TFileDialogResult FileDialog(const TFileDialogOptions& options, bool save);
};

// The program's start-up call: real dialogs and the CUPS printers (the PDF
// printer stays as the fallback when CUPS lists none).
void InstallQtSystemServices();

}  // namespace lum
