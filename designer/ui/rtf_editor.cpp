/*
 * A rich-text editor dialog built on a QTextEdit, with a ruler, menus, a format toolbar and a
 * status bar. LoadRtf parses RTF bytes into a TRichDocument and converts it into the Qt document,
 * and SaveRtf converts back and writes RTF. EditRtf and EditStream use this pair for modal
 * editing, and the File menu, file drops and the save prompts use it too. SelectionChanged copies
 * the cursor's formats into the toolbar, ruler and status bar under the updating_ flag. Every
 * toolbar handler checks that flag, so the refresh does not write formats back into the text.
 */
#include "designer/ui/rtf_editor.h"

#include "designer/ui/design_journal.h"
#include "document/file_backup.h"
#include "framework/core/application.h"
#include "framework/format/conversions.h"
#include "framework/format/text_format.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/richedit/qtext_convert.h"
#include "framework/richedit/rtf_reader.h"
#include "framework/richedit/rtf_writer.h"
#include "framework/streams/stream.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextList>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace lum {

namespace {

// A fileName_ equal to this means no file is bound yet: FileSave then goes through FileSaveAs, and
// the dialogs start in the program folder.
const QString kUntitled = QStringLiteral("Untitled");
// Description and pattern pairs separated by '|', as the file dialog services take them.
const QString kRtfFilter = QStringLiteral("Rich text files (*.rtf)|*.rtf|Text files (*.txt)|*.txt|All files (*.*)|*");
// The text area stands this far in from both sides of the editor.
constexpr int kTextAreaInset = 6;
// The largest point size FontSizeChosen accepts; anything from 1 up to this passes.
constexpr int kMaxFontSize = 1638;

// The one local file of a drop that the editor opens: rich text or text.
QString DroppedFile(const QMimeData* mime)
{
    if (!mime || !mime->hasUrls() || mime->urls().size() != 1 || !mime->urls().first().isLocalFile())
        return {};
    const QString name = mime->urls().first().toLocalFile();
    const QString suffix = QFileInfo(name).suffix().toLower();
    return suffix == QLatin1String("rtf") || suffix == QLatin1String("txt") ? name : QString();
}

}  // namespace

// The Qt editor with the 6-pixel text area (Qt keeps the margins, so
// setting them at each resize is enough) and files dropped on it opened
// by the window instead of pasted as text.
class TRtfTextEdit : public QTextEdit {
public:
    explicit TRtfTextEdit(QWidget* parent) : QTextEdit(parent) {}

    std::function<void(const QString&)> onFileDropped;

    void SetTextArea() { setViewportMargins(kTextAreaInset, 0, kTextAreaInset, 0); }

protected:
    // Claims file drops too, so a dragged rich-text or text file is accepted, not refused as
    // non-text.
    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        return !DroppedFile(source).isEmpty() || QTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        const QString file = DroppedFile(source);
        // Without a handler, a dropped file falls back to Qt's own paste of the data.
        if (file.isEmpty() || !onFileDropped)
            QTextEdit::insertFromMimeData(source);
        else
            onFileDropped(file);
    }
    void resizeEvent(QResizeEvent* event) override
    {
        // Margins go on before the base resize so the viewport lays out with the inset.
        SetTextArea();
        QTextEdit::resizeEvent(event);
    }
};

TfrmRTFEdit::TfrmRTFEdit(QWidget* parent) : QDialog(parent), fileName_(kUntitled), programFolder_(ExecutableDir())
{
    setObjectName(QStringLiteral("frmRTFEdit"));
    resize(820, 520);
    setAcceptDrops(true);

    editor_ = new TRtfTextEdit(this);
    editor_->setObjectName(QStringLiteral("Editor"));
    editor_->setAcceptRichText(true);
    editor_->SetTextArea();
    // Text typed into an empty editor takes what the rich-text layer gives
    // text without a format of its own.
    const TRichCharFormat defaults;
    QFont font(defaults.face);
    // The rich-text default is in half-points; for example, 24 half-points give 12.0 points.
    font.setPointSizeF(defaults.halfPoints / 2.0);
    editor_->document()->setDefaultFont(font);
    editor_->onFileDropped = [this](const QString& file) {
        // Asked once the drop is over, not inside it.
        QMetaObject::invokeMethod(
            this, [this, file] { OpenDropped(file); }, Qt::QueuedConnection);
    };

    ruler_ = new TRtfRuler(this);
    // A finished drag on the ruler is applied to the paragraphs of the selection.
    connect(ruler_, &TRtfRuler::MarkerReleased, this, &TfrmRTFEdit::MarkerReleased);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    // The menus come first because they create the undo, cut, copy and paste actions that the
    // toolbar and the connections below reuse. The toolbar is added to the layout before the ruler
    // and editor, so it sits above them.
    BuildMenus();
    BuildToolBar();
    box->addWidget(ruler_);
    box->addWidget(editor_, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->setContentsMargins(6, 6, 6, 6);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("btnOk"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    box->addWidget(buttons);

    auto* status = new QStatusBar(this);
    status->setObjectName(QStringLiteral("StatusBar"));
    status->setSizeGripEnabled(false);
    position_ = new QLabel(status);
    position_->setObjectName(QStringLiteral("PositionPanel"));
    modified_ = new QLabel(status);
    modified_->setObjectName(QStringLiteral("ModifiedPanel"));
    status->addWidget(position_, 1);
    status->addWidget(modified_, 1);
    box->addWidget(status);

    connect(editor_, &QTextEdit::cursorPositionChanged, this, &TfrmRTFEdit::SelectionChanged);
    connect(editor_, &QTextEdit::selectionChanged, this, &TfrmRTFEdit::SelectionChanged);
    connect(editor_, &QTextEdit::currentCharFormatChanged, this, &TfrmRTFEdit::SelectionChanged);
    connect(editor_->document(), &QTextDocument::modificationChanged, this, &TfrmRTFEdit::ModifiedChanged);
    // Relies on undo_ having been created by BuildMenus.
    connect(editor_, &QTextEdit::undoAvailable, undo_, &QAction::setEnabled);
    // The paste action's state depends on the clipboard, so a clipboard change refreshes it.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &TfrmRTFEdit::SelectionChanged);

    UpdateCaption();
    // Starts disabled because the empty document has nothing to undo yet, and undoAvailable has
    // not fired.
    undo_->setEnabled(false);
    ModifiedChanged(false);
    SelectionChanged();
}

TfrmRTFEdit::~TfrmRTFEdit() = default;

QTextEdit* TfrmRTFEdit::Editor() const { return editor_; }

void TfrmRTFEdit::BuildMenus()
{
    auto* bar = new QMenuBar(this);
    bar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, [this] { FileOpen(); });
    file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, [this] { FileSave(); });
    file->addAction(QStringLiteral("Save &As..."), this, [this] { FileSaveAs(); });
    QMenu* edit = bar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("EditMenu"));
    undo_ = edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, editor_, &QTextEdit::undo);
    edit->addSeparator();
    cut_ = edit->addAction(QStringLiteral("Cu&t"), QKeySequence::Cut, editor_, &QTextEdit::cut);
    copy_ = edit->addAction(QStringLiteral("&Copy"), QKeySequence::Copy, editor_, &QTextEdit::copy);
    paste_ = edit->addAction(QStringLiteral("&Paste"), QKeySequence::Paste, editor_, &QTextEdit::paste);
    QMenu* format = bar->addMenu(QStringLiteral("For&mat"));
    format->setObjectName(QStringLiteral("FormatMenu"));
    format->addAction(QStringLiteral("&Font..."), this, &TfrmRTFEdit::ChooseFont);
    // The editor's own shortcuts would fight the menu's.
    for (QAction* action : {undo_, cut_, copy_, paste_})
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The menu bar sits above every item of the layout, the toolbar included.
    layout()->setMenuBar(bar);
}

void TfrmRTFEdit::BuildToolBar()
{
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("ToolBar"));
    bar->setIconSize(QSize(16, 16));
    // Assumes the layout is the QVBoxLayout the constructor made.
    static_cast<QVBoxLayout*>(layout())->addWidget(bar);

    for (QAction* action : {undo_, cut_, copy_, paste_})
        bar->addAction(action);
    bar->addSeparator();

    fontName_ = new QComboBox(bar);
    fontName_->setObjectName(QStringLiteral("FontName"));
    fontName_->setProperty(kJournalWidget, true);
    QStringList families = QFontDatabase::families();
    std::sort(families.begin(), families.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    fontName_->addItems(families);
    // The box is editable with NoInsert, so a typed family is applied but never added to the list.
    fontName_->setEditable(true);
    fontName_->setInsertPolicy(QComboBox::NoInsert);
    fontName_->setMinimumContentsLength(16);
    // activated fires only on a user's choice, not on the setEditText calls in SelectionChanged.
    connect(fontName_, &QComboBox::activated, this, [this] { FontNameChosen(); });
    bar->addWidget(fontName_);

    fontSize_ = new QComboBox(bar);
    fontSize_->setObjectName(QStringLiteral("FontSize"));
    fontSize_->setProperty(kJournalWidget, true);
    fontSize_->setEditable(true);
    fontSize_->setInsertPolicy(QComboBox::NoInsert);
    for (int size : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
        fontSize_->addItem(QString::number(size));
    fontSize_->setMinimumContentsLength(3);
    connect(fontSize_, &QComboBox::activated, this, [this] { FontSizeChosen(); });
    // Enter in the typed field applies a size as well, alongside picks from the list.
    connect(fontSize_->lineEdit(), &QLineEdit::returnPressed, this, [this] { FontSizeChosen(); });
    bar->addWidget(fontSize_);
    bar->addSeparator();

    const auto toggle = [&](const char* name, const QString& text, const std::function<void(bool)>& apply) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(name));
        button->setProperty(kJournalWidget, true);
        button->setText(text);
        button->setCheckable(true);
        // setChecked in SelectionChanged emits toggled; the updating_ check keeps that refresh
        // from merging a format back into the text.
        connect(button, &QToolButton::toggled, this, [this, apply](bool on) {
            if (!updating_)
                apply(on);
        });
        bar->addWidget(button);
        return button;
    };
    bold_ = toggle("BoldButton", QStringLiteral("B"), [this](bool on) {
        QTextCharFormat f;
        f.setFontWeight(on ? QFont::Bold : QFont::Normal);
        MergeFormat(f);
    });
    QFont boldFont = bold_->font();
    boldFont.setBold(true);
    // The bold button shows its "B" in bold.
    bold_->setFont(boldFont);
    italic_ = toggle("ItalicButton", QStringLiteral("I"), [this](bool on) {
        QTextCharFormat f;
        f.setFontItalic(on);
        MergeFormat(f);
    });
    underline_ = toggle("UnderlineButton", QStringLiteral("U"), [this](bool on) {
        QTextCharFormat f;
        f.setFontUnderline(on);
        MergeFormat(f);
    });
    bar->addSeparator();

    auto* group = new QButtonGroup(this);
    // Exclusive, so checking one alignment in SelectionChanged unchecks the others. Tags 0, 1 and
    // 2 mean left, right and centre, the same order AlignClicked and SelectionChanged use.
    group->setExclusive(true);
    const char* names[] = {"LeftAlign", "RightAlign", "CenterAlign"};
    const QString texts[] = {QStringLiteral("Left"), QStringLiteral("Right"), QStringLiteral("Center")};
    for (int tag = 0; tag < 3; ++tag) {
        auto* button = new QToolButton(bar);
        button->setObjectName(QString::fromLatin1(names[tag]));
        button->setProperty(kJournalWidget, true);
        button->setText(texts[tag]);
        button->setCheckable(true);
        button->setProperty("Tag", tag);
        group->addButton(button, tag);
        connect(button, &QToolButton::clicked, this, [this, tag] {
            if (!updating_)
                AlignClicked(tag);
        });
        bar->addWidget(button);
        align_[tag] = button;
    }
    bullets_ = toggle("BulletsButton", QStringLiteral("\u2022"), [this](bool on) { BulletsClicked(on); });
}

// Tags outside 0..2 give nullptr.
QToolButton* TfrmRTFEdit::AlignButton(int tag) const { return tag >= 0 && tag < 3 ? align_[tag] : nullptr; }

void TfrmRTFEdit::LoadRtf(const QByteArray& bytes)
{
    TRichDocument document;
    LoadRichText(document, bytes);
    // Loading is no edit: nothing to undo and nothing modified.
    QTextDocument* target = editor_->document();
    target->setUndoRedoEnabled(false);
    // Undo is off during the conversion, so the loaded text cannot be undone back to an empty
    // editor.
    ToQTextDocument(document, *target);
    target->setUndoRedoEnabled(true);
    target->setModified(false);
    // The cursor goes to the start, and the toolbar shows that position's formats.
    editor_->moveCursor(QTextCursor::Start);
    SelectionChanged();
}

QByteArray TfrmRTFEdit::SaveRtf() const
{
    TRichDocument document;
    // The reverse of LoadRtf: Qt document to TRichDocument to RTF bytes.
    FromQTextDocument(*editor_->document(), document);
    return WriteRtf(document);
}

bool TfrmRTFEdit::EditRtf(QByteArray& rtf, QWidget* parent)
{
    TfrmRTFEdit dialog(parent);
    // rtf is replaced only on OK; Cancel leaves it as it was.
    dialog.LoadRtf(rtf);
    if (Ui().RunQtDialog(dialog) != QDialog::Accepted)
        return false;
    rtf = dialog.SaveRtf();
    return true;
}

bool TfrmRTFEdit::EditStream(TStream& stream, QPointer<QObject>& editorForm, QWidget* parent)
{
    TfrmRTFEdit dialog(parent);
    // Reads from the stream's current position to its end.
    dialog.LoadRtf(stream.ReadBytes(stream.Remaining()));
    // While the dialog runs, the caller can reach it through editorForm; it is cleared before the
    // dialog is destroyed at return.
    editorForm = &dialog;
    const bool accepted = Ui().RunQtDialog(dialog) == QDialog::Accepted;
    editorForm = nullptr;
    if (!accepted)
        return false;
    // On OK the whole stream is emptied and rewritten from position 0, including any bytes before
    // the position it was read from.
    stream.SetSize(0);
    stream.SetPosition(0);
    stream.WriteBytes(dialog.SaveRtf());
    return true;
}

bool TfrmRTFEdit::Modified() const { return editor_->document()->isModified(); }

void TfrmRTFEdit::UpdateCaption()
{
    // Shows only the file part; for example, "docs/notes.rtf" gives "notes.rtf - " followed by the
    // application title.
    setWindowTitle(SafeFormat(QStringLiteral("%s - %s"),
                              {Variant(QFileInfo(fileName_).fileName()), Variant(Application()->Title())}));
}

void TfrmRTFEdit::SetFileName(const QString& name)
{
    fileName_ = name;
    UpdateCaption();
}

void TfrmRTFEdit::SelectionChanged()
{
    // Guards against re-entry, since the setChecked and setEditText calls below emit signals that
    // lead back here.
    if (updating_)
        return;
    updating_ = true;
    const QTextCursor cursor = editor_->textCursor();
    const QTextCharFormat chars = editor_->currentCharFormat();
    ruler_->ShowIndents(IndentsOf(cursor.blockFormat()));
    bold_->setChecked(chars.fontWeight() >= QFont::Bold);
    italic_->setChecked(chars.fontItalic());
    underline_->setChecked(chars.fontUnderline());
    bullets_->setChecked(cursor.currentList() != nullptr);
    // A point size of zero or less means the text has no size of its own, so the document default
    // is shown.
    const double points =
        chars.fontPointSize() > 0 ? chars.fontPointSize() : editor_->document()->defaultFont().pointSizeF();
    fontSize_->setEditText(QString::number(qRound(points)));
    const QStringList families = chars.fontFamilies().toStringList();
    fontName_->setEditText(families.isEmpty() ? editor_->document()->defaultFont().family() : families.first());
    const Qt::Alignment align = cursor.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    // Right wins over centre, and anything else, justify included, shows as left.
    const int tag = align & Qt::AlignRight ? 1 : align & Qt::AlignHCenter ? 2 : 0;
    align_[tag]->setChecked(true);
    // Line and column are 1-based and padded to width 3, for example "Line:   1   Col:   5".
    position_->setText(
        QStringLiteral("Line: %1   Col: %2").arg(cursor.blockNumber() + 1, 3).arg(cursor.positionInBlock() + 1, 3));
    const bool selected = cursor.hasSelection();
    copy_->setEnabled(selected);
    // Cut and paste stay off in a read-only editor, such as a file opened read-only.
    cut_->setEnabled(selected && !editor_->isReadOnly());
    paste_->setEnabled(!editor_->isReadOnly() && editor_->canPaste());
    updating_ = false;
}

void TfrmRTFEdit::MergeFormat(const QTextCharFormat& format)
{
    // Formats the selection and carries the format on to text typed at the cursor.
    QTextCursor cursor = editor_->textCursor();
    if (cursor.hasSelection())
        cursor.mergeCharFormat(format);
    editor_->mergeCurrentCharFormat(format);
}

void TfrmRTFEdit::FontSizeChosen()
{
    if (updating_)
        return;
    const QString text = fontSize_->currentText().trimmed();
    // A number outside 1..kMaxFontSize, for example 0 or 2000, raises EConvertError here.
    try {
        const int size = StrToInt(text);
        if (size < 1 || size > kMaxFontSize)
            throw EConvertError(QStringLiteral("'%1' is not a valid font size").arg(text));
        QTextCharFormat f;
        f.setFontPointSize(size);
        MergeFormat(f);
        editor_->setFocus();
    } catch (...) {
        // The size stays as it was, and the box says so again.
        ShowCurrentException();
        SelectionChanged();
    }
}

void TfrmRTFEdit::FontNameChosen()
{
    if (updating_)
        return;
    const QString name = fontName_->currentText().trimmed();
    // An empty name is ignored. A family not in the list is still applied as typed.
    if (name.isEmpty())
        return;
    QTextCharFormat f;
    f.setFontFamilies({name});
    MergeFormat(f);
    editor_->setFocus();
}

void TfrmRTFEdit::AlignClicked(int tag)
{
    static const Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    QTextBlockFormat f;
    // The tag is clamped, so an out-of-range tag cannot index past the table.
    f.setAlignment(kAlign[std::clamp(tag, 0, 2)]);
    editor_->textCursor().mergeBlockFormat(f);
    SelectionChanged();
}

void TfrmRTFEdit::BulletsClicked(bool on)
{
    QTextCursor cursor = editor_->textCursor();
    if (on) {
        // Puts the paragraphs of the selection into one new disc-bulleted list.
        cursor.createList(QTextListFormat::ListDisc);
    } else {
        // Every paragraph of the selection leaves its list.
        const int end = cursor.selectionEnd();
        // The <= end test includes a paragraph that starts exactly at the selection's end.
        for (QTextBlock block = editor_->document()->findBlock(cursor.selectionStart());
             block.isValid() && block.position() <= end; block = block.next())
            if (QTextList* list = block.textList())
                list->remove(block);
    }
    SelectionChanged();
}

void TfrmRTFEdit::MarkerReleased(TRtfRuler::TMarker marker)
{
    QTextCursor cursor = editor_->textCursor();
    // The start values come from the cursor's paragraph, and all three go to every selected
    // paragraph, so each one also takes that paragraph's untouched indents.
    TRulerIndents indents = IndentsOf(cursor.blockFormat());
    const TRulerIndents shown = ruler_->IndentsShown();
    switch (marker) {
    case TRtfRuler::TMarker::First:
        // Dragging the first-line marker moves the left indent with it.
        indents.first = shown.first;
        indents.left = shown.left;
        break;
    case TRtfRuler::TMarker::Left: indents.left = shown.left; break;
    case TRtfRuler::TMarker::Right: indents.right = shown.right; break;
    }
    // Every paragraph of the selection takes the indents.
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    // One edit block makes the whole change a single undo step.
    cursor.beginEditBlock();
    for (QTextBlock block = editor_->document()->findBlock(start); block.isValid() && block.position() <= end;
         block = block.next()) {
        QTextCursor at(block);
        QTextBlockFormat f = block.blockFormat();
        ApplyIndents(indents, f);
        at.setBlockFormat(f);
    }
    cursor.endEditBlock();
    SelectionChanged();
}

void TfrmRTFEdit::ModifiedChanged(bool modified)
{
    modified_->setText(modified ? QStringLiteral("Modified") : QString());
}

void TfrmRTFEdit::ChooseFont()
{
    const QTextCharFormat chars = editor_->currentCharFormat();
    TFontChoice choice;
    choice.font = chars.font();
    // Text with no colour of its own starts the dialog at black.
    choice.color = chars.hasProperty(QTextFormat::ForegroundBrush) ? FromQColor(chars.foreground().color()) : clBlack;
    if (!Ui().FontDialog(choice))
        return;
    QTextCharFormat f;
    f.setFontFamilies({choice.font.family()});
    // The size is set only when positive, because a font sized in pixels reports no point size.
    if (choice.font.pointSizeF() > 0)
        f.setFontPointSize(choice.font.pointSizeF());
    f.setFontWeight(choice.font.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(choice.font.italic());
    f.setFontUnderline(choice.font.underline());
    f.setFontStrikeOut(choice.font.strikeOut());
    f.setForeground(ToQColor(choice.color));
    MergeFormat(f);
    SelectionChanged();
}

bool TfrmRTFEdit::AskSaveChanges()
{
    // Yes returns whether the save succeeded, so a cancelled Save As stops the caller. No lets the
    // caller go on, and Cancel stops it.
    if (!Modified())
        return true;
    const int answer = Ui().MessageBox(SafeFormat(QStringLiteral("Save changes to %s?"), {Variant(fileName_)}),
                                       Application()->Title(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES)
        return FileSave();
    return answer == IDNO;
}

bool TfrmRTFEdit::FileOpen()
{
    if (!AskSaveChanges())
        return false;
    TFileDialogOptions options;
    options.filter = kRtfFilter;
    options.defaultExt = QStringLiteral("rtf");
    options.initialDir = programFolder_;
    options.mustExist = true;
    const TFileDialogResult chosen = Ui().OpenFileDialog(options);
    if (!chosen.accepted)
        return false;
    return LoadFile(chosen.fileName, chosen.readOnly);
}

bool TfrmRTFEdit::OpenDropped(const QString& fileName) { return AskSaveChanges() && LoadFile(fileName, false); }

bool TfrmRTFEdit::LoadFile(const QString& name, bool readOnly)
{
    const QFileInfo info(name);
    // The size is checked before anything is read, so a file over the limit is never loaded into
    // memory.
    if (info.size() > kMaxRtfFileSize) {
        Ui().MessageBox(SafeFormat(QStringLiteral("%s is larger than 64 MB and is not opened."), {Variant(name)}),
                        Application()->Title(), MB_OK | MB_ICONERROR);
        return false;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        Ui().MessageBox(
            SafeFormat(QStringLiteral("Cannot open file %s: %s"), {Variant(name), Variant(file.errorString())}),
            Application()->Title(), MB_OK | MB_ICONERROR);
        return false;
    }
    const QByteArray bytes = file.readAll();
    LoadRtf(bytes);
    SetFileName(name);
    // A read-only choice from the open dialog locks the editor until another file is loaded.
    editor_->setReadOnly(readOnly);
    editor_->setFocus();
    SelectionChanged();
    return true;
}

bool TfrmRTFEdit::WriteFile(const QString& name)
{
    try {
        // SaveFileAtomically is expected to leave the old file intact when writing fails.
        SaveFileAtomically(name, SaveRtf());
    } catch (...) {
        // The old file stays as it was and the text stays modified.
        ShowCurrentException();
        return false;
    }
    SetFileName(name);
    editor_->document()->setModified(false);
    return true;
}

bool TfrmRTFEdit::FileSave()
{
    // A document never saved goes through the Save As dialog.
    if (fileName_ == kUntitled)
        return FileSaveAs();
    return WriteFile(fileName_);
}

bool TfrmRTFEdit::FileSaveAs()
{
    TFileDialogOptions options;
    options.filter = kRtfFilter;
    options.defaultExt = QStringLiteral("rtf");
    // A bound file's folder and name prefill the dialog; an untitled document starts in the
    // program folder with no name.
    options.initialDir = fileName_ == kUntitled ? programFolder_ : QFileInfo(fileName_).absolutePath();
    options.fileName = fileName_ == kUntitled ? QString() : QFileInfo(fileName_).fileName();
    const TFileDialogResult chosen = Ui().SaveFileDialog(options);
    if (!chosen.accepted)
        return false;
    // Only Yes overwrites an existing file; No and Cancel both abandon the save.
    if (QFileInfo::exists(chosen.fileName) &&
        Ui().MessageBox(SafeFormat(QStringLiteral("OK to overwrite %s"), {Variant(chosen.fileName)}),
                        Application()->Title(), MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return false;
    return WriteFile(chosen.fileName);
}

void TfrmRTFEdit::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refreshes the toolbar and ruler from the text now shown, then puts focus in the text.
    SelectionChanged();
    editor_->setFocus();
}

void TfrmRTFEdit::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Refreshes the ruler's indents and the toolbar after each resize.
    SelectionChanged();
}

void TfrmRTFEdit::dragEnterEvent(QDragEnterEvent* event)
{
    // Only a drag that DroppedFile accepts gets the drop cursor over the dialog.
    if (!DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TfrmRTFEdit::dropEvent(QDropEvent* event)
{
    const QString file = DroppedFile(event->mimeData());
    if (file.isEmpty())
        return;
    event->acceptProposedAction();
    // Queued, so the save prompt and file loading run after the drop has finished, not inside the
    // drop event.
    QMetaObject::invokeMethod(
        this, [this, file] { OpenDropped(file); }, Qt::QueuedConnection);
}

}  // namespace lum
