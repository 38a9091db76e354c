// TfrmRTFEdit: the rich-text editor the inspector opens for a rich-text
// control. A Qt text editor whose document comes from RTF and goes back to
// RTF through the rich-text layer, with a tool bar (font, size, styles,
// alignment, bullets, undo and the clipboard), a ruler for the paragraph
// indents, a status bar (position; modified) and RTF files: open, save and
// save as, or a file dropped on it. Every question and file dialog goes
// through the UI services; it runs through Ui().RunQtDialog.
#pragma once

#include "designer/ui/rtf_ruler.h"

#include <QDialog>
#include <QPointer>

class QAction;
class QComboBox;
class QLabel;
class QTextCharFormat;
class QTextEdit;
class QToolButton;

namespace lum {

class TRtfTextEdit;
class TStream;

// A file above this size is not opened: it would not be rich text anyone
// edits here, and reading it whole would cost the memory of many.
inline constexpr qint64 kMaxRtfFileSize = 64LL * 1024 * 1024;

class TfrmRTFEdit : public QDialog {
    Q_OBJECT
public:
    explicit TfrmRTFEdit(QWidget* parent = nullptr);
    ~TfrmRTFEdit() override;

    // The rich text in the editor, read from RTF (or plain text) and given
    // back as RTF.
    void LoadRtf(const QByteArray& bytes);
    QByteArray SaveRtf() const;

    // Edits rtf modally: true with the edited RTF on OK.
    static bool EditRtf(QByteArray& rtf, QWidget* parent = nullptr);
    // Edits the rich text stream holds from its position on; on OK the
    // stream is emptied and holds the edited RTF. editorForm names the
    // editor while it is open.
    static bool EditStream(TStream& stream, QPointer<QObject>& editorForm, QWidget* parent = nullptr);

    // The file the text belongs to ("Untitled" before one is opened or saved).
    const QString& FileName() const { return fileName_; }
    bool Modified() const;

    // The commands, as the menus and buttons run them. Open and the save
    // commands give false when they stopped (cancelled, or a file that
    // could not be read or written: the user was told why).
    bool FileOpen();
    bool FileSave();
    bool FileSaveAs();
    // Opens fileName as Open does after its dialog (the save question first).
    bool OpenDropped(const QString& fileName);
    void ChooseFont();

    // The controls, for tests and the journal.
    QTextEdit* Editor() const;
    TRtfRuler* Ruler() const { return ruler_; }
    QComboBox* FontName() const { return fontName_; }
    QComboBox* FontSize() const { return fontSize_; }
    QToolButton* BoldButton() const { return bold_; }
    QToolButton* ItalicButton() const { return italic_; }
    QToolButton* UnderlineButton() const { return underline_; }
    QToolButton* BulletButton() const { return bullets_; }
    // The alignment buttons by Tag: 0 left, 1 right, 2 centre.
    QToolButton* AlignButton(int tag) const;
    QAction* UndoAction() const { return undo_; }
    QAction* CutAction() const { return cut_; }
    QAction* CopyAction() const { return copy_; }
    QAction* PasteAction() const { return paste_; }
    QLabel* PositionPanel() const { return position_; }
    QLabel* ModifiedPanel() const { return modified_; }

    // Shows the selection in the controls, their change handlers silent.
    void SelectionChanged();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void UpdateCaption();
    void SetFileName(const QString& name);
    // The character format applied to the selection, or to what is typed
    // next when nothing is selected.
    void MergeFormat(const QTextCharFormat& format);
    void FontSizeChosen();
    void FontNameChosen();
    void AlignClicked(int tag);
    void BulletsClicked(bool on);
    void MarkerReleased(TRtfRuler::TMarker marker);
    void ModifiedChanged(bool modified);
    bool AskSaveChanges();
    bool LoadFile(const QString& name, bool readOnly);
    bool WriteFile(const QString& name);

    TRtfTextEdit* editor_ = nullptr;
    TRtfRuler* ruler_ = nullptr;
    QComboBox* fontName_ = nullptr;
    QComboBox* fontSize_ = nullptr;
    QToolButton* bold_ = nullptr;
    QToolButton* italic_ = nullptr;
    QToolButton* underline_ = nullptr;
    QToolButton* bullets_ = nullptr;
    QToolButton* align_[3] = {};
    QAction* undo_ = nullptr;
    QAction* cut_ = nullptr;
    QAction* copy_ = nullptr;
    QAction* paste_ = nullptr;
    QLabel* position_ = nullptr;
    QLabel* modified_ = nullptr;
    QString fileName_;
    QString programFolder_;
    bool updating_ = false;
};

}  // namespace lum
