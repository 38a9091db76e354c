// Load/save objects: a file name and kind bound to the stream it is read from
// or written to, and the open dialog that picks a report, data module, saved
// pages or older report.
#pragma once

#include "document/file_kinds.h"
#include "framework/core/component.h"
#include "framework/streams/stream.h"

#include <memory>

namespace lum {

class TCustomLumLoadSave : public TComponent {
    LUM_OBJECT(TCustomLumLoadSave, TComponent)
public:
    explicit TCustomLumLoadSave(TComponent* owner);
    ~TCustomLumLoadSave() override;

    int Kind() const { return kind_; }
    void SetKind(int kind) { kind_ = kind; }
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    TStream* Stream() const { return stream_.get(); }
    TComponent* Component() const { return component_; }

    // A stream at its start, or nullptr.
    virtual TStream* OpenRead() = 0;
    // A new, empty stream, or nullptr.
    virtual TStream* OpenWrite() = 0;
    // The component this object works for; when it goes, this object goes too.
    virtual void SetComponent(TComponent* component);
    // Lets the user choose a file; whether a usable one was chosen.
    virtual bool Execute() = 0;
    void CloseStream();

    void Notification(TComponent* component, TOperation operation) override;

protected:
    TStream* SetStream(std::unique_ptr<TStream> stream);

private:
    int kind_ = fkNone;
    QString fileName_;
    std::unique_ptr<TStream> stream_;
    TComponent* component_ = nullptr;
};

class TLumLoadSave : public TCustomLumLoadSave {
    LUM_OBJECT(TLumLoadSave, TCustomLumLoadSave)
public:
    explicit TLumLoadSave(TComponent* owner);

    // The file, read-only; nullptr when there is none.
    TStream* OpenRead() override;
    // A stream that replaces the file (backup first) when the save commits it.
    TStream* OpenWrite() override;
    // The open dialog: on a known kind stores kind and name and, for an
    // existing file, remembers its folder; true when the file exists.
    bool Execute() override;
};

// The folder the open dialog starts in; empty at first.
QString ReportDirectory();
void SetReportDirectory(const QString& dir);

}  // namespace lum
