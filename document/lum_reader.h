// TLumReader: the tolerant component reader reports and data modules are read
// with, and the program-wide component lookup that resolves references into
// data modules while they are read.
#pragma once

#include "framework/streams/component_reader.h"

namespace lum {

class TLumReader : public TComponentReader {
protected:
    // Whatever can be skipped is skipped, silently: an unknown property or
    // class, a bad value, a link to a module that is not there.
    bool Error(const QString& message) override;
    // Streams name the handlers of the tool that wrote them; the names are
    // accepted and the events stay unbound.
    bool FindMethod(TComponent* root, const QString& methodName) override;
    // A name its owner already holds: a component becomes its class name
    // without the "T" and the first free number; the root (a form among the
    // open forms) gets "_1", "_2", ... after its name.
    void SetName(TComponent* component, QString& name) override;
};

// What a root held before a read, so a failed read can be undone: the
// components it added are freed and the root's name and Tag come back.
class TReadRollback {
public:
    explicit TReadRollback(TComponent* root);
    void Restore();

private:
    TComponent* root_;
    QString name_;
    int tag_;
    std::vector<TWeak<TComponent>> before_;
};

// The first free name for a component of this class among owner's
// components: "QRLabel1", "QRLabel2", ...
QString UniqueComponentName(const TComponent* owner, const TComponent* component);

// The application's components by name (without regard to case), else what
// the lookup installed before answers.
TComponent* FindAppComponent(const QString& name);
// Puts FindAppComponent in front of the current lookup; Uninstall puts the
// previous one back. Installing twice is harmless.
void InstallFindAppComponent();
void UninstallFindAppComponent();

}  // namespace lum
