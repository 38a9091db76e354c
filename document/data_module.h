// Data modules: shared containers of data sets, data sources and fields that
// several reports use, each kept in its own file (LMD, the text form of its
// component stream, no header), and the link a report names one through.
#pragma once

#include "framework/core/component.h"
#include "framework/core/exceptions.h"

#include <functional>

namespace lum {

LUM_EXCEPTION(EDataModuleError, Exception);

// Tag bit of forms and data modules: changed since saved (for a report also:
// read from an older format). It is the one modified mark of a design form
// or module: the designer sets it, a save or load clears it, and it is
// written to the file as part of the Tag (cleared).
inline constexpr int kTagChanged = 0x10;
inline bool HasChangedMark(const TComponent* component) { return component && (component->Tag() & kTagChanged) != 0; }
inline void SetChangedMark(TComponent* component, bool changed)
{
    if (component)
        component->SetTag(changed ? component->Tag() | kTagChanged : component->Tag() & ~kTagChanged);
}

class TLumDataModule : public TComponent {
    LUM_OBJECT(TLumDataModule, TComponent)
public:
    explicit TLumDataModule(TComponent* owner);

    // Where it was loaded from or last saved to; empty for a new module.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }

    // Streaming: its components that have no parent (fields go with their data set).
    void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) override;

private:
    QString fileName_;
};

// Names a data module on a report's form. The module is not owned; it
// belongs to the application and outlives the report.
class TLumDataModuleLink : public TComponent {
    LUM_OBJECT(TLumDataModuleLink, TComponent)
public:
    explicit TLumDataModuleLink(TComponent* owner);

    TLumDataModule* DataModule() const { return dataModule_.Get(); }
    void SetDataModule(TLumDataModule* module) { dataModule_ = module; }

    // The module's Name, empty without one. Setting it (how a stream restores
    // a link) finds the module among the application's components, then among
    // the link owner's; EDataModuleError "Datamodule %s not found in memory".
    QString DmName() const;
    void SetDmName(const QString& name);

private:
    TWeak<TLumDataModule> dataModule_;
};

// Called with true before every data-module or report write (so a module
// shown in the database manager owns its components again) and with false
// after it. Empty until the database manager installs its routine.
using TOwnershipSwapHook = std::function<void(bool toModule)>;
extern TOwnershipSwapHook DataModuleOwnershipHook;
void CallOwnershipHook(bool toModule);

// Hands the module's components over for a write (hook with true) and back
// with false however the write ends; a failure giving them back never hides
// the write's own outcome.
class TOwnershipScope {
public:
    TOwnershipScope() { CallOwnershipHook(true); }
    ~TOwnershipScope();
    TOwnershipScope(const TOwnershipScope&) = delete;
    TOwnershipScope& operator=(const TOwnershipScope&) = delete;
};

// Writes the module to its FileName (backup first); false for an empty name.
// A failed write raises, the file stays as it was and the module stays changed.
bool SaveDataModuleFile(TLumDataModule* module);
// Asks for a file name first when the module has none; false when cancelled.
bool SaveDataModule(TLumDataModule* module);
// Save as: asks for a new name; the old one comes back when saving fails.
bool TrySaveDataModule(TLumDataModule* module);
// Reads a module file into module. Refuses a module whose name is already
// loaded ("DataModule with same name already loaded : %s"). Errors are shown
// to the user and give false, with module left empty.
bool LoadDataModuleFile(TLumDataModule* module, const QString& fileName);

}  // namespace lum
