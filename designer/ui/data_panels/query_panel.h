// The query panel: a query's name, database and master (its DataSource),
// its SQL in the program's code editor, and its parameters. Whether the
// SQL has parameters is read from the editor's text by the parameter
// parser; the query itself changes only when the panel is written back.
#pragma once

#include "designer/ui/data_panels/db_data_set_panel.h"
#include "framework/controls/custom_controls.h"

class QLabel;
class QPushButton;

namespace lum {

class ICodeEditor;
class TFormHost;
class TQuery;

class TQueryPanel : public TLumDBDataSetPanel {
    Q_OBJECT
public:
    explicit TQueryPanel(QWidget* parent = nullptr);
    ~TQueryPanel() override;

    QPushButton* btnParameters() const { return btnParameters_; }
    // The SQL editor (made at the first language initialisation).
    ICodeEditor* SqlEditor() const { return editor_; }
    TWinControl* SqlEditorControl() const { return editorControl_; }
    TQuery* Query() const;

    void Translate();
    void ParametersClicked();

protected:
    QString NamePrefix() const override { return QStringLiteral("SQL"); }
    TDBDataSet* NewDataSet(TComponent* owner) const override;
    TDataSource* MasterOf(TDBDataSet* ds) const override;
    void SetMasterOf(TDBDataSet* ds, TDataSource* source) const override;
    void FillOwn(TDBDataSet* ds) override;
    std::function<void()> WriteOwn(TDBDataSet* ds) override;
    bool RaisesOnBadName() const override { return true; }
    bool NameCaseMatters() const override { return true; }

private:
    void CreateEditor();
    void SqlChanged();

    QLabel* labels_[3];
    QPushButton* btnParameters_;
    QWidget* editorArea_;
    TOwned<TPanel> editorRoot_;
    TFormHost* editorHost_ = nullptr;
    TWinControl* editorControl_ = nullptr;
    ICodeEditor* editor_ = nullptr;
    int languageNotify_ = 0;
};

}  // namespace lum
