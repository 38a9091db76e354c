// TLumReader: the tolerant component reader reports and data modules are read
// with, and the program-wide component lookup that resolves references into
// data modules while they are read.
#pragma once

#include "framework/core/scoped_override.h"
#include "framework/streams/component_reader.h"

#include <QStringList>

namespace lum {

class TLumReader : public TComponentReader {
public:
    // What this reader skipped, one line each, in the order met.
    const QStringList& Skipped() const { return skipped_; }

protected:
    // Whatever can be skipped is skipped and the read goes on: an unknown
    // property or class (with what it holds), a bad value, a link to a
    // module that is not there. Each is noted in Skipped().
    bool Error(const QString& message) override;
    // Streams name the handlers of the tool that wrote them; the names are
    // accepted and the events stay unbound.
    bool FindMethod(TComponent* root, const QString& methodName) override;
    // A name its owner already holds: a component becomes its class name
    // without the "T" and the first free number; the root (a form among the
    // open forms) gets "_1", "_2", ... after its name.
    void SetName(TComponent* component, QString& name) override;

private:
    QStringList skipped_;
};

// Collects what the tolerant reads that succeed while it is open skipped (a
// report and the data modules it loads), so the caller can tell the user
// once: saving such a file again loses those parts. Scopes nest; the
// innermost collects.
class TSkippedOnLoad {
public:
    TSkippedOnLoad();
    TSkippedOnLoad(const TSkippedOnLoad&) = delete;
    TSkippedOnLoad& operator=(const TSkippedOnLoad&) = delete;

    const QStringList& Items() const { return items_; }
    bool IsEmpty() const { return items_.isEmpty(); }
    // For the user: what of fileName was left out, at most a screenful.
    QString Message(const QString& fileName) const;

    // Hands a finished read's skipped lines to the open scope, if any; from
    // a data module they carry its file name in front.
    static void Report(const QStringList& skipped, const QString& from = {});

private:
    QStringList items_;
    // This scope is the open one while it lives.
    TScopedOverride<TSkippedOnLoad*> open_;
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
