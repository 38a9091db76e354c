// TfrmVCLConfig: the palette configuration over TVCLConfigModel: the pages,
// the classes of the selected page (owner-drawn with their palette images),
// up and down for the components list, and classes dragged onto another
// page. A window of its own that frees itself on close; Cancel, closing or
// losing the activation discard the edits, Apply stores them.
#pragma once

#include "designer/vcl_config_model.h"

#include <QDialog>
#include <QListWidget>
#include <QPointer>

class QLabel;
class QPushButton;

namespace lum {

class TfrmVCLConfig;

// The pages list: a class dragged over a page selects it; dropped there it
// moves to that page.
class TVCLPageList : public QListWidget {
    Q_OBJECT
public:
    explicit TVCLPageList(TfrmVCLConfig* config, QWidget* parent = nullptr);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    TfrmVCLConfig* config_;
};

// The components list: dragging a row drags its class.
class TVCLComponentList : public QListWidget {
    Q_OBJECT
public:
    explicit TVCLComponentList(TfrmVCLConfig* config, QWidget* parent = nullptr);

protected:
    void startDrag(Qt::DropActions supportedActions) override;

private:
    TfrmVCLConfig* config_;
};

class TfrmVCLConfig : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFaceSize = 28;
    static constexpr int kRowHeight = kFaceSize + 2;
    // The mime type of a dragged class.
    static constexpr const char* kClassMime = "application/x-qrlumeno-palette-class";

    explicit TfrmVCLConfig(QWidget* parent = nullptr);
    ~TfrmVCLConfig() override;

    // Brings the open configuration to the front, or opens one.
    static TfrmVCLConfig* ShowConfig(QWidget* parent = nullptr);

    TVCLConfigModel& Model() { return model_; }
    QListWidget* PagesList() const { return pages_; }
    QListWidget* ComponentsList() const { return components_; }

    // The list the up and down buttons work for: the one focused last.
    enum class TFocus { Pages, Components };
    TFocus FocusedList() const { return focus_; }
    void SetFocusedList(TFocus focus);

    // The buttons' work.
    void UpClick();
    void DownClick();
    void ApplyClick();

    // A drag of the class at index of the current page: the page under the
    // pointer is shown while it lasts; the drop moves the class there (a
    // beep tells it moved), and the page of the drag's start comes back.
    void BeginClassDrag(int index);
    void DragOverPage(int page);
    // False when the drop moved nothing.
    bool DropOnPage(int page);
    void EndClassDrag();
    bool Dragging() const { return dragPage_ >= 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void Translate();
    void Reload();
    void ShowPages();
    void ShowComponents();
    void UpdateButtons();
    void MoveSelected(int delta);

    TVCLConfigModel model_;
    QLabel* lbPages_;
    QLabel* lbComponents_;
    TVCLPageList* pages_;
    TVCLComponentList* components_;
    QPushButton* btnUp_;
    QPushButton* btnDown_;
    QPushButton* btnApply_;
    QPushButton* btnPRename_;
    QPushButton* btnPNew_;
    QPushButton* btnPHide_;
    QPushButton* btnCancel_;
    QPushButton* btnHelp_;
    TFocus focus_ = TFocus::Pages;
    int shownPage_ = -1;  // the page the components list shows
    int dragPage_ = -1;   // the page shown when the drag began
    int dragIndex_ = -1;  // the dragged class there
    bool closing_ = false;
    bool messageUp_ = false;
    int languageNotify_ = 0;
};

}  // namespace lum
