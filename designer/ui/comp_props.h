// TfrmCompProps: the home form of the designer's standard property editors.
// Made once at start-up and never shown: it fills its lists (printer fonts,
// font sizes, the enumeration texts of qrlumeno.INI) and registers its
// editors class by class; the main window borrows them for its property
// panel. Between a component and the editors it keeps the state of the
// component filled last, which is the first selected one: dialogs edit that
// component's frame, brush or pen in place, and the editor-to-component
// handlers copy the result to every selected component.
#pragma once

#include "designer/ui/prop_editor.h"
#include "framework/core/colors.h"
#include "framework/core/component.h"
#include "framework/core/object.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <vector>

class QLineEdit;

namespace lum {

class TBrush;
class TComponent;
class TDropDown;
class TImageList;
class TLumButton;
class TPen;
class TQRFrame;
class TQReport;
class TStrings;

// The enumerations whose texts come from the INI file, in filling order:
// the type's name and its value names in ordinal order.
struct TEnumTexts {
    QString typeName;
    QStringList values;
};
const std::vector<TEnumTexts>& InspectorEnumerations();
// The items of one enumeration's list from iniFile: "Text|value" where the
// type's section names a text, else the bare value name when the "op"
// section's ShowEmpty (default on) allows it.
QStringList EnumerationItems(const QString& iniFile, const TEnumTexts& type);

// Puts letters as the glyph of button, drawn into glyphs (bold, italic or
// underlined when style says "B", "I" or "U").
void ShowLetterGlyph(TLumButton* button, TImageList& glyphs, const QString& letters);

// Makes editor a Boolean toggle on button: a click flips it and tells
// changed; the pair reads and writes the property as GetBoolean and
// SetBoolean do.
void MakeToggleEditor(TLumPropEditor* editor, TLumButton* button, const std::function<void(QObject*)>& changed);

class TfrmCompProps : public QWidget {
    Q_OBJECT
public:
    // Fills the lists from iniFile (empty: qrlumeno.INI found by the data
    // folder rule) and registers the editors.
    explicit TfrmCompProps(const QString& iniFile = QString(), QWidget* parent = nullptr);
    ~TfrmCompProps() override;

    // The one made at start-up; nullptr while there is none.
    static TfrmCompProps* Instance();

    // An editor by its name ("propCaption"); nullptr when none.
    TLumPropEditor* Editor(const QString& name) const;
    // A widget of the editors by its name ("Bold", "FontSize").
    QWidget* Widget(const QString& name) const;
    template <class T>
    T* WidgetAs(const QString& name) const
    {
        return qobject_cast<T*>(Widget(name));
    }

    // A widget of an editor changed: records its tag, tells its editor.
    void PropChanged(QObject* sender);
    // The colour dialog from CurrentColor; accepted: PropChanged.
    bool ChangeColor(QObject* sender);
    // ChangeColor, then the colour on the clicked swatch.
    void ColorClick(TLumButton* swatch);

    // The shared reads and writes the large property window uses too.
    static bool GetBoolean(TComponent* component, const QString& property);
    static void SetBoolean(TComponent* component, const QString& property, bool value);
    void GetFrame(TComponent* component, const QString& property);
    void SetFrame(TComponent* component, const QString& property);
    void GetBrush(TComponent* component, const QString& property);
    void SetBrush(TComponent* component, const QString& property);
    void GetPen(TComponent* component, const QString& property);
    void SetPen(TComponent* component, const QString& property);

    // The click handlers of the dialog buttons.
    void FrameClick(QWidget* sender);
    void BrushClick(QWidget* sender);
    void PenClick(QWidget* sender);
    void ExprBuilderClick(QWidget* sender);
    void MemoClick(QWidget* sender);
    void ScriptClick(QWidget* sender);
    void RTFClick(QWidget* sender);
    void PictureClick(QWidget* sender);
    void RptSetupClick(QWidget* sender);

    // The state between a component and the editors.
    int ChangedTag = 0;
    TColor CurrentColor = clBlack;
    TWeak<TQRFrame> CurrentFrame;
    TWeak<TBrush> CurrentBrush;
    TWeak<TPen> CurrentPen;
    TWeak<TPen> HorzLinePen;
    TWeak<TPen> VertLinePen;
    TWeak<TObject> CurrentHeader;
    TWeak<TQReport> SetupReport;
    TWeak<TComponent> ExpressionOwner;
    QString ExpressionText;
    TWeak<TStrings> TextLines;
    TWeak<TComponent> TextComponent;
    QString PictureFileName;
    QPointer<QObject> RTFEditorForm;

    // The texts of the language on the widgets' hints.
    void TranslateHints();
    // Runs action, showing what it throws (a widget signal's handler).
    static void Guarded(const std::function<void()>& action);

private:
    TLumPropEditor* MakeEditor(const QString& shortName, const QString& defProperty, int width);
    TLumButton* AddButton(TLumPropEditor* editor, const QString& name, const QString& text, int x);
    TLumPropEditor* MakeToggle(const QString& shortName, const QString& defProperty, const QString& text);
    TLumPropEditor* MakeEdit(const QString& shortName, const QString& editName, const QString& defProperty);
    TLumPropEditor* MakeSwatch(const QString& shortName, const QString& defProperty);
    TLumPropEditor* MakeList(const QString& shortName, const QString& listName, const QString& defProperty);
    TLumPropEditor* MakeButton(const QString& shortName, const QString& buttonName, const QString& defProperty,
                               const QString& text, void (TfrmCompProps::*click)(QWidget*));
    void MakeEditors();
    void MakeFontEditor();
    void MakeAlignmentEditor();
    void MakeComponentLists();
    void MakeEnumerationLists(const QString& iniFile);
    void MakeFieldLists();
    void RegisterEditors();

    // The list's entries as objects ("None" and blanks hold nullptr).
    void FillObjectList(TDropDown* list, const std::vector<std::pair<QString, TComponent*>>& entries,
                        TComponent* current);
    TComponent* ChosenObject(TDropDown* list) const;

    TOwned<TImageList> glyphs_;
    QHash<QString, QPointer<TLumPropEditor>> editors_;  // by short name ("Caption")
    QHash<const TDropDown*, std::vector<TWeak<TComponent>>> listObjects_;
    int languageNotify_ = -1;
};

}  // namespace lum
