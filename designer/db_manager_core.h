// The database manager without its widgets: what it manages (a report's
// design form or a data module), the hidden holder that owns a shown
// module's components, the swap of those components for every write, the
// caption and modified mark, naming new components, and fields dropped
// onto a report's band.
#pragma once

#include "designer/designer.h"
#include "document/data_module.h"
#include "framework/core/component.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace lum {

class TControl;
class TCustomForm;
class TCustomQReport;
class TDataSet;
class TQRCustomBand;
class TQRDBText;
class TQRLabel;

// A name for a new component from a text: the first character kept when a
// letter, else "a"; every other one kept when a letter or digit, else "_";
// an empty text gives the class name without its "T". A name the owner
// already has gets 0, 1, 2, ... appended until free.
QString LetterDigitComponentName(const TComponent* owner, const QString& base, const QString& className);
// "LookUp" + the first number from 1 that the owner does not hold yet.
QString LookupFieldName(const TComponent* owner);

// Moves every field of from, then every other component, into to (last to
// first). A component that refuses to move stays with from; the rest still
// move and the first error is raised at the end.
void MoveComponents(TComponent* from, TComponent* to);

class TDbManagerCore {
public:
    // makeHolder makes the hidden form that owns a shown module's components.
    using THolderFactory = std::function<TCustomForm*()>;
    explicit TDbManagerCore(THolderFactory makeHolder = {});
    ~TDbManagerCore();
    TDbManagerCore(const TDbManagerCore&) = delete;
    TDbManagerCore& operator=(const TDbManagerCore&) = delete;

    // The design form or data module shown; nullptr when none.
    TComponent* Managed() const { return managed_.Get(); }
    TLumDataModule* ActiveDataModule() const;
    // The form whose components are managed: the holder for a module.
    TComponent* ActiveForm() const;
    TCustomForm* Holder() const { return holder_.Get(); }
    TLumDesigner& Designer() { return designer_; }

    // Releases what is shown, then attaches component (a design form or a
    // data module; nullptr shows nothing).
    void SetManaged(TComponent* component);

    // The ownership-swap routine: true hands the shown module its components
    // (for a write or when the window goes inactive), false takes them into
    // the holder again.
    void SwapOwnership(bool toModule);
    // Makes SwapOwnership the data modules' hook while this core lives.
    void InstallHook();

    // "Datamodule : name", "Report : caption", or empty.
    QString Caption() const;
    // The managed component carries the modified mark.
    bool IsModified() const;
    // Sets the mark and tells the design form or the module's listener.
    void MarkModified();

    // Told after the managed component changed (also to nothing).
    std::function<void()> OnManagedChanged;
    // Told when a shown module is changed (the main window's notification).
    std::function<void(TLumDataModule*)> OnModuleModified;

    // Whether fields may be dropped on reportForm: it is the managed one, or
    // it holds a link to the managed module.
    bool AcceptsDropOn(const TComponent* reportForm) const;

private:
    class TModuleWatch;
    void Attach(TLumDataModule* module);
    void Release();
    void ModuleFreed();

    TWeak<TComponent> managed_;
    TOwned<TCustomForm> holder_;
    THolderFactory makeHolder_;
    TLumDesigner designer_;
    std::unique_ptr<TModuleWatch> watch_;
    bool inModule_ = false;  // the components sit in the module, not the holder
    bool hookInstalled_ = false;
    std::vector<bool> writes_;  // per write in progress: whether it took the components
};

// Where a drop lands: the band or report reached walking up from the
// control under the mouse, and the point inside it.
struct TDropTarget {
    TControl* container = nullptr;  // a band or a report
    int x = 0;
    int y = 0;
};
TDropTarget FindDropTarget(TControl* control, int x, int y);

enum class TDragCaption { none, topBand, leftSide, top };

// One data text per field at the drop point in band (owned by form), named
// "db" + field name, with the captions the kind asks for. Returns the new
// controls in the order made.
std::vector<TControl*> DropFields(TComponent* form, TQRCustomBand* band, int x, int y, TDataSet* dataSet,
                                  const QStringList& fieldNames, TDragCaption caption);

}  // namespace lum
