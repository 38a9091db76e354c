/*
 * Lays out the query's name, database, master and parameters button above an area that hosts the
 * framework's code editor. The editor is built lazily inside Translate. Filling puts the query's
 * SQL into the editor. Writing back copies the editor's lines into the query only when they
 * differ, and returns a closure that puts the previous lines back. The parameters button is
 * enabled whenever the parameter parser finds names in the SQL text.
 */
#include "designer/ui/data_panels/query_panel.h"

#include "codeedit/code_editor.h"
#include "document/translation.h"
#include "document/ui/collection_editor.h"
#include "framework/controls/ui/form_host.h"
#include "framework/data/query.h"
#include "framework/data/sql_params.h"
#include "framework/system/ui_services.h"

#include <QEvent>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lum {

namespace {

// Keeps the hosted control tree as large as the widget that shows it.
class TEditorArea : public QWidget {
public:
    using QWidget::QWidget;
    std::function<void()> onResize;

protected:
    // The base handler runs first, so width() and height() already hold the new size when onResize
    // reads them.
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        if (onResize)
            onResize();
    }
};

}  // namespace

TQueryPanel::TQueryPanel(QWidget* parent) : TLumDBDataSetPanel(parent)
{
    setObjectName(QStringLiteral("TQueryPanel"));
    btnParameters_ = new QPushButton(this);
    btnParameters_->setObjectName(QStringLiteral("Parameters"));
    btnParameters_->setEnabled(false);
    for (QLabel*& label : labels_)
        label = new QLabel(this);
    auto* area = new TEditorArea(this);
    area->setObjectName(QStringLiteral("SQLEditor"));
    area->setMinimumHeight(80);
    // Both the framework panel and its Qt host follow the area, because the host only shows the
    // panel. Either may still be null before CreateEditor has run.
    area->onResize = [this] {
        if (editorRoot_)
            editorRoot_->SetBounds(0, 0, editorArea_->width(), editorArea_->height());
        if (editorHost_)
            editorHost_->setGeometry(0, 0, editorArea_->width(), editorArea_->height());
    };
    editorArea_ = area;

    Form()->addRow(labels_[0], edName());
    Form()->addRow(labels_[1], cbDataBase());
    Form()->addRow(labels_[2], cbMaster());
    Form()->addRow(QString(), btnParameters_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(Form());
    layout->addWidget(editorArea_, 1);

    connect(btnParameters_, &QPushButton::clicked, this, [this] { PanelGuarded([this] { ParametersClicked(); }); });
    // Translate also creates the editor, so the editor exists only once this notification has
    // first run.
    languageNotify_ = AddLanguageNotify([this] { Translate(); });
}

TQueryPanel::~TQueryPanel()
{
    RemoveLanguageNotify(languageNotify_);
    // The control tree goes before the widget that shows it.
    editorRoot_.Reset();
}

TQuery* TQueryPanel::Query() const { return dynamic_cast<TQuery*>(DataSet()); }

void TQueryPanel::Translate()
{
    labels_[0]->setText(LngText(33329));
    labels_[1]->setText(LngText(33363));
    labels_[1]->setToolTip(LngText(33364));
    labels_[2]->setText(LngText(33369));
    labels_[2]->setToolTip(LngText(33370));
    btnParameters_->setText(LngText(33373));
    btnParameters_->setToolTip(LngText(33374));
    editorArea_->setToolTip(LngText(33376));
    if (!editor_)
        CreateEditor();
}

// The program's code editor, a control of the framework, shown in the
// panel through a host of its own.
void TQueryPanel::CreateEditor()
{
    editorRoot_.Reset(new TPanel(nullptr));
    editorRoot_->SetBevelOuter(bvNone);
    // The 100x80 floor gives the editor a usable size while the area is not yet laid out and still
    // reports 0x0.
    editorRoot_->SetBounds(0, 0, std::max(editorArea_->width(), 100), std::max(editorArea_->height(), 80));
    editorControl_ = CreateCodeEditor(editorRoot_.Get());
    editor_ = QueryCodeEditor(editorControl_);
    // Without an editor the panel still works: FillOwn, WriteOwn and SqlChanged all check editor_
    // and skip the SQL.
    if (!editorControl_ || !editor_)
        return;
    editorControl_->SetName(QStringLiteral("SQLEditor"));
    editorControl_->SetParent(editorRoot_.Get());
    editorControl_->SetAlign(alClient);
    editor_->SetHighlighter(QStringLiteral("SQL"));
    // Every edit of the text comes back through SqlChanged, guarded like the panel's other
    // handlers.
    editor_->SetOnChange(TNotifyEvent::FromFunction([this](TObject*) { PanelGuarded([this] { SqlChanged(); }); }));
    editorHost_ = new TFormHost(editorRoot_.Get(), editorArea_);
    editorHost_->setGeometry(0, 0, editorArea_->width(), editorArea_->height());
    editorHost_->show();
}

TDBDataSet* TQueryPanel::NewDataSet(TComponent* owner) const { return new TQuery(owner); }

TDataSource* TQueryPanel::MasterOf(TDBDataSet* ds) const
{
    auto* q = dynamic_cast<TQuery*>(ds);
    return q ? q->DataSource() : nullptr;
}

void TQueryPanel::SetMasterOf(TDBDataSet* ds, TDataSource* source) const
{
    if (auto* q = dynamic_cast<TQuery*>(ds))
        q->SetDataSource(source);
}

void TQueryPanel::FillOwn(TDBDataSet* ds)
{
    auto* q = static_cast<TQuery*>(ds);
    const QString sql = q->SQL()->Text();
    if (editor_)
        editor_->SetText(sql);
    // The button follows the parsed text. For example, SQL with no parameter names leaves it
    // disabled.
    btnParameters_->setEnabled(!SqlParamNames(sql).isEmpty());
}

std::function<void()> TQueryPanel::WriteOwn(TDBDataSet* ds)
{
    auto* q = static_cast<TQuery*>(ds);
    // With no editor nothing was typed, so there is no change and the undo is an empty function.
    if (!editor_)
        return {};
    TStringList typed;
    typed.SetText(editor_->GetText());
    // The same lines leave the query (and its parameters' values) alone.
    if (typed.Equals(*q->SQL()))
        return {};
    // The old lines are copied before Assign overwrites them. The closure keeps them by value as a
    // QStringList, so it can restore them into q after this call has returned.
    TStringList old;
    old.Assign(q->SQL());
    q->SQL()->Assign(&typed);
    return [q, lines = old.ToStringList()] {
        TStringList back;
        back.SetStringList(lines);
        q->SQL()->Assign(&back);
    };
}

void TQueryPanel::SqlChanged()
{
    // FillOwn's SetText raises OnChange. Ignoring it while filling keeps a load from marking the
    // panel modified.
    if (Filling())
        return;
    Modified();
    btnParameters_->setEnabled(editor_ && !SqlParamNames(editor_->GetText()).isEmpty());
}

void TQueryPanel::ParametersClicked()
{
    // Writing back first makes the query's SQL match the editor before its parameters are edited.
    // Nothing opens when the panel has no query.
    WriteBack();
    TQuery* q = Query();
    if (!q)
        return;
    TfrmLumCollectionEditor::Edit(q->Params(), q->Name() + QStringLiteral(".Params"));
}

}  // namespace lum
