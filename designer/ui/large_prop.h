// TfrmLargeProp: the second home form of property editors, with the editors
// of the barcode, the rotated label and the check box that the component
// property sheet lacks. Made once at start-up after the sheet, never shown;
// it registers its editors together with editors borrowed from the sheet.
#pragma once

#include "designer/ui/prop_editor.h"
#include "framework/core/component.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace lum {

class TfrmCompProps;
class TImageList;

// The barcode types in ordinal order.
const QStringList& BarCodeTypeNames();

class TfrmLargeProp : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxAngle = 359;

    // sheet: the component property sheet whose editors it borrows.
    explicit TfrmLargeProp(TfrmCompProps* sheet, QWidget* parent = nullptr);
    ~TfrmLargeProp() override;

    // An editor by its name ("propAngle"); nullptr when none.
    TLumPropEditor* Editor(const QString& name) const { return editors_.value(name); }
    QWidget* Widget(const QString& name) const;
    template <class T>
    T* WidgetAs(const QString& name) const
    {
        return qobject_cast<T*>(Widget(name));
    }

    // A widget changed: tells its editor (no tag is recorded).
    void PropChanged(QObject* sender);
    void TranslateHints();

private:
    TLumPropEditor* MakeEditor(const QString& name, const QString& defProperty, int width);
    TLumPropEditor* MakeToggle(const QString& name, const QString& buttonName, const QString& defProperty,
                               const QString& text);
    void RegisterEditors(TfrmCompProps* sheet);

    TOwned<TImageList> glyphs_;
    QHash<QString, QPointer<TLumPropEditor>> editors_;
    int languageNotify_ = -1;
};

}  // namespace lum
