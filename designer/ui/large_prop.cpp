/*
 * Builds a hidden set of property editors for the barcode, the rotated label and the check box.
 * Each is a TLumPropEditor holding one control and is kept by name in editors_. Each editor's
 * OnCompToEd and OnEdToComp copy an ordinal property between the component and its control, and
 * control changes go to PropChanged, which tells the editor. RegisterEditors then ties component
 * class names to lists mixing these editors with editors borrowed from the sheet. The destructor
 * unregisters, then deletes its own editors that now have another parent.
 */
#include "designer/ui/large_prop.h"

#include "designer/ui/comp_props.h"
#include "designer/ui/drop_down.h"
#include "designer/ui/lum_button.h"
#include "document/translation.h"
#include "framework/controls/menus.h"
#include "framework/core/exceptions.h"
#include "framework/core/properties.h"
#include "framework/system/ui_services.h"

#include <QSpinBox>

namespace lum {

namespace {

constexpr int kButtonSize = TLumPropEditor::kButtonSize;
constexpr int kOneButtonWidth = TLumPropEditor::kOneButtonWidth;
constexpr int kListWidth = TLumPropEditor::kListWidth;
constexpr int kAngleWidth = 60;

}  // namespace

const QStringList& BarCodeTypeNames()
{
    // Position i is ordinal i: the drop-down's item index is read from and written to the ordinal
    // property unchanged.
    static const QStringList names{"Code39",
                                   "Interleaved2Of5",
                                   "PostNet",
                                   "PostnetZip",
                                   "PostNetZipPlus4",
                                   "Postnet11",
                                   "EAN",
                                   "EAN8",
                                   "EAN13",
                                   "ITF14",
                                   "FIMA",
                                   "FIMB",
                                   "FIMC"};
    return names;
}

TfrmLargeProp::TfrmLargeProp(TfrmCompProps* sheet, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("frmLargeProp"));
    // Holds the letter glyphs shown on the toggle buttons.
    glyphs_.Reset(new TImageList(nullptr));
    glyphs_->SetSize(16, 16);

    TLumPropEditor* type = MakeEditor(QStringLiteral("propBarCodeType"), QStringLiteral("BarCodeType"), kListWidth);
    auto* types = new TDropDown(type);
    types->setObjectName(QStringLiteral("BarCodeType"));
    types->setGeometry(2, 3, kListWidth - 4, 17);
    // Any count other than the default -1 makes the list open ten rows high.
    types->SetDropDownCount(13);
    try {
        QStringList items;
        for (const QString& name : BarCodeTypeNames())
            items << name;
        types->SetItems(items);
    } catch (const Exception&) {
        Ui().MessageBox(QStringLiteral("BarCode exception"), QString(), 0);
    }
    // OnChange comes from typing, keys or the list. SetItemIndex in OnCompToEd emits nothing, so
    // loading a component does not report a change.
    connect(types, &TDropDown::OnChange, this, [this, types] { TfrmCompProps::Guarded([&] { PropChanged(types); }); });
    type->OnCompToEd = [types](TLumPropEditor* e, TComponent* c, const QString& p) {
        // Ordinals past the end are ignored by SetItemIndex, and negative ones clear the
        // selection.
        TryProperty([&] { types->SetItemIndex(static_cast<int>(GetOrdProp(c, e->PropertyName(p)))); });
    };
    type->OnEdToComp = [types](TLumPropEditor* e, TComponent* c, const QString& p) {
        // Nothing is written while no type is selected.
        if (types->ItemIndex() >= 0)
            TryProperty([&] { SetOrdProp(c, e->PropertyName(p), types->ItemIndex()); });
    };

    MakeToggle(QStringLiteral("propClearZone"), QStringLiteral("ClearZone"), QStringLiteral("ClearZone"),
               QStringLiteral("CZ"));
    MakeToggle(QStringLiteral("propOutline"), QStringLiteral("OutLine"), QStringLiteral("OutLine"),
               QStringLiteral("OL"));
    MakeToggle(QStringLiteral("propChecked"), QStringLiteral("Checked"), QStringLiteral("Checked"),
               QStringLiteral("Ck"));

    TLumPropEditor* angle = MakeEditor(QStringLiteral("propAngle"), QStringLiteral("angle"), kAngleWidth);
    auto* spin = new QSpinBox(angle);
    spin->setObjectName(QStringLiteral("Angle"));
    // 0 to kMaxAngle, that is 0 to 359.
    spin->setRange(0, kMaxAngle);
    spin->setGeometry(2, 1, kAngleWidth - 4, kButtonSize - 2);
    // valueChanged also fires for setValue, so loading a value through OnCompToEd reaches
    // PropChanged too.
    connect(spin, &QSpinBox::valueChanged, this, [this, spin] { TfrmCompProps::Guarded([&] { PropChanged(spin); }); });
    angle->OnCompToEd = [spin](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] { spin->setValue(static_cast<int>(GetOrdProp(c, e->PropertyName(p)))); });
    };
    angle->OnEdToComp = [spin](TLumPropEditor* e, TComponent* c, const QString& p) {
        TryProperty([&] { SetOrdProp(c, e->PropertyName(p), spin->value()); });
    };

    // Never registered: the chart printable is not part of the program.
    MakeEditor(QStringLiteral("propChart"), QStringLiteral("Chart"), kOneButtonWidth);

    RegisterEditors(sheet);
    languageNotify_ = AddLanguageNotify([this] { TranslateHints(); });
}

TfrmLargeProp::~TfrmLargeProp()
{
    RemoveLanguageNotify(languageNotify_);
    UnregisterPropEditors(this);
    // Editors on a borrowing panel go with the form whose handlers they run.
    for (const QPointer<TLumPropEditor>& editor : editors_)
        if (editor && editor->parent() != this)
            delete editor.data();
}

// Each editor starts hidden at the given width and the default height. A second editor of the same
// name replaces the first in editors_.
TLumPropEditor* TfrmLargeProp::MakeEditor(const QString& name, const QString& defProperty, int width)
{
    auto* editor = new TLumPropEditor(this);
    editor->setObjectName(name);
    editor->SetDefProperty(defProperty);
    editor->resize(width, TLumPropEditor::kDefaultHeight);
    editor->hide();
    editors_.insert(name, editor);
    return editor;
}

// A one-button-wide editor whose TLumButton, named buttonName, shows the letters of text.
TLumPropEditor* TfrmLargeProp::MakeToggle(const QString& name, const QString& buttonName, const QString& defProperty,
                                          const QString& text)
{
    TLumPropEditor* editor = MakeEditor(name, defProperty, kOneButtonWidth);
    auto* button = new TLumButton(editor);
    button->setObjectName(buttonName);
    ShowLetterGlyph(button, *glyphs_, text);
    MakeToggleEditor(editor, button, [this](QObject* sender) { PropChanged(sender); });
    return editor;
}

QWidget* TfrmLargeProp::Widget(const QString& name) const
{
    // Returns the first descendant with that name in hash order; if two editors hold a widget of
    // one name, which is found depends on that order.
    for (const QPointer<TLumPropEditor>& editor : editors_)
        if (QWidget* widget = editor ? editor->findChild<QWidget*>(name) : nullptr)
            return widget;
    return nullptr;
}

void TfrmLargeProp::PropChanged(QObject* sender)
{
    // Senders without an editor are ignored.
    if (TLumPropEditor* editor = PropEditorOf(sender))
        editor->Change();
}

void TfrmLargeProp::RegisterEditors(TfrmCompProps* sheet)
{
    // own gives nullptr for an unknown name, and borrowed gives nullptr without a sheet.
    const auto own = [this](const char* name) { return editors_.value(QString::fromLatin1(name)); };
    const auto borrowed = [sheet](const char* name) {
        return sheet ? sheet->Editor(QString::fromLatin1(name)) : nullptr;
    };
    // The check box classes share no editors: the plain one gets its own Checked toggle, and the
    // data-aware one gets only the sheet's field editor.
    RegisterPropEditors(QStringLiteral("TQRCheckBox"), {own("propChecked")});
    RegisterPropEditors(QStringLiteral("TQRDBCheckBox"), {borrowed("propField")});

    const QString barcode = QStringLiteral("TQRBarcode");
    RegisterPropEditors(barcode, {borrowed("propField")});
    // Calls that name a property (Text, BarColor, OutLineFillColor) pass that name with the
    // borrowed editor.
    RegisterPropEditor(barcode, QStringLiteral("Text"), borrowed("propCaption"));
    RegisterPropEditors(barcode, {own("propBarCodeType"), own("propClearZone")});
    RegisterPropEditor(barcode, QStringLiteral("BarColor"), borrowed("propColor"));

    const QString rotated = QStringLiteral("TQrRLabel");
    RegisterPropEditors(rotated,
                        {borrowed("propCaption"), own("propAngle"), borrowed("propParentFont"), borrowed("propFont"),
                         borrowed("propColor"), own("propOutline")});
    RegisterPropEditor(rotated, QStringLiteral("OutLineFillColor"), borrowed("propHeaderColor"));
    RegisterPropEditors(rotated, {borrowed("propTransparent"), borrowed("propAutoSize"), borrowed("propFrame")});
}

void TfrmLargeProp::TranslateHints()
{
    // Tool tips are set by object name; a widget that is not found is skipped.
    const std::pair<const char*, int> hints[] = {{"ClearZone", 33597}, {"BarCodeType", 33596}, {"Angle", 33599}};
    for (const auto& [name, id] : hints)
        if (QWidget* widget = Widget(QString::fromLatin1(name)))
            widget->setToolTip(LngText(id));
}

}  // namespace lum
