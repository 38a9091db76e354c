/*
 * Creates uniquely named temporary files in the system temporary folder through QTemporaryFile,
 * which fills in the XXXXXX part and deletes the file when the object is destroyed; Close and the
 * destructor both remove the file by releasing that object.
 */
#include "framework/system/temp_file.h"

#include "framework/core/exceptions.h"

#include <QDir>
#include <QTemporaryFile>

namespace lum {

QString TempDirectory()
{
    QString dir = QDir::tempPath();  // $TMPDIR, else /tmp
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

TTempFile::TTempFile(const QString& prefix, const QString& suffix)
    : file_(std::make_unique<QTemporaryFile>(TempDirectory() + prefix + QStringLiteral("XXXXXX") + suffix))
{
    file_->setAutoRemove(true);
    if (!file_->open())
        throw EFCreateError(QStringLiteral("Cannot create a temporary file in %1: %2")
                                .arg(TempDirectory(), file_->errorString()));
    // Kept apart from file_ so FileName still answers after Close.
    fileName_ = file_->fileName();
}

TTempFile::~TTempFile() = default;

// False after Close, when file_ is null.
bool TTempFile::IsOpen() const { return file_ && file_->isOpen(); }

QFile* TTempFile::Device() const { return IsOpen() ? file_.get() : nullptr; }

void TTempFile::Close()
{
    file_.reset();  // QTemporaryFile removes the file as it goes
}

}  // namespace lum
