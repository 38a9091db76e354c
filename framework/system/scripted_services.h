// The scripted user: a test queues the answers the program will get and reads
// back what the program asked. A dialog the test did not expect, or an answer
// no real dialog could give (a button the box lacks, a missing file for an
// open dialog that needs one), raises EScriptedUiError.
#pragma once

#include "framework/core/exceptions.h"
#include "framework/system/ui_services.h"

#include <QList>

#include <deque>
#include <functional>
#include <optional>

namespace lum {

LUM_EXCEPTION(EScriptedUiError, Exception);

class TScriptedUiServices : public TUiServices {
public:
    struct TMessageCall {
        QString text;
        QString caption;
        int flags = 0;
        int result = 0;
    };
    struct TPopupCall {
        QList<TPopupItem> items;
        QPoint point;
    };
    struct THintCall {
        QString text;
        QPoint point;
        int maxWidth = 0;
    };
    struct TInputCall {
        QString prompt;
        QString title;
        QString defaultText;
    };

    // Answers, used in order.
    void QueueMessageResult(int result) { messageResults_.push_back(result); }
    // A result whose filterIndex is 0 keeps the dialog's own index.
    void QueueOpenFile(const TFileDialogResult& result) { openResults_.push_back(result); }
    void QueueSaveFile(const TFileDialogResult& result) { saveResults_.push_back(result); }
    void QueueColor(std::optional<TColor> color) { colors_.push_back(color); }  // nullopt: cancelled
    void QueueFont(std::optional<TFontChoice> font) { fonts_.push_back(font); }
    // The data the user leaves in the dialog; nullopt: cancelled.
    void QueuePrint(std::optional<TPrintDialogData> data) { prints_.push_back(data); }
    void QueuePopup(int index) { popups_.push_back(index); }
    // Plays the user on the next dialog form: fills its controls, presses
    // its buttons, and gives the modal result the dialog ends with (the
    // form's ModalResult once a button set it).
    using TDialogAnswer = std::function<int(TCustomForm& form)>;
    void QueueDialog(TDialogAnswer answer) { dialogs_.push_back(std::move(answer)); }
    // Plays the user on the next Qt dialog the same way: gives the result
    // the dialog ends with (QDialog::Accepted, Rejected or a done() code).
    using TQtDialogAnswer = std::function<int(QDialog& dialog)>;
    void QueueQtDialog(TQtDialogAnswer answer) { qtDialogs_.push_back(std::move(answer)); }
    void QueueInput(std::optional<QString> text) { inputs_.push_back(std::move(text)); }  // nullopt: cancelled

    // Desktop facts.
    void SetScreen(const QSize& size, int pixelsPerInch) { screen_ = size, ppi_ = pixelsPerInch; }
    void SetModifiers(bool shift, bool ctrl, bool alt) { shift_ = shift, ctrl_ = ctrl, alt_ = alt; }
    void SetSystemInfo(const TSystemInfo& info) { info_ = info; }

    // What the program asked.
    const QList<TMessageCall>& Messages() const { return messages_; }
    int BeepCount() const { return beeps_; }
    const QList<TFileDialogOptions>& OpenDialogs() const { return openCalls_; }
    const QList<TFileDialogOptions>& SaveDialogs() const { return saveCalls_; }
    const QList<TPopupCall>& Popups() const { return popupCalls_; }
    const QList<TPrintDialogData>& PrintDialogs() const { return printCalls_; }
    const QList<TInputCall>& InputBoxes() const { return inputCalls_; }
    // Every hint shown, and whether the last one still shows.
    const QList<THintCall>& Hints() const { return hintCalls_; }
    bool HintVisible() const { return hintVisible_; }
    int GuidCount() const { return guids_; }
    int DialogCount() const { return dialogsRun_; }
    int QtDialogCount() const { return qtDialogsRun_; }
    // True when every queued answer was used.
    bool AllAnswersUsed() const;

    int MessageBox(const QString& text, const QString& caption, int flags) override;
    void Beep() override { ++beeps_; }
    TFileDialogResult OpenFileDialog(const TFileDialogOptions& options) override;
    TFileDialogResult SaveFileDialog(const TFileDialogOptions& options) override;
    bool ColorDialog(TColor& color) override;
    bool FontDialog(TFontChoice& font) override;
    bool PrintDialog(TPrintDialogData& data) override;
    int PopupMenu(const QList<TPopupItem>& items, const QPoint& screenPoint) override;
    int RunDialog(TCustomForm& form) override;
    int RunQtDialog(QDialog& dialog) override;
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;
    QSize ScreenSize() override { return screen_; }
    int PixelsPerInch() override { return ppi_; }
    bool ShiftDown() override { return shift_; }
    bool CtrlDown() override { return ctrl_; }
    bool AltDown() override { return alt_; }
    // "{00000000-0000-0000-0000-000000000001}", then ...02, and so on.
    QString CreateGuid() override;
    TSystemInfo SystemInfo() override { return info_; }
    void ShowHintAt(const QString& text, const QPoint& screenPoint, int maxWidth) override
    {
        hintCalls_.push_back({text, screenPoint, maxWidth});
        hintVisible_ = true;
    }
    void HideHint() override { hintVisible_ = false; }

private:
    TFileDialogResult FileDialog(const char* kind, const TFileDialogOptions& options,
                                 std::deque<TFileDialogResult>& queue);

    std::deque<int> messageResults_;
    std::deque<TFileDialogResult> openResults_;
    std::deque<TFileDialogResult> saveResults_;
    std::deque<std::optional<TColor>> colors_;
    std::deque<std::optional<TFontChoice>> fonts_;
    std::deque<std::optional<TPrintDialogData>> prints_;
    std::deque<int> popups_;
    std::deque<TDialogAnswer> dialogs_;
    std::deque<TQtDialogAnswer> qtDialogs_;
    std::deque<std::optional<QString>> inputs_;

    QList<TMessageCall> messages_;
    QList<TFileDialogOptions> openCalls_;
    QList<TFileDialogOptions> saveCalls_;
    QList<TPopupCall> popupCalls_;
    QList<TPrintDialogData> printCalls_;
    QList<TInputCall> inputCalls_;
    QList<THintCall> hintCalls_;
    bool hintVisible_ = false;
    int beeps_ = 0;
    int guids_ = 0;
    int dialogsRun_ = 0;
    int qtDialogsRun_ = 0;

    QSize screen_{1024, 768};
    int ppi_ = 96;
    bool shift_ = false;
    bool ctrl_ = false;
    bool alt_ = false;
    TSystemInfo info_;
};

}  // namespace lum
