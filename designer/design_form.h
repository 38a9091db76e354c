// TCustomLumDesignForm: the window a report is edited in. It owns the report
// and every band, printable, data set and helper component of it; it loads
// and saves the report file, keeps the selection, collects the field list
// and tells the main window (LumMainForm) all that happens on it.
//
// Its file routines are those of any report form (TLumReportForm), so what
// it writes the render tool reads. The concrete design form with its status
// bar and scroll box is TfrmLumDesign (designer/ui/lum_design.h).
//
// Editing state (selection, update lock, selection iteration, drag offset
// and the drag outlines) is moved by the designer's input handling
// (design_form_edit.cpp):
//   - lockCount_ > 0 while a multi-control change runs; the form's window
//     does not repaint then; IncLockCount/DecLockCount repair a negative
//     count and say so.
//   - dragging_ is set from StartMove to Drop; dragOffset_ is the offset the
//     outlines were last drawn at.
//   - Tag bit kTagChanged is the modified mark: every designer change sets
//     it, a save or load clears it.
#pragma once

#include "designer/lum_form.h"
#include "designer/sel_list.h"
#include "document/data_module.h"
#include "document/load_save.h"
#include "document/param_rows.h"
#include "document/report_form.h"
#include "document/report_run.h"
#include "engine/model/report.h"
#include "framework/core/strings.h"

#include <functional>
#include <memory>

namespace lum {

class TCanvas;
class TDataSet;
class TReader;
class TWriter;

// The text of an unnamed report file ("Untitled").
inline constexpr int kTextUntitled = 33033;
// Help topic of a design form.
inline constexpr int kDesignFormHelpContext = 1004;
// The field-definition file used when a data set names none.
inline constexpr const char* kFieldDefFileName = "QRLumeno.FDX";
// A field description is cut to this many characters.
inline constexpr int kFieldDescriptionMax = 120;
// A field-description file past this is not one (as language files).
inline constexpr qint64 kFieldDefFileMax = 4 * 1024 * 1024;

// Edit states for the main window's Edit menu: with a selection every bit
// of kEditStateSelection; paste when the clipboard holds components.
inline constexpr int kEditStateNone = 0;
inline constexpr int kEditStateSelection = 0x3D;
inline constexpr int kEditStateCopy = 0x01;
inline constexpr int kEditStatePaste = 0x02;
inline constexpr int kEditStateCut = 0x08;

// The restacking operations of AlignSelection.
inline constexpr int kAlignSendToBack = 10;
inline constexpr int kAlignBringToFront = 11;

class TCustomLumDesignForm : public TLumReportForm, public TCustomLumBasicForm, public TRunFormHost {
    LUM_OBJECT(TCustomLumDesignForm, TLumReportForm)
public:
    // Owner: the application. A new, empty report named "QReport"; the form
    // joins the main window's design forms and becomes the active one.
    explicit TCustomLumDesignForm(TComponent* owner);
    ~TCustomLumDesignForm() override;

    // Passes every notification on to the main window.
    void Notify(TObject* sender, int kind, const QString& text) override;

    // Operations in the order the design form's table gives them.
    virtual void SetInitialBounds();
    // The width a new form gets: the report's when the screen has room for
    // it and 20 pixels more, else the screen's.
    void FitWidthToReport();
    virtual void Modified();
    virtual void ReleaseReportHost() {}
    virtual void AfterLoad();
    virtual void ShowHandles();
    virtual void HideHandles();
    virtual void BeforeLoad();
    virtual void SetupReportHost() {}
    virtual void UpdateCaption();
    // What the caption and the save question call the report: its title,
    // else its file, else "Untitled".
    QString DocumentName() const;
    // The caption with the program's name, as the window shows it.
    QString WindowCaption() const override;
    virtual void ShowDataManager(bool show);
    virtual void CloseDesign();
    // False when nothing was saved (cancelled, or the write failed: the
    // error was shown and the form stays modified).
    virtual bool Save();
    virtual bool SaveAs();
    virtual bool SaveToFile(const QString& name);
    // A failed read shows its error and keeps the form as it was.
    virtual bool LoadFromFile(const QString& name);
    virtual bool Open();
    virtual bool Reload();
    virtual bool Detach();
    virtual void ClearComponents();
    virtual void FindReport();
    virtual void SelectControl(TControl* control);
    virtual void CollectFields();
    virtual void GetFieldList(TStrings* list);
    virtual void SelFirst();
    virtual TControl* SelNext();
    virtual void CopyToClipboard();
    virtual void PasteFromClipboard();
    virtual void UpdateEditMenu();
    virtual void ResizeSelectionBy(int dx, int dy);
    virtual void MoveSelectionBy(int dx, int dy);
    // A run borrows these (TRunFormHost).
    void OpenDataSets() override;
    void CloseDataSets() override;
    void RunEnded() override { UpdateCaption(); }
    virtual void SetStatusText(TComponent* component) {}

    // Non-virtual operations other parts of the designer use.
    void IncLockCount() override;
    void DecLockCount() override;
    int LockCount() const { return lockCount_; }
    void RefreshHandles();
    void DeleteSelection();
    // Lines up, centres, spaces or restacks the selection (op 0..11, the
    // alignment palette's Tag - 1) against the first selected control;
    // another op, or nothing selected, does nothing.
    void AlignSelection(int op);
    void Zoom(bool in);
    // 0 with nothing selected, else 0x3D, plus 0x02 when the clipboard
    // holds components to paste.
    int GetEditState() const;
    // The move gesture of the selection (offsets in pixels from where the
    // press was); StartMove refuses while the update lock is held.
    bool StartMove(int dx, int dy);
    void DragMove(int dx, int dy);
    void Drop(int dx, int dy);
    // The drag outlines and the selection's handles, in root client
    // coordinates (the designer's overlay).
    void PaintOverlay(TCanvas& canvas, const TWinControl* root) const;

    void HookDesignEvents();
    void AddMissingDataSources();
    void SetLink(TCustomLumLoadSave* link);
    TCustomLumLoadSave* Link() const { return link_.Get(); }
    void ClearParams() override;
    QString ReportFileName() const override { return fileName_; }
    TLumDataModule* NamedDataModule() const override { return DataModule(); }
    TLumParamInfoList& Params() { return params_; }
    // Asks the query parameters of the component's data sets when its Tag
    // has kTagAskParams; false when the user cancelled.
    bool AskComponentParams(TComponent* component);
    // Whether component owns a data-module link.
    static bool HasDataModuleLink(const TComponent* component);

    // A control tree into design state: every control takes design input
    // (the focus skips controls in design state). Enabled is not touched:
    // design state never changes what a save writes. The component's own
    // SetDesigning(bool) stays reachable beside it.
    using TLumReportForm::SetDesigning;
    static void SetDesigning(TControl* control);
    // The tree out of design state again.
    static void ClearDesigning(TControl* control);

    TQReport* Report() const { return report_.Get(); }
    TLumSelList& SelList() { return selList_; }
    const TLumSelList& SelList() const { return selList_; }
    // Tag bit kTagChanged.
    bool IsModified() const;
    void SetModifiedFlag(bool modified);
    bool Closing() const { return closing_; }
    bool IsActiveDesignForm() const { return active_; }
    bool DataSetsOpen() const { return dataSetsOpen_; }
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    // Whether the last file read held a report of its own (FindReport
    // makes an empty one when it did not).
    bool ReportRead() const { return reportRead_; }
    // Whether the file read last lost parts on the way that a save over it
    // would lose for good (cleared by a save).
    bool SkippedOnLoad() const { return !skippedFile_.isEmpty(); }
    bool FieldsCollected() const { return fieldsCollected_; }
    // Drops the collected fields; the next GetFieldList collects again.
    void ForgetFields();

    // The attached data module, streamed as "DataModule" (its Name).
    TLumDataModule* DataModule() const { return dataModule_.Get(); }
    void SetDataModule(TLumDataModule* module) { dataModule_ = module; }

    // The save question of a modified form: Yes saves (true only when the
    // save worked), No goes on without saving, Cancel stops (false).
    bool AskSaveChanges();

    void DefineProperties(TFiler& filer) override;
    void Notification(TComponent* component, TOperation operation) override;

protected:
    void Activate() override;
    void Deactivate() override;
    // With auto-hide on, the main window slides up out of the way.
    void MouseEnter() override;
    // Components a load leaves in place (the window's own parts).
    virtual bool KeptOnLoad(const TComponent* component) const;
    // The destruction steps, while the form still stands.
    void BeforeDestruction() override;

    // Selection-iteration index, drag state: the designer's input handling.
    int selIndex_ = 0;
    int lockCount_ = 0;
    bool dragging_ = false;
    TPoint dragOffset_;
    // Each moved control's outline as last drawn, in root client coordinates.
    std::vector<std::pair<TWeak<TControl>, TRect>> dragOutlines_;

private:
    void ReadDataModule(TReader& reader);
    void WriteDataModule(TWriter& writer);
    void CollectFieldsOf(TComponent* owner, std::vector<const TComponent*>& walked);
    void CollectDataSetFields(TDataSet* dataSet);
    // Saving and loading without the surrounding steps.
    bool WriteReport(const QString& name, const std::function<bool()>& write);
    // True unless name is the file the last read left parts of out and the
    // user, asked, keeps it.
    bool MayOverwriteSkipped(const QString& name) const;
    bool ReadReport(const QString& name, const std::function<bool()>& read);

    TWeak<TQReport> report_;
    TLumSelList selList_;
    bool closing_ = false;
    bool active_ = false;
    bool dataSetsOpen_ = false;
    QString fileName_;
    TWeak<TLumDataModule> dataModule_;
    QString missingDataModule_;  // named by the report being read, not loaded
    TWeak<TCustomLumLoadSave> link_;
    TLumParamInfoList params_;
    TStringList fieldList_;
    bool fieldsCollected_ = false;
    bool reportRead_ = false;
    // The file (canonical path) whose read skipped parts, until a save.
    QString skippedFile_;
};

// The design form that owns component (directly or through its owners);
// nullptr when none.
TCustomLumDesignForm* DesignFormOf(const TComponent* component);

}  // namespace lum
