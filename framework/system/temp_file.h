// Temporary files in the user's temporary folder ($TMPDIR), named with a
// prefix and removed when closed or destroyed.
#pragma once

#include "framework/core/exceptions.h"

#include <QString>

#include <memory>

class QFile;
class QTemporaryFile;

namespace lum {

// The temporary folder, with a trailing "/".
QString TempDirectory();

class TTempFile {
public:
    // Creates and opens the file for reading and writing, named prefix +
    // unique part + suffix; EFCreateError when it cannot be created.
    explicit TTempFile(const QString& prefix, const QString& suffix = {});
    ~TTempFile();
    TTempFile(const TTempFile&) = delete;
    TTempFile& operator=(const TTempFile&) = delete;

    QString FileName() const { return fileName_; }
    bool IsOpen() const;
    // The open file; null once closed.
    QFile* Device() const;
    // Closes and removes the file.
    void Close();

private:
    std::unique_ptr<QTemporaryFile> file_;
    QString fileName_;
};

}  // namespace lum
