/*
 * Binds a file name and kind to one owned stream at a time, and supplies the open dialog that
 * picks a report file. OpenRead and OpenWrite each drop the previous stream first, so an object
 * holds at most one stream, and the destructor closes it too. SetComponent links the object to a
 * component through free notification, and the object frees itself when that component goes. The
 * dialog's starting folder is one string shared by the whole program.
 */
#include "document/load_save.h"

#include "document/file_backup.h"
#include "framework/streams/atomic_file_stream.h"
#include "framework/system/paths.h"
#include "framework/system/ui_services.h"

#include <QFileInfo>

namespace lum {

LUM_REGISTER(TCustomLumLoadSave)
LUM_REGISTER(TLumLoadSave)

namespace {

// A function-local static makes the folder a single program-wide value, empty until
// SetReportDirectory sets it.
QString& RememberedDirectory()
{
    static QString dir;
    return dir;
}

}  // namespace

QString ReportDirectory()
{
    return RememberedDirectory();
}

void SetReportDirectory(const QString& dir)
{
    RememberedDirectory() = dir;
}

// ---- TCustomLumLoadSave

TCustomLumLoadSave::TCustomLumLoadSave(TComponent* owner) : TComponent(owner) {}

TCustomLumLoadSave::~TCustomLumLoadSave()
{
    CloseStream();
}

void TCustomLumLoadSave::SetComponent(TComponent* component)
{
    // Setting the same component again returns here, so its notification link is not taken down
    // and set up anew.
    if (component_ == component)
        return;
    // The old component's link is removed so its later removal no longer reaches this object.
    if (component_)
        RemoveFreeNotification(component_);
    component_ = component;
    if (component_)
        FreeNotification(component_);
}

void TCustomLumLoadSave::CloseStream()
{
    stream_.reset();
}

TStream* TCustomLumLoadSave::SetStream(std::unique_ptr<TStream> stream)
{
    stream_ = std::move(stream);
    return stream_.get();
}

void TCustomLumLoadSave::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // Only the tracked component frees this object; component_ is cleared first, and while this
    // object is already being destroyed Free is skipped.
    if (operation == opRemove && component && component == component_) {
        component_ = nullptr;
        if (!IsDestroying())
            Free();
    }
}

// ---- TLumLoadSave

TLumLoadSave::TLumLoadSave(TComponent* owner) : TCustomLumLoadSave(owner) {}

TStream* TLumLoadSave::OpenRead()
{
    CloseStream();
    // An empty name, or a path that is not a regular file such as a folder, gives nullptr instead
    // of a stream that fails.
    if (FileName().isEmpty() || !QFileInfo(FileName()).isFile())
        return nullptr;
    return SetStream(std::make_unique<TFileStream>(FileName(), TFileMode::fmOpenRead));
}

TStream* TLumLoadSave::OpenWrite()
{
    CloseStream();
    if (FileName().isEmpty())
        return nullptr;
    return SetStream(std::make_unique<TAtomicFileStream>(FileName(), WithBackup()));
}

bool TLumLoadSave::Execute()
{
    TFileDialogOptions options;
    options.filter = OpenDialogFilter();
    options.initialDir = ReportDirectory();
    options.mustExist = true;
    const TFileDialogResult chosen = Ui().OpenFileDialog(options);
    if (!chosen.accepted)
        return false;
    // The kind is stored even when it is fkNone; the file name then keeps its previous value.
    const TLumFileKind kind = FileKindOfName(chosen.fileName);
    SetKind(kind);
    if (kind == fkNone)
        return false;
    // Paths keep their case: Linux file names are case-sensitive.
    SetFileName(chosen.fileName);
    const QFileInfo info(chosen.fileName);
    // The name is stored even for a path that is not an existing file, but only an existing file's
    // folder is remembered.
    if (!info.isFile())
        return false;
    SetReportDirectory(info.absolutePath());
    return true;
}

}  // namespace lum
