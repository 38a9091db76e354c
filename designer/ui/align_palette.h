// TFrmAlign: the alignment palette, a small always-on-top window of twelve
// buttons that line up, centre, space and restack the selected controls of
// the active design form (TCustomLumDesignForm::AlignSelection). The
// program makes it once at start-up; the main window shows it.
#pragma once

#include "framework/core/component.h"

#include <QDialog>

#include <vector>

namespace lum {

class TImageList;
class TLumButton;

// The palette's texts: its caption and the hints of the buttons (Tag 1..12
// gives hint text 33307 + Tag).
inline constexpr int kTextAlignCaption = 33307;
inline constexpr int kAlignHelpContext = 1028;
inline constexpr int kAlignClientWidth = 168;
inline constexpr int kAlignClientHeight = 56;
inline constexpr int kAlignButtonSize = 28;

class TFrmAlign : public QDialog {
public:
    explicit TFrmAlign(QWidget* parent = nullptr);
    ~TFrmAlign() override;

    // The palette the program made; nullptr when there is none.
    static TFrmAlign* Instance();

    // A button was clicked: op Tag - 1 on the active design form for Tags
    // 1..12; another Tag says "Unknown messsage" and the Tag.
    void SBClick(QObject* sender);
    // Shows it at the main window's top-right corner.
    void ShowPalette();
    void FormShow();

    const std::vector<TLumButton*>& Buttons() const { return buttons_; }
    TLumButton* ButtonOfTag(int tag) const;
    int HelpContext() const { return kAlignHelpContext; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The caption and hints of the language in force.
    void ApplyTexts();

    TOwned<TImageList> images_;
    std::vector<TLumButton*> buttons_;
    int languageNotify_ = 0;
};

}  // namespace lum
