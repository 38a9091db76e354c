/*
 * Builds the component property panel's editors. Each TLumPropEditor holds one or more controls
 * and a callback pair: OnCompToEd reads a component's property into the controls, and OnEdToComp
 * writes it back. Editors are kept by short name in editors_, and RegisterEditors then binds them
 * to component classes under property names. A control's change goes through PropChanged, which
 * stores the control's Tag in ChangedTag and calls the editor's Change. Many editors share state
 * fields (CurrentColor, CurrentFrame, CurrentBrush, CurrentPen, TextLines, ExpressionText and
 * others), filled by the read callback and then used by the click handler and the write callback,
 * so a read must come first.
 */
#include "designer/ui/comp_props.h"

#include "designer/design_form.h"
#include "designer/expression_builder.h"
#include "designer/inspector_hooks.h"
#include "designer/ui/brush_dialog.h"
#include "designer/ui/drop_down.h"
#include "designer/ui/frame_dialog.h"
#include "designer/ui/lum_button.h"
#include "designer/ui/pen_dialog.h"
#include "document/lum_memo.h"
#include "document/report_form.h"
#include "document/run_data_sets.h"
#include "document/translation.h"
#include "engine/model/bands.h"
#include "engine/model/controller_bands.h"
#include "engine/model/frame.h"
#include "engine/model/paper.h"
#include "engine/model/report.h"
#include "engine/model/report_helpers.h"
#include "framework/controls/control.h"
#include "framework/controls/menus.h"
#include "framework/core/exceptions.h"
#include "framework/core/properties.h"
#include "framework/core/strings.h"
#include "framework/data/data_set.h"
#include "framework/data/params.h"
#include "framework/data/query.h"
#include "framework/graphics/graphic.h"
#include "framework/graphics/graphics_objects.h"
#include "framework/richedit/rich_edit.h"
#include "framework/streams/stream.h"
#include "framework/system/ini_file.h"
#include "framework/system/paths.h"
#include "framework/system/printers.h"
#include "framework/system/ui_services.h"

#include <QFontDatabase>
#include <QLineEdit>
#include <QPainter>

namespace lum {

namespace {

// The first panel constructed becomes the instance, and only that panel clears it when destroyed.
TfrmCompProps* instance = nullptr;

constexpr int kButtonSize = TLumPropEditor::kButtonSize;
constexpr int kOneButtonWidth = TLumPropEditor::kOneButtonWidth;
constexpr int kListWidth = TLumPropEditor::kListWidth;
constexpr int kEditWidth = TLumPropEditor::kEditWidth;
// Text id of the first, object-less entry that the object and field lists begin with.
constexpr int kTextNone = 33032;
// FieldPart cuts the text after the bar to this many characters before looking for the last dot.
constexpr int kFieldPartLength = 255;

// The font widgets' tags: which aspect of the font a change is about.
constexpr int kTagFontName = 1;
constexpr int kTagFontSize = 2;
constexpr int kTagBold = 3;
constexpr int kTagItalic = 4;
constexpr int kTagUnderline = 5;
constexpr int kTagFontColor = 6;

// PropChanged reads this property back into ChangedTag; a widget without it gives 0.
void SetTag(QObject* widget, int tag) { widget->setProperty("Tag", tag); }

// Empties a list: no items, nothing selected, no text.
void ResetList(TDropDown* list, const QStringList& items)
{
    // Emptying the items and the text before loading the new items leaves no earlier selection or
    // typed text behind.
    list->SetItems({});
    list->SetText(QString());
    list->SetItems(items);
}

// The printer's fonts; the screen's when there is no printer.
QStringList PrinterFonts()
{
    // Any framework Exception from the printer lookup, such as there being no printer, falls back
    // to the screen's font families.
    try {
        return TPrinters::Instance().Printer().FontFamilies();
    } catch (const Exception&) {
        return QFontDatabase::families();
    }
}

QStringList FontSizes()
{
    // FillQRFontSizes fills a framework string list, which is copied item by item into the
    // QStringList the drop-down takes.
    TStringList sizes;
    FillQRFontSizes(sizes);
    QStringList items;
    for (int i = 0; i < sizes.Count(); ++i)
        items << sizes.Strings(i);
    return items;
}

// The field part of a field-list entry: after the first "|", cut, after the
// last ".".
QString FieldPart(const QString& entry)
{
    // For example, "ds|t.f" gives "t.f" after the bar and then "f"; with no bar the whole entry is
    // used, and with no dot lastIndexOf gives -1, so mid(0) keeps all of it.
    const qsizetype bar = entry.indexOf(u'|');
    QString text = bar < 0 ? entry : entry.mid(bar + 1);
    text = text.left(kFieldPartLength);
    return text.mid(text.lastIndexOf(u'.') + 1);
}

// With no dot, the whole text is returned.
QString AfterLastDot(const QString& text) { return text.mid(text.lastIndexOf(u'.') + 1); }

bool OwnedByForm(const TComponent* component)
{
    // A null component or one without a form owner counts as not owned by a form.
    return component && ObjectCast<TCustomForm>(component->Owner()) != nullptr;
}

}  // namespace

void ShowLetterGlyph(TLumButton* button, TImageList& glyphs, const QString& letters)
{
    constexpr int kGlyphSize = 16;
    QImage image(kGlyphSize, kGlyphSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    QFont font = button->font();
    // Two-letter texts get a smaller 9-pixel font so both letters fit the 16-pixel glyph; "B", "I"
    // and "U" are drawn in their own style.
    font.setPixelSize(letters.size() > 1 ? 9 : 12);
    font.setBold(letters == u"B");
    font.setItalic(letters == u"I");
    font.setUnderline(letters == u"U");
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(image.rect(), Qt::AlignCenter, letters);
    painter.end();
    button->SetImages(&glyphs);
    button->SetImageIndex(glyphs.Add(image));
}

void MakeToggleEditor(TLumPropEditor* editor, TLumButton* button, const std::function<void(QObject*)>& changed)
{
    button->setGeometry(2, 0, TLumPropEditor::kButtonSize, TLumPropEditor::kButtonSize);
    QObject::connect(button, &TLumButton::Clicked, editor, [button, changed] {
        // The down state is flipped before PropChanged, so the write callback reads the new state.
        button->SetDown(!button->Down());
        TfrmCompProps::Guarded([&] { changed(button); });
    });
    // A property that does not read leaves the button up, because GetBoolean answers false on
    // failure.
    editor->OnCompToEd = [button](TLumPropEditor* e, TComponent* c, const QString& p) {
        button->SetDown(TfrmCompProps::GetBoolean(c, e->PropertyName(p)));
    };
    editor->OnEdToComp = [button](TLumPropEditor* e, TComponent* c, const QString& p) {
        TfrmCompProps::SetBoolean(c, e->PropertyName(p), button->Down());
    };
}

const std::vector<TEnumTexts>& InspectorEnumerations()
{
    static const std::vector<TEnumTexts> types{
        {QStringLiteral("TQRSysDataType"),
         {"qrsTime", "qrsDate", "qrsDateTime", "qrsPageNumber", "qrsReportTitle", "qrsDetailCount", "qrsDetailNo"}},
        {QStringLiteral("TQRShapeType"),
         {"qrsRectangle", "qrsCircle", "qrsVertLine", "qrsHorLine", "qrsTopAndBottom", "qrsRightAndLeft"}},
        {QStringLiteral("TQrHeaderStyle"), {"hsDefault", "hsColor"}},
        {QStringLiteral("TQRBandType"),
         {"rbTitle", "rbPageHeader", "rbDetail", "rbPageFooter", "rbSummary", "rbGroupHeader", "rbGroupFooter",
          "rbSubDetail", "rbColumnHeader", "rbOverlay", "rbChild"}},
    };
    return types;
}

QStringList EnumerationItems(const QString& iniFile, const TEnumTexts& type)
{
    // Without an ini file, the lists show the enumeration's bare names.
    if (iniFile.isEmpty())
        return type.values;
    const TIniFile ini(iniFile);
    // The "op" + type-name section's ShowEmpty defaults to 1, so values without a text are listed
    // by their bare name unless it is set to 0.
    const bool showEmpty = ini.ReadInteger(QStringLiteral("op") + type.typeName, QStringLiteral("ShowEmpty"), 1) != 0;
    QStringList items;
    for (const QString& value : type.values) {
        const QString text = ini.ReadString(type.typeName, value, QString());
        // For example, a value with the text "Circle" becomes "Circle|qrsCircle", pairing the
        // shown text with the value.
        if (!text.isEmpty())
            items << text + u'|' + value;
        else if (showEmpty)
            items << value;
    }
    return items;
}

TfrmCompProps::TfrmCompProps(const QString& iniFile, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmCompProps"));
    // The glyph list must exist before MakeEditors, since every lettered button adds its image to
    // it.
    glyphs_.Reset(new TImageList(nullptr));
    glyphs_->SetSize(16, 16);
    MakeEditors();
    // An empty ini path falls back to the data file looked up by FindDataFile.
    MakeEnumerationLists(iniFile.isEmpty() ? FindDataFile(QStringLiteral("qrlumeno.INI")) : iniFile);
    // Registration looks editors up by short name, so it runs only after MakeEditors has filled
    // editors_.
    RegisterEditors();
    languageNotify_ = AddLanguageNotify([this] { TranslateHints(); });
    if (!instance)
        instance = this;
}

TfrmCompProps::~TfrmCompProps()
{
    RemoveLanguageNotify(languageNotify_);
    // The editors are unregistered before any of them are deleted below.
    UnregisterPropEditors(this);
    // Editors on a borrowing panel go with the form whose handlers they run.
    for (const QPointer<TLumPropEditor>& editor : editors_)
        if (editor && editor->parent() != this)
            delete editor.data();
    // Editors still parented to this panel go with it through Qt's parent ownership.
    if (instance == this)
        instance = nullptr;
}

TfrmCompProps* TfrmCompProps::Instance() { return instance; }

// For example, "propFont" and "PropScript" give the editors kept under "Font" and "Script"; a name
// without the prefix gives nullptr.
TLumPropEditor* TfrmCompProps::Editor(const QString& name) const
{
    // The short name follows "prop" (or "Prop" for the script editor).
    return name.startsWith(QStringLiteral("prop"), Qt::CaseInsensitive) ? editors_.value(name.mid(4)) : nullptr;
}

QWidget* TfrmCompProps::Widget(const QString& name) const
{
    // Answers the first child widget of that object name found across the editors, skipping
    // editors already deleted.
    for (const QPointer<TLumPropEditor>& editor : editors_)
        if (QWidget* widget = editor ? editor->findChild<QWidget*>(name) : nullptr)
            return widget;
    return nullptr;
}

// ---- building the editors

TLumPropEditor* TfrmCompProps::MakeEditor(const QString& shortName, const QString& defProperty, int width)
{
    // Each editor starts hidden, one row high and parented to the panel, and is kept under its
    // short name for Editor, Widget and RegisterEditors.
    auto* editor = new TLumPropEditor(this);
    editor->setObjectName(QStringLiteral("prop") + shortName);
    editor->SetDefProperty(defProperty);
    editor->resize(width, TLumPropEditor::kDefaultHeight);
    editor->hide();
    editors_.insert(shortName, editor);
    return editor;
}

TLumButton* TfrmCompProps::AddButton(TLumPropEditor* editor, const QString& name, const QString& text, int x)
{
    auto* button = new TLumButton(editor);
    button->setObjectName(name);
    // An empty text leaves the button without a glyph; swatches use this and paint their colour
    // instead.
    if (!text.isEmpty())
        ShowLetterGlyph(button, *glyphs_, text);
    button->setGeometry(x, 0, kButtonSize, kButtonSize);
    return button;
}

TLumPropEditor* TfrmCompProps::MakeToggle(const QString& shortName, const QString& defProperty, const QString& text)
{
    TLumPropEditor* editor = MakeEditor(shortName, defProperty, kOneButtonWidth);
    auto* button = new TLumButton(editor);
    // The button takes the short name, so Widget(shortName) finds it, as the ParentFont rename and
    // the Ruler editor rely on.
    button->setObjectName(shortName);
    ShowLetterGlyph(button, *glyphs_, text);
    MakeToggleEditor(editor, button, [this](QObject* sender) { PropChanged(sender); });
    return editor;
}

TLumPropEditor* TfrmCompProps::MakeEdit(const QString& shortName, const QString& editName, const QString& defProperty)
{
    TLumPropEditor* editor = MakeEditor(shortName, defProperty, kEditWidth);
    auto* edit = new QLineEdit(editor);
    edit->setObjectName(editName);
    edit->setGeometry(2, 1, kEditWidth - 4, kButtonSize - 2);
    connect(edit, &QLineEdit::textChanged, this, [this, edit] { Guarded([&] { PropChanged(edit); }); });
    editor->OnCompToEd = [edit](TLumPropEditor* e, TComponent* c, const QString& p) {
        // TryProperty catches a failed property access, so a component without the property leaves
        // the edit as it was.
        TryProperty([&] { edit->setText(GetStrProp(c, e->PropertyName(p))); });
    };
    editor->OnEdToComp = [edit](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] { SetStrProp(c, e->PropertyName(p), edit->text()); });
    };
    return editor;
}

TLumPropEditor* TfrmCompProps::MakeSwatch(const QString& shortName, const QString& defProperty)
{
    TLumPropEditor* editor = MakeEditor(shortName, defProperty, kOneButtonWidth);
    TLumButton* swatch = AddButton(editor, shortName, QString(), 2);
    swatch->SetShowColor(true);
    connect(swatch, &TLumButton::Clicked, this, [this, swatch] { Guarded([&] { ColorClick(swatch); }); });
    // One pair serves every swatch: the colour goes through CurrentColor.
    editor->OnCompToEd = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] {
            // The shared colour is set first, and then the swatch shows it; the write callback
            // writes CurrentColor back, whatever set it last.
            CurrentColor = static_cast<TColor>(GetOrdProp(c, e->PropertyName(p)));
            // The swatch is the editor's first TLumButton child.
            if (auto* first = e->findChild<TLumButton*>())
                first->SetPenColor(CurrentColor);
        });
    };
    editor->OnEdToComp = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] { SetOrdProp(c, e->PropertyName(p), static_cast<int64_t>(CurrentColor)); });
    };
    return editor;
}

TLumPropEditor* TfrmCompProps::MakeList(const QString& shortName, const QString& listName, const QString& defProperty)
{
    TLumPropEditor* editor = MakeEditor(shortName, defProperty, kListWidth);
    auto* list = new TDropDown(editor);
    list->setObjectName(listName);
    // The drop-down shows up to 16 items when opened.
    list->setGeometry(2, 3, kListWidth - 4, 17);
    list->SetDropDownCount(16);
    connect(list, &TDropDown::OnChange, this, [this, list] { Guarded([&] { PropChanged(list); }); });
    return editor;
}

TLumPropEditor* TfrmCompProps::MakeButton(const QString& shortName, const QString& buttonName,
                                          const QString& defProperty, const QString& text,
                                          void (TfrmCompProps::*click)(QWidget*))
{
    TLumPropEditor* editor = MakeEditor(shortName, defProperty, kOneButtonWidth);
    TLumButton* button = AddButton(editor, buttonName, text, 2);
    connect(button, &TLumButton::Clicked, this, [this, button, click] { Guarded([&] { (this->*click)(button); }); });
    return editor;
}

void TfrmCompProps::MakeEditors()
{
    // The arguments are the short name, the widget's name and the default property; the caption
    // edit's widget is named edCaption for its hint.
    MakeEdit(QStringLiteral("Caption"), QStringLiteral("edCaption"), QStringLiteral("Caption"));
    MakeEdit(QStringLiteral("Mask"), QStringLiteral("Mask"), QStringLiteral("Mask"));
    MakeEdit(QStringLiteral("Expression"), QStringLiteral("Expression"), QStringLiteral("Expression"));
    MakeEdit(QStringLiteral("SysText"), QStringLiteral("SysText"), QStringLiteral("Text"));

    // Toggles: the short texts stand for the glyphs.
    const struct {
        const char* name;
        const char* property;
        const char* text;
    } toggles[] = {
        {"ParentFont", "ParentFont", "PF"},
        {"Transparent", "Transparent", "Tr"},
        {"AutoSize", "AutoSize", "AS"},
        {"AutoStretch", "AutoStretch", "St"},
        {"AlignToBand", "AlignToBand", "AB"},
        {"ForceNewPage", "ForceNewPage", "NP"},
        {"ForceNewColumn", "ForceNewColumn", "NC"},
        {"AlignToBottom", "AlignToBottom", "Bo"},
        {"ResetAfterPrint", "ResetAfterPrint", "Rs"},
        {"WordWrap", "WordWrap", "WW"},
        {"Center", "center", "Ce"},
        {"AutoColumns", "AutoColumns", "AC"},
        {"ColumnColors", "ColumnColors", "CC"},
        {"LineColors", "LineColors", "LC"},
        {"LineHorz", "LineHorz", "LH"},
        {"LineVert", "LineVert", "LV"},
        {"HasChild", "HasChild", "Ch"},
    };
    // After this loop the ParentFont button is renamed, so Widget("ParentFont") no longer finds
    // it, and TranslateHints looks it up as sbParentFont.
    for (const auto& toggle : toggles)
        MakeToggle(QString::fromLatin1(toggle.name), QString::fromLatin1(toggle.property),
                   QString::fromLatin1(toggle.text));
    // The parent-font button is named sbParentFont on the sheet.
    Widget(QStringLiteral("ParentFont"))->setObjectName(QStringLiteral("sbParentFont"));

    MakeFontEditor();

    const char* swatches[][2] = {
        {"Color", "Color"},           {"ColumnColor1", "ColumnColor1"}, {"ColumnColor2", "ColumnColor2"},
        {"LineColor1", "LineColor1"}, {"LineColor2", "LineColor2"},     {"HeaderColor", "HeaderColor"}};
    for (const auto& swatch : swatches)
        MakeSwatch(QString::fromLatin1(swatch[0]), QString::fromLatin1(swatch[1]));
    // The Color swatch is likewise renamed, and TranslateHints gives its hint under FontBckColor.
    Widget(QStringLiteral("Color"))->setObjectName(QStringLiteral("FontBckColor"));

    MakeAlignmentEditor();

    TLumPropEditor* frame = MakeButton(QStringLiteral("Frame"), QStringLiteral("Frame"), QStringLiteral("frame"),
                                       QStringLiteral("Fr"), &TfrmCompProps::FrameClick);
    // The read only records the component's frame object in CurrentFrame; FrameClick edits that
    // object, and SetFrame copies it to other components.
    frame->OnCompToEd = [this](TLumPropEditor* e, TComponent* c, const QString& p) { GetFrame(c, e->PropertyName(p)); };
    frame->OnEdToComp = [this](TLumPropEditor* e, TComponent* c, const QString& p) { SetFrame(c, e->PropertyName(p)); };

    TLumPropEditor* brush = MakeButton(QStringLiteral("Brush"), QStringLiteral("Brush"), QStringLiteral("brush"),
                                       QStringLiteral("Br"), &TfrmCompProps::BrushClick);
    brush->OnCompToEd = [this](TLumPropEditor* e, TComponent* c, const QString& p) { GetBrush(c, e->PropertyName(p)); };
    brush->OnEdToComp = [this](TLumPropEditor* e, TComponent* c, const QString& p) { SetBrush(c, e->PropertyName(p)); };

    const char* pens[][2] = {{"Pen", "pen"}, {"LineHorzPen", "LineHorzPen"}, {"LineVertPen", "LineVertPen"}};
    for (const auto& pen : pens) {
        TLumPropEditor* editor =
            MakeButton(QString::fromLatin1(pen[0]), QString::fromLatin1(pen[0]), QString::fromLatin1(pen[1]),
                       QStringLiteral("Pe"), &TfrmCompProps::PenClick);
        // The header's line pens are remembered separately, so PenClick can open the right one
        // whichever pen editor was read last.
        editor->OnCompToEd = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
            GetPen(c, e->PropertyName(p));
            if (e == editors_.value(QStringLiteral("LineHorzPen")))
                HorzLinePen = CurrentPen.Get();
            else if (e == editors_.value(QStringLiteral("LineVertPen")))
                VertLinePen = CurrentPen.Get();
        };
        editor->OnEdToComp = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
            SetPen(c, e->PropertyName(p));
            // A written pen only shows once the control repaints.
            if (auto* control = ObjectCast<TControl>(c))
                control->Invalidate();
        };
    }

    TLumPropEditor* builder =
        MakeButton(QStringLiteral("ExprBuilder"), QStringLiteral("ExprBuilder"), QStringLiteral("Expression"),
                   QStringLiteral("fx"), &TfrmCompProps::ExprBuilderClick);
    builder->OnCompToEd = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
        // The component's owner is kept for ExprBuilderClick, which needs it to be a design form.
        ExpressionOwner = c->Owner();
        ExpressionText.clear();
        // Clearing first means a failed read starts the builder from empty text.
        TryProperty([&] { ExpressionText = GetStrProp(c, e->PropertyName(p)); });
    };
    builder->OnEdToComp = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] { SetStrProp(c, e->PropertyName(p), ExpressionText); });
    };

    MakeComponentLists();

    TLumPropEditor* memo = MakeButton(QStringLiteral("Memo"), QStringLiteral("memo"), QStringLiteral("Lines"),
                                      QStringLiteral("Me"), &TfrmCompProps::MemoClick);
    memo->OnCompToEd = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
        TextComponent = c;
        // TextLines points at the component's own lines, which MemoClick edits in place.
        TextLines = ObjectOf<TStrings>(c, e->PropertyName(p));
    };
    memo->OnEdToComp = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
        TStrings* lines = TextLines.Get();
        if (!lines)
            return;
        TryProperty([&] {
            auto* own = ObjectCast<TStrings>(GetObjectProp(c, e->PropertyName(p)));
            // Assign runs only when the property's object is another list, so the component that
            // was read is not assigned to itself.
            if (own && own != lines)
                own->Assign(lines);
        });
    };

    TLumPropEditor* rtf = MakeButton(QStringLiteral("RTF"), QStringLiteral("RTF"), QStringLiteral("Lines"),
                                     QStringLiteral("RT"), &TfrmCompProps::RTFClick);
    // The first rich edit the component owns carries the text; a component without one is skipped
    // both ways.
    const auto firstRichEdit = [](TComponent* c) -> TCustomRichEdit* {
        for (TComponent* owned : c->ComponentList())
            if (auto* richEdit = ObjectCast<TCustomRichEdit>(owned))
                return richEdit;
        return nullptr;
    };
    rtf->OnCompToEd = [this, firstRichEdit](TLumPropEditor*, TComponent* c, const QString&) {
        TextComponent = c;
        if (TCustomRichEdit* richEdit = firstRichEdit(c)) {
            // Plain-text mode is switched off so the stream carries rich text both on save and on
            // load.
            richEdit->SetPlainText(false);
            // The shared stream is emptied before saving, so no earlier content remains after the
            // new text.
            RichTextStream().Clear();
            richEdit->SaveToStream(RichTextStream());
        }
    };
    rtf->OnEdToComp = [firstRichEdit](TLumPropEditor*, TComponent* c, const QString&) {
        if (TCustomRichEdit* richEdit = firstRichEdit(c)) {
            richEdit->SetPlainText(false);
            // Rewound before loading, because the dialog leaves the stream's position wherever it
            // stopped.
            RichTextStream().Seek(0, TSeekOrigin::soBeginning);
            richEdit->LoadFromStream(RichTextStream());
        }
    };

    TLumPropEditor* picture = MakeButton(QStringLiteral("Picture"), QStringLiteral("Picture"),
                                         QStringLiteral("Picture"), QStringLiteral("Pi"), &TfrmCompProps::PictureClick);
    // Clearing the file name on each read means the write does nothing until PictureClick picks a
    // file.
    picture->OnCompToEd = [this](TLumPropEditor*, TComponent*, const QString&) { PictureFileName.clear(); };
    picture->OnEdToComp = [this](TLumPropEditor* e, TComponent* c, const QString& p) {
        // With no file picked, the picture is left alone.
        if (PictureFileName.isEmpty())
            return;
        TryProperty([&] {
            if (auto* pic = ObjectCast<TPicture>(GetObjectProp(c, e->PropertyName(p)))) {
                try {
                    pic->LoadFromFile(PictureFileName);
                } catch (const Exception&) {
                    // A file that does not load leaves the picture.
                }
            }
        });
    };

    // The Ruler toggle keeps MakeToggleEditor's click handling, but its read and write pair is
    // replaced to reach the page object's Ruler flag instead of a boolean property.
    TLumPropEditor* ruler = MakeToggle(QStringLiteral("Ruler"), QStringLiteral("Page"), QStringLiteral("Ru"));
    auto* rulerButton = WidgetAs<TLumButton>(QStringLiteral("Ruler"));
    // The button shows up when the component has no page object.
    ruler->OnCompToEd = [rulerButton](TLumPropEditor* e, TComponent* c, const QString& p) {
        TQRPage* page = ObjectOf<TQRPage>(c, e->PropertyName(p));
        rulerButton->SetDown(page && page->Ruler());
    };
    ruler->OnEdToComp = [rulerButton](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] {
            if (auto* page = ObjectCast<TQRPage>(GetObjectProp(c, e->PropertyName(p))))
                page->SetRuler(rulerButton->Down());
        });
    };

    TLumPropEditor* setup = MakeButton(QStringLiteral("RptSetup"), QStringLiteral("RptSetup"), QString(),
                                       QStringLiteral("Se"), &TfrmCompProps::RptSetupClick);
    // Multi-edit is switched off, since the setup dialog takes a single report.
    setup->SetMultiEdit(false);
    setup->OnCompToEd = [this](TLumPropEditor*, TComponent* c, const QString&) {
        // SetupReport is null for anything but a report, so RptSetupClick then beeps.
        SetupReport = ObjectCast<TQReport>(c);
    };
    // The setup dialog applies its own changes: nothing to write back.
    setup->OnEdToComp = [](TLumPropEditor*, TComponent*, const QString&) {};

    TLumPropEditor* script = MakeButton(QStringLiteral("Script"), QStringLiteral("Script"), QStringLiteral("Text"),
                                        QStringLiteral("Sc"), &TfrmCompProps::ScriptClick);
    // The editor is renamed PropScript but stays in editors_ under "Script"; Editor() matches the
    // prefix without regard to case.
    script->setObjectName(QStringLiteral("PropScript"));
    script->OnCompToEd = [this](TLumPropEditor*, TComponent* c, const QString&) {
        TextComponent = c;
        TextLines = nullptr;
        // The script is held in the owner's component named kScriptMemoName; without it, TextLines
        // stays null.
        if (TComponent* owner = c->Owner())
            if (auto* memoComponent = ObjectCast<TLumMemo>(owner->FindComponent(QString::fromLatin1(kScriptMemoName))))
                TextLines = memoComponent->Memo();
    };
    // The dialog edits the script in place: nothing to write back.
    script->OnEdToComp = [](TLumPropEditor*, TComponent*, const QString&) {};

    MakeFieldLists();
}

void TfrmCompProps::MakeFontEditor()
{
    // Two rows, so the editor fits the narrow panel of a small screen: the
    // name and size lists, then the style buttons and the colour.
    TLumPropEditor* font = MakeEditor(QStringLiteral("Font"), QStringLiteral("Font"), 179);
    // The editor is two rows high plus one pixel, with the style buttons in the second row.
    font->resize(font->width(), 2 * TLumPropEditor::kDefaultHeight + 1);
    auto* name = new TDropDown(font);
    name->setObjectName(QStringLiteral("FontName"));
    name->setGeometry(2, 3, 127, 17);
    name->SetDropDownCount(16);
    name->SetItems(PrinterFonts());
    auto* size = new TDropDown(font);
    size->setObjectName(QStringLiteral("FontSize"));
    size->setGeometry(131, 3, 46, 17);
    size->SetDropDownCount(16);
    size->SetItems(FontSizes());
    SetTag(name, kTagFontName);
    SetTag(size, kTagFontSize);
    connect(name, &TDropDown::OnChange, this, [this, name] { Guarded([&] { PropChanged(name); }); });
    connect(size, &TDropDown::OnChange, this, [this, size] { Guarded([&] { PropChanged(size); }); });
    TLumButton* bold = AddButton(font, QStringLiteral("Bold"), QStringLiteral("B"), 2);
    TLumButton* italic = AddButton(font, QStringLiteral("Italic"), QStringLiteral("I"), 26);
    TLumButton* underline = AddButton(font, QStringLiteral("UnderLine"), QStringLiteral("U"), 50);
    TLumButton* color = AddButton(font, QStringLiteral("FontColor"), QStringLiteral("A"), 74);
    // The style buttons and the colour button move down to the second row, at one editor height
    // plus one.
    for (TLumButton* button : {bold, italic, underline, color})
        button->move(button->x(), TLumPropEditor::kDefaultHeight + 1);
    color->SetShowColor(true);
    SetTag(bold, kTagBold);
    SetTag(italic, kTagItalic);
    SetTag(underline, kTagUnderline);
    SetTag(color, kTagFontColor);
    for (TLumButton* button : {bold, italic, underline})
        connect(button, &TLumButton::Clicked, this, [this, button] {
            button->SetDown(!button->Down());
            Guarded([&] { PropChanged(button); });
        });
    connect(color, &TLumButton::Clicked, this, [this, color] { Guarded([&] { ColorClick(color); }); });

    // Every aspect is read at once; the font's colour replaces whatever another editor left in
    // CurrentColor.
    font->OnCompToEd = [=, this](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] {
            auto* f = ObjectCast<TFont>(GetObjectProp(c, e->PropertyName(p)));
            if (!f)
                return;
            name->SetText(f->Name());
            size->SetText(QString::number(f->Size()));
            bold->SetDown(f->Style().Contains(fsBold));
            italic->SetDown(f->Style().Contains(fsItalic));
            underline->SetDown(f->Style().Contains(fsUnderline));
            CurrentColor = f->Color();
            color->SetPenColor(CurrentColor);
        });
    };
    font->OnEdToComp = [=, this](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] {
            auto* f = ObjectCast<TFont>(GetObjectProp(c, e->PropertyName(p)));
            if (!f)
                return;
            TFontStyles style = f->Style();
            const auto setBit = [&style](TFontStyle bit, bool on) { on ? style.Include(bit) : style.Exclude(bit); };
            // Only the aspect of the last-changed widget is written, so the font keeps its own
            // name, size, other style bits and colour.
            switch (ChangedTag) {
            case kTagFontName:
                // A blank name leaves the font's name as it was.
                if (!name->GetText().trimmed().isEmpty())
                    f->SetName(name->GetText());
                break;
            case kTagFontSize: {
                // Whole positive numbers only; anything else leaves the size.
                bool ok = false;
                // For example, "12" sets 12 points, while "0", "-3", "10.5" and "abc" leave the
                // size as it was.
                const int points = size->GetText().trimmed().toInt(&ok);
                if (ok && points > 0)
                    f->SetSize(points);
                break;
            }
            case kTagBold: setBit(fsBold, bold->Down()); break;
            case kTagItalic: setBit(fsItalic, italic->Down()); break;
            case kTagUnderline: setBit(fsUnderline, underline->Down()); break;
            case kTagFontColor: f->SetColor(CurrentColor); break;
            default: break;
            }
            // The style is written every time, but it only changes when a style button was the
            // changed widget.
            f->SetStyle(style);
        });
    };
}

void TfrmCompProps::MakeAlignmentEditor()
{
    TLumPropEditor* editor = MakeEditor(QStringLiteral("Alignment"), QStringLiteral("Alignment"), 75);
    TLumButton* left = AddButton(editor, QStringLiteral("AlignLeft"), QStringLiteral("L"), 2);
    TLumButton* center = AddButton(editor, QStringLiteral("AlignCenter"), QStringLiteral("C"), 26);
    TLumButton* right = AddButton(editor, QStringLiteral("AlignRight"), QStringLiteral("R"), 50);
    for (TLumButton* button : {left, center, right}) {
        // The three buttons share group index 1.
        button->SetGroupIndex(1);
        connect(button, &TLumButton::Clicked, this, [this, button] { Guarded([&] { PropChanged(button); }); });
    }
    editor->OnCompToEd = [=](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] {
            // The stored value maps 0 to left, 1 to right and 2 to centre, unlike the buttons'
            // left-to-right order; any other value leaves the buttons as they were.
            switch (GetOrdProp(c, e->PropertyName(p))) {
            case 0: left->SetDown(true); break;
            case 1: right->SetDown(true); break;
            case 2: center->SetDown(true); break;
            default: break;
            }
        });
    };
    editor->OnEdToComp = [=](TLumPropEditor* e, TComponent* c, const QString& p) {
        // The write is 0 when left is down, 1 when right is down, and 2 otherwise, including when
        // no button is down.
        TryProperty([&] { SetOrdProp(c, e->PropertyName(p), left->Down() ? 0 : right->Down() ? 1 : 2); });
    };
}

// Texts and weak objects are kept in parallel, so a list index maps to its object; the first entry
// whose non-null object is current is selected, and a null current selects nothing.
void TfrmCompProps::FillObjectList(TDropDown* list, const std::vector<std::pair<QString, TComponent*>>& entries,
                                   TComponent* current)
{
    QStringList items;
    std::vector<TWeak<TComponent>> objects;
    int selected = -1;
    for (const auto& [text, object] : entries) {
        if (object && object == current && selected < 0)
            selected = static_cast<int>(items.size());
        items << text;
        objects.emplace_back(object);
    }
    ResetList(list, items);
    // Weak references make a component deleted since the list was filled come back as null.
    listObjects_[list] = std::move(objects);
    if (selected >= 0)
        list->SetItemIndex(selected);
}

// Gives null when the list has no record, nothing is selected, the index is out of range, or the
// entry's object is null or gone.
TComponent* TfrmCompProps::ChosenObject(TDropDown* list) const
{
    const auto it = listObjects_.constFind(list);
    const int index = list->ItemIndex();
    if (it == listObjects_.constEnd() || index < 0 || index >= static_cast<int>(it->size()))
        return nullptr;
    return (*it)[index].Get();
}

void TfrmCompProps::MakeComponentLists()
{
    using TCandidate = bool (*)(const TComponent*);
    // The candidate lambdas capture nothing, so they convert to plain function pointers.
    const struct {
        const char* name;
        const char* property;
        TCandidate candidate;
    } lists[] = {
        {"Master", "Master",
         [](const TComponent* c) { return ObjectCast<TQReport>(c) || ObjectCast<TQRSubDetail>(c); }},
        {"LoopMaster", "Master",
         [](const TComponent* c) { return ObjectCast<TQReport>(c) || ObjectCast<TQRCustomBand>(c); }},
        {"HeaderBand", "HeaderBand", [](const TComponent* c) { return ObjectCast<TQRBand>(c) != nullptr; }},
        {"FooterBand", "FooterBand", [](const TComponent* c) { return ObjectCast<TQRBand>(c) != nullptr; }},
        {"ParentBand", "ParentBand", [](const TComponent* c) { return ObjectCast<TQRCustomBand>(c) != nullptr; }},
    };
    for (const auto& spec : lists) {
        const QString name = QString::fromLatin1(spec.name);
        TLumPropEditor* editor = MakeList(name, name, QString::fromLatin1(spec.property));
        auto* list = editor->findChild<TDropDown*>();
        const TCandidate candidate = spec.candidate;
        editor->OnCompToEd = [this, list, candidate](TLumPropEditor* e, TComponent* c, const QString& p) {
            TComponent* current = ObjectOf<TComponent>(c, e->PropertyName(p));
            // The list starts with the object-less entry, so choosing it writes null.
            std::vector<std::pair<QString, TComponent*>> entries{{LngText(kTextNone), nullptr}};
            // The component itself is never offered; without an owner, only the object-less entry
            // appears.
            if (TComponent* owner = c->Owner())
                for (TComponent* other : owner->ComponentList())
                    if (other != c && candidate(other))
                        entries.emplace_back(other->Name(), other);
            FillObjectList(list, entries, current);
        };
        // Choosing the component itself is never written and beeps, as does a write that fails or
        // that reads back another value.
        editor->OnEdToComp = [this, list](TLumPropEditor* e, TComponent* c, const QString& p) {
            TComponent* chosen = ChosenObject(list);
            TObject* now = nullptr;
            // A write the component refuses (a link round to itself) leaves
            // the old value: that is a failed write too.
            const bool written = chosen != c && TryProperty([&] {
                                     SetObjectProp(c, e->PropertyName(p), chosen);
                                     now = GetObjectProp(c, e->PropertyName(p));
                                 });
            if (!written || now != chosen)
                Ui().Beep();
        };
    }

    // The header of a column line or footer, and the data set of a
    // sub-detail: the owner's components of that kind, without "None".
    const struct {
        const char* name;
        const char* property;
        bool multiEdit;
        TCandidate candidate;
    } objectLists[] = {
        {"Header", "Header", true,
         [](const TComponent* c) { return c->ClassName().compare(u"TQrHeader", Qt::CaseInsensitive) == 0; }},
        {"DataSet", "DataSet", false, [](const TComponent* c) { return ObjectCast<TDataSet>(c) != nullptr; }},
    };
    for (const auto& spec : objectLists) {
        const QString name = QString::fromLatin1(spec.name);
        TLumPropEditor* editor = MakeList(name, name, QString::fromLatin1(spec.property));
        // Header editing spans several components, while DataSet editing takes one.
        editor->SetMultiEdit(spec.multiEdit);
        auto* list = editor->findChild<TDropDown*>();
        const TCandidate candidate = spec.candidate;
        editor->OnCompToEd = [this, list, candidate](TLumPropEditor* e, TComponent* c, const QString& p) {
            TComponent* current = ObjectOf<TComponent>(c, e->PropertyName(p));
            // CurrentHeader keeps the header read, or null when there is none.
            CurrentHeader = current;
            std::vector<std::pair<QString, TComponent*>> entries;
            // Only a form-owned component gets candidates; otherwise the list is empty.
            if (OwnedByForm(c))
                for (TComponent* other : c->Owner()->ComponentList())
                    if (other != c && candidate(other))
                        entries.emplace_back(other->Name(), other);
            FillObjectList(list, entries, current);
        };
        editor->OnEdToComp = [this, list](TLumPropEditor* e, TComponent* c, const QString& p) {
            // These lists have no object-less entry, so nothing selected means nothing is written.
            if (list->ItemIndex() < 0)
                return;
            TComponent* chosen = ChosenObject(list);
            TryProperty([&] { SetObjectProp(c, e->PropertyName(p), chosen); });
        };
    }
}

void TfrmCompProps::MakeEnumerationLists(const QString& iniFile)
{
    // The four lists pair by index with InspectorEnumerations (system data, shape, header style,
    // band type), so both orders must match.
    const QString lists[] = {QStringLiteral("Data"), QStringLiteral("Shape"), QStringLiteral("HeaderStyle"),
                             QStringLiteral("BandType")};
    std::vector<TDropDown*> dropDowns;
    for (const QString& name : lists) {
        TLumPropEditor* editor = MakeList(name, name, name);
        auto* list = editor->findChild<TDropDown*>();
        dropDowns.push_back(list);
        editor->OnCompToEd = [list](TLumPropEditor* e, TComponent* c, const QString& p) {
            TryProperty([&] {
                // Clearing first means a value not in the list leaves nothing selected, and the
                // write is then skipped.
                list->SetItemIndex(-1);
                list->SetText(QString());
                list->SelectByValue(GetEnumProp(c, e->PropertyName(p)));
            });
        };
        editor->OnEdToComp = [list](TLumPropEditor* e, TComponent* c, const QString& p) {
            if (list->ItemIndex() < 0)
                return;
            TryProperty([&] { SetEnumProp(c, e->PropertyName(p), list->GetValue()); });
        };
    }
    const std::vector<TEnumTexts>& types = InspectorEnumerations();
    // Any framework Exception while reading the ini file refills every list with the bare names.
    try {
        for (size_t i = 0; i < types.size(); ++i)
            ResetList(dropDowns[i], EnumerationItems(iniFile, types[i]));
    } catch (const Exception&) {
        // A file that does not read gives the bare names.
        for (size_t i = 0; i < types.size(); ++i)
            ResetList(dropDowns[i], types[i].values);
    }
}

void TfrmCompProps::MakeFieldLists()
{
    // The editor is "Field" and its list widget "Fields", the name TranslateHints uses.
    TLumPropEditor* field = MakeList(QStringLiteral("Field"), QStringLiteral("Fields"), QStringLiteral("Field"));
    field->SetMultiEdit(false);
    auto* fields = field->findChild<TDropDown*>();
    field->OnCompToEd = [this, fields](TLumPropEditor*, TComponent* c, const QString&) {
        TStringList names;
        // Field names come only from a design-form owner; otherwise the list holds just the
        // object-less entry.
        if (auto* form = ObjectCast<TCustomLumDesignForm>(c->Owner()))
            form->GetFieldList(&names);
        TComponent* dataSet = ObjectOf<TComponent>(c, QStringLiteral("DataSet"));
        QString dataField;
        TryProperty([&] { dataField = GetStrProp(c, QStringLiteral("DataField")); });
        QStringList items{LngText(kTextNone)};
        // Index 0 is the object-less entry, so the objects stay parallel with the items.
        std::vector<TWeak<TComponent>> objects{TWeak<TComponent>()};
        int selected = 0;
        for (int i = 0; i < names.Count(); ++i) {
            auto* object = ObjectCast<TComponent>(names.Objects(i));
            // The first entry whose object is the component's data set and whose field part equals
            // DataField, ignoring case, is selected.
            if (dataSet && selected == 0 && object == dataSet &&
                FieldPart(names.Strings(i)).compare(dataField, Qt::CaseInsensitive) == 0)
                selected = static_cast<int>(items.size());
            items << names.Strings(i);
            objects.emplace_back(object);
        }
        ResetList(fields, items);
        listObjects_[fields] = std::move(objects);
        // With no match, selection 0 shows the object-less entry.
        fields->SetItemIndex(selected);
    };
    field->OnEdToComp = [this, fields](TLumPropEditor*, TComponent* c, const QString&) {
        TComponent* chosen = ChosenObject(fields);
        if (!chosen) {
            // "None": the data set goes, the field name stays.
            TryProperty([&] { SetObjectProp(c, QStringLiteral("DataSet"), nullptr); });
            return;
        }
        TryProperty([&] {
            SetObjectProp(c, QStringLiteral("DataSet"), chosen);
            // The field name is the chosen item's value after its last dot, written together with
            // its data set.
            SetStrProp(c, QStringLiteral("DataField"),
                       AfterLastDot(TDropDown::ItemValue(fields->Items()[fields->ItemIndex()])));
        });
    };

    // The param list writes the Query and ParamName properties, not Field.
    TLumPropEditor* param = MakeList(QStringLiteral("Param"), QStringLiteral("Params"), QStringLiteral("Field"));
    param->SetMultiEdit(false);
    auto* params = param->findChild<TDropDown*>();
    param->OnCompToEd = [this, params](TLumPropEditor*, TComponent* c, const QString&) {
        TComponent* query = ObjectOf<TComponent>(c, QStringLiteral("Query"));
        QString paramName;
        TryProperty([&] { paramName = GetStrProp(c, QStringLiteral("ParamName")); });
        QStringList items{LngText(kTextNone)};
        std::vector<TWeak<TComponent>> objects{TWeak<TComponent>()};
        int selected = 0;
        if (OwnedByForm(c))
            for (TComponent* other : c->Owner()->ComponentList()) {
                auto* q = ObjectCast<TQuery>(other);
                if (!q || other == c || !q->Params())
                    continue;
                for (int i = 0; i < q->Params()->Count(); ++i) {
                    const QString name = q->Params()->Items(i)->Name();
                    if (q == query && name == paramName && selected == 0)
                        selected = static_cast<int>(items.size());
                    // For example, parameter "CustNo" of query "Q1" shows as "Q1.CustNo"; the
                    // write takes "CustNo" after the last dot.
                    items << q->Name() + u'.' + name;
                    objects.emplace_back(q);
                }
            }
        ResetList(params, items);
        listObjects_[params] = std::move(objects);
        params->SetItemIndex(selected);
    };
    param->OnEdToComp = [this, params](TLumPropEditor*, TComponent* c, const QString&) {
        TComponent* chosen = ChosenObject(params);
        // The object-less entry writes a null query and an empty parameter name.
        const QString name = chosen ? AfterLastDot(params->Items()[params->ItemIndex()]) : QString();
        TryProperty([&] {
            SetObjectProp(c, QStringLiteral("Query"), chosen);
            SetStrProp(c, QStringLiteral("ParamName"), name);
        });
    };
}

// ---- registration

void TfrmCompProps::RegisterEditors()
{
    // Each row: the class and its editors in on-screen order; "Editor=Prop"
    // registers an editor under another property name.
    const QStringList dbText{"Field",     "Mask",        "ParentFont", "Font",        "Color", "AlignToBand",
                             "Alignment", "Transparent", "AutoSize",   "AutoStretch", "Frame"};
    // The row lists name short names, and an entry of the form "Editor=Prop" registers that editor
    // under another property; for example, "AutoStretch=Stretch" binds the AutoStretch editor to
    // Stretch.
    const QStringList stringsBand{"AlignToBottom", "ParentFont",     "Font",         "Color",
                                  "HasChild",      "ForceNewColumn", "ForceNewPage", "Frame"};
    // The param row is the db-text row with the Param editor in front.
    QStringList param = dbText;
    param.prepend(QStringLiteral("Param"));
    const std::vector<std::pair<QString, QStringList>> rows{
        {"TQRLabel",
         {"Caption", "ParentFont", "Font", "Color", "AlignToBand", "Alignment", "Transparent", "AutoSize",
          "AutoStretch", "Frame"}},
        {"TQRDBText", dbText},
        {"TLumQRParam", param},
        {"TLumQrDbText", dbText},
        {"TQRExpr",
         {"Master", "ParentFont", "Font", "Color", "AlignToBand", "Alignment", "Transparent", "AutoSize", "AutoStretch",
          "Expression", "ExprBuilder", "Mask", "WordWrap", "ResetAfterPrint", "Frame"}},
        {"TQRSysData",
         {"SysText", "Data", "ParentFont", "Font", "Color", "AlignToBand", "Alignment", "Transparent", "AutoSize",
          "Frame"}},
        {"TQRMemo",
         {"ParentFont", "Font", "Color", "AlignToBand", "Alignment", "Transparent", "AutoSize", "AutoStretch", "Memo",
          "Frame"}},
        {"TQRRichText", {"Font", "Color", "Alignment", "AutoStretch", "RTF", "Frame"}},
        {"TLumQRRichText", {"Font", "Color", "Alignment", "AutoStretch", "RTF", "Frame"}},
        {"TQRDBRichText", {"Field", "Font", "Color", "Alignment", "AutoStretch", "Frame"}},
        {"TQRShape", {"Shape", "Brush", "Pen"}},
        {"TQRImage", {"Picture", "Center", "AutoSize", "AutoStretch=Stretch", "Frame"}},
        {"TLumQRImage", {"Picture", "Center", "AutoSize", "AutoStretch=Stretch", "Frame"}},
        {"TQRDBImage", {"Field", "Center", "AutoSize", "AutoStretch=Stretch", "Frame"}},
        {"TQrHeader",
         {"HeaderStyle", "HeaderColor", "ColumnColors", "ColumnColor1", "ColumnColor2", "LineColors", "LineColor1",
          "LineColor2", "LineHorz", "LineHorzPen", "LineVert", "LineVertPen", "Frame"}},
        {"TQrLine", {"Header", "AutoColumns"}},
        {"TQrFooter", {"Header"}},
        {"TQRBand", QStringList{"BandType"} + stringsBand},
        {"TQRStringsBand", stringsBand},
        {"TQRLoopBand", QStringList{"LoopMaster"} + stringsBand},
        {"TQRChildBand", QStringList{"ParentBand"} + stringsBand},
        {"TQRGroup",
         {"Master", "AlignToBottom", "ParentFont", "Font", "Color", "HasChild", "ForceNewColumn", "ForceNewPage",
          "Frame", "Expression", "ExprBuilder", "FooterBand"}},
        {"TQRSubDetail",
         {"Master", "DataSet", "AlignToBottom", "ParentFont", "Font", "Color", "HeaderBand", "FooterBand",
          "ForceNewColumn", "ForceNewPage", "Frame"}},
        {"TQReport", {"Caption=ReportTitle", "RptSetup", "Ruler", "Frame", "Script"}},
    };
    // The printables that report to the document exports show their bases' panels.
    const std::pair<const char*, const char*> reporting[] = {
        {"TKsQRLabel", "TQRLabel"},           {"TKsQRDBText", "TQRDBText"}, {"TKsQRExpr", "TQRExpr"},
        {"TKsQRSysData", "TQRSysData"},       {"TKsQRMemo", "TQRMemo"},     {"TKsQRRichText", "TQRRichText"},
        {"TKsQRDBRichText", "TQRDBRichText"}, {"TKsQRShape", "TQRShape"},   {"TKsQRImage", "TQRImage"},
        {"TKsQRDBImage", "TQRDBImage"},
    };
    std::vector<std::pair<QString, QStringList>> all = rows;
    // Each variant class gets a copy of its base class's row, in the same order.
    for (const auto& [variant, base] : reporting)
        for (const auto& [className, names] : rows)
            if (className == QLatin1String(base))
                all.push_back({QLatin1String(variant), names});
    for (const auto& [className, names] : all)
        for (const QString& entry : names) {
            // Without '=', the entry is the short name and the editor's default property is used.
            const qsizetype eq = entry.indexOf(u'=');
            TLumPropEditor* editor = editors_.value(eq < 0 ? entry : entry.left(eq));
            // An unknown short name stops a debug build, and a release build skips it.
            Q_ASSERT(editor);
            if (!editor)
                continue;
            RegisterPropEditor(className, eq < 0 ? editor->DefProperty() : entry.mid(eq + 1), editor);
        }
}

// Hints are found by widget name through Widget, so renamed widgets (sbParentFont, FontBckColor,
// PropScript's button) are listed under their current names; names not found are skipped.
void TfrmCompProps::TranslateHints()
{
    const std::pair<const char*, int> hints[] = {
        {"sbParentFont", 33193},  {"edCaption", 33219},
        {"FontName", 33194},      {"FontSize", 33196},
        {"Bold", 33197},          {"Italic", 33198},
        {"UnderLine", 33199},     {"FontColor", 33191},
        {"Transparent", 33216},   {"AutoSize", 33214},
        {"AutoStretch", 33215},   {"Frame", 33203},
        {"AlignLeft", 33187},     {"AlignCenter", 33188},
        {"AlignRight", 33189},    {"AlignToBand", 33186},
        {"ForceNewPage", 33202},  {"ForceNewColumn", 33201},
        {"AlignToBottom", 33185}, {"ResetAfterPrint", 33213},
        {"WordWrap", 33212},      {"Mask", 33206},
        {"Expression", 33205},    {"ExprBuilder", 33565},
        {"Master", 33184},        {"FontBckColor", 33192},
        {"SysText", 33220},       {"Data", 33221},
        {"memo", 33223},          {"RTF", 33223},
        {"Brush", 33253},         {"Pen", 33254},
        {"Shape", 33238},         {"Picture", 33224},
        {"Center", 33188},        {"Header", 33243},
        {"AutoColumns", 33244},   {"HeaderStyle", 33241},
        {"ColumnColors", 33239},  {"ColumnColor1", 33239},
        {"ColumnColor2", 33239},  {"LineColors", 33240},
        {"LineColor1", 33240},    {"LineColor2", 33240},
        {"HeaderColor", 33242},   {"LineHorzPen", 33254},
        {"LineVertPen", 33254},   {"LineHorz", 33203},
        {"LineVert", 33203},      {"BandType", 33217},
        {"HasChild", 33200},      {"FooterBand", 33210},
        {"HeaderBand", 33209},    {"ParentBand", 33211},
        {"DataSet", 33218},       {"Ruler", 33228},
        {"RptSetup", 33225},      {"Fields", 33222},
    };
    for (const auto& [name, id] : hints)
        if (QWidget* widget = Widget(QString::fromLatin1(name)))
            widget->setToolTip(LngText(id));
}

// ---- shared reads and writes

bool TfrmCompProps::GetBoolean(TComponent* component, const QString& property)
{
    bool value = false;
    // A failed read answers false.
    TryProperty([&] { value = GetOrdProp(component, property) != 0; });
    return value;
}

void TfrmCompProps::SetBoolean(TComponent* component, const QString& property, bool value)
{
    TryProperty([&] { SetOrdProp(component, property, value ? 1 : 0); });
}

void TfrmCompProps::GetFrame(TComponent* component, const QString& property)
{
    // Only the frame object is recorded; FrameClick edits it in place.
    CurrentFrame = ObjectOf<TQRFrame>(component, property);
}

void TfrmCompProps::SetFrame(TComponent* component, const QString& property)
{
    TQRFrame* from = CurrentFrame.Get();
    TQRFrame* to = ObjectOf<TQRFrame>(component, property);
    // Copying onto the same frame is skipped, since it already holds the dialog's edits.
    if (!from || !to || from == to)
        return;
    to->SetDrawTop(from->DrawTop());
    to->SetDrawBottom(from->DrawBottom());
    to->SetDrawLeft(from->DrawLeft());
    to->SetDrawRight(from->DrawRight());
    to->SetWidth(from->Width());
}

void TfrmCompProps::GetBrush(TComponent* component, const QString& property)
{
    CurrentBrush = ObjectOf<TBrush>(component, property);
}

void TfrmCompProps::SetBrush(TComponent* component, const QString& property)
{
    TBrush* from = CurrentBrush.Get();
    if (TBrush* to = ObjectOf<TBrush>(component, property); from && to && from != to) {
        // Colour first: a colour set on a clear brush would make it solid.
        to->SetColor(from->Color());
        to->SetStyle(from->Style());
    }
}

void TfrmCompProps::GetPen(TComponent* component, const QString& property)
{
    CurrentPen = ObjectOf<TPen>(component, property);
}

void TfrmCompProps::SetPen(TComponent* component, const QString& property)
{
    TPen* from = CurrentPen.Get();
    if (TPen* to = ObjectOf<TPen>(component, property); from && to && from != to) {
        // Style and colour are the only fields copied.
        to->SetStyle(from->Style());
        to->SetColor(from->Color());
    }
}

// ---- change and click handlers

void TfrmCompProps::PropChanged(QObject* sender)
{
    // A non-widget sender leaves the previous ChangedTag.
    if (sender && sender->isWidgetType())
        ChangedTag = sender->property("Tag").toInt();
    // Without an editor owning the sender, the Tag is recorded but no change is passed on.
    if (TLumPropEditor* editor = PropEditorOf(sender))
        editor->Change();
}

void TfrmCompProps::Guarded(const std::function<void()>& action)
{
    // Called from widget signals: nothing may pass into the event loop.
    try {
        // Any exception, not just the framework's, is shown to the user.
        action();
    } catch (...) {
        ShowCurrentException();
    }
}

bool TfrmCompProps::ChangeColor(QObject* sender)
{
    TColor color = CurrentColor;
    // The colour dialog edits a copy, so cancelling leaves CurrentColor unchanged.
    if (!Ui().ColorDialog(color))
        return false;
    CurrentColor = color;
    PropChanged(sender);
    return true;
}

void TfrmCompProps::ColorClick(TLumButton* swatch)
{
    // The dialog starts from the colour the clicked swatch shows (the
    // shared colour may be another swatch's).
    CurrentColor = swatch->PenColor();
    // The swatch only shows the new colour when the dialog is accepted.
    if (ChangeColor(swatch))
        swatch->SetPenColor(CurrentColor);
}

namespace {

// Where a dialog opened from a button stands: under the button, on the screen.
QRect ScreenRect(const QWidget* button) { return {button->mapToGlobal(QPoint(0, 0)), button->size()}; }

}  // namespace

void TfrmCompProps::FrameClick(QWidget* sender)
{
    // The dialog opens on the frame the last read recorded, placed under the clicked button.
    if (TfrmFrame::Execute(CurrentFrame.Get(), ScreenRect(sender), sender->window()))
        PropChanged(sender);
}

void TfrmCompProps::BrushClick(QWidget* sender)
{
    if (TfrmBrush::Execute(CurrentBrush.Get(), ScreenRect(sender), sender->window()))
        PropChanged(sender);
}

void TfrmCompProps::PenClick(QWidget* sender)
{
    // A table header's line pens are edited as such; the chosen one becomes
    // the pen the editors copy.
    TPen* pen = CurrentPen.Get();
    if (sender->objectName() == u"LineHorzPen")
        pen = HorzLinePen.Get();
    else if (sender->objectName() == u"LineVertPen")
        pen = VertLinePen.Get();
    // CurrentPen becomes the chosen pen, which the editors' SetPen copies from.
    CurrentPen = pen;
    if (TfrmPen::Execute(pen, ScreenRect(sender), sender->window()))
        PropChanged(sender);
}

void TfrmCompProps::ExprBuilderClick(QWidget* sender)
{
    auto* form = ObjectCast<TCustomLumDesignForm>(ExpressionOwner.Get());
    const TExpressionBuilder& builder = ExpressionBuilder();
    // A component not owned by a design form, or no builder installed, gives a beep.
    if (!form || !builder) {
        Ui().Beep();
        return;
    }
    // The data sets opened for the builder's field lists are closed again.
    std::vector<TWeak<TDataSet>> opened;
    // Data sets that were inactive are noted before OpenAllDataSets, so exactly those are closed
    // again afterwards.
    for (TDataSet* dataSet : FormDataSets(form))
        if (!dataSet->Active())
            opened.emplace_back(dataSet);
    OpenAllDataSets(form);
    TQReport* report = form->Report();
    QString text = ExpressionText;
    // The builder gets the text to edit in place, the form, and the report's functions, or null
    // without a report.
    const bool accepted = builder(QStringLiteral("Lumeno Expressionbuilder"), text, form,
                                  report ? report->Functions() : nullptr, nullptr);
    // Weak references skip data sets freed while the builder ran.
    for (const TWeak<TDataSet>& dataSet : opened)
        if (dataSet.Get())
            CloseDataSet(dataSet.Get());
    if (!accepted)
        return;
    ExpressionText = text;
    PropChanged(sender);
}

void TfrmCompProps::MemoClick(QWidget* sender)
{
    TStrings* lines = TextLines.Get();
    const TMemoDialogHook& dialog = MemoDialogHook();
    if (!dialog || !lines) {
        Ui().Beep();
        return;
    }
    QString text = lines->Text();
    TComponent* component = TextComponent.Get();
    // The last argument is false for a plain memo and true for the script.
    if (!dialog(component ? component->Owner() : nullptr, text, false))
        return;
    // TextLines is read again, since its lines may have gone while the dialog ran; the change is
    // still reported either way.
    if (TStrings* still = TextLines.Get())
        still->SetText(text);
    PropChanged(sender);
}

void TfrmCompProps::ScriptClick(QWidget* sender)
{
    const TMemoDialogHook& dialog = MemoDialogHook();
    if (!dialog) {
        Ui().Beep();
        return;
    }
    // Without a script memo the editor starts empty and nothing is written.
    TStrings* lines = TextLines.Get();
    // Without a script memo, the editor starts empty and what is accepted is not stored.
    QString text = lines ? lines->Text() : QString();
    TComponent* component = TextComponent.Get();
    if (!dialog(component ? component->Owner() : nullptr, text, true))
        return;
    if (TStrings* still = TextLines.Get())
        still->SetText(text);
    PropChanged(sender);
}

void TfrmCompProps::RTFClick(QWidget* sender)
{
    const TRichTextDialogHook& dialog = RichTextDialogHook();
    if (!dialog) {
        Ui().Beep();
        return;
    }
    // The shared stream is rewound so the dialog reads the text from its start.
    RichTextStream().Seek(0, TSeekOrigin::soBeginning);
    const bool accepted = dialog(TextComponent.Get(), RichTextStream(), RTFEditorForm);
    // RTFEditorForm is passed to one dialog call and then cleared.
    RTFEditorForm = nullptr;
    if (accepted)
        PropChanged(sender);
}

void TfrmCompProps::PictureClick(QWidget* sender)
{
    TFileDialogOptions options;
    options.filter = QStringLiteral("Pictures|*.bmp;*.jpg;*.jpeg;*.gif;*.png;*.emf;*.wmf|All files|*");
    options.mustExist = true;
    const TFileDialogResult result = Ui().OpenFileDialog(options);
    // A cancelled dialog or an empty name changes nothing; the picture only loads in the write
    // callback.
    if (!result.accepted || result.fileName.isEmpty())
        return;
    PictureFileName = result.fileName;
    PropChanged(sender);
}

void TfrmCompProps::RptSetupClick(QWidget* sender)
{
    TQReport* report = SetupReport.Get();
    const TReportSetupHook& dialog = ReportSetupHook();
    if (!report || !dialog) {
        Ui().Beep();
        return;
    }
    // The setup dialog changes the report itself; PropChanged only reports that something changed.
    if (dialog(report))
        PropChanged(sender);
}

}  // namespace lum
