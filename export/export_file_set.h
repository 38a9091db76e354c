// The files of an export that writes more than one (page files, images):
// each is written whole under its name as it comes, and unless the run is
// kept at its end, every file and every folder it made goes again, so a
// failed or cancelled export leaves nothing behind.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace lum {

class TExportFileSet {
public:
    TExportFileSet() = default;
    ~TExportFileSet();
    TExportFileSet(const TExportFileSet&) = delete;
    TExportFileSet& operator=(const TExportFileSet&) = delete;

    // Replaces the file in one step; EFCreateError / EWriteError naming it.
    void Write(const QString& path, const QByteArray& bytes);
    // A file written by other means, to be removed with the rest.
    void Added(const QString& path);
    // Makes the folder and its missing parents; EFCreateError when it cannot.
    void MakeFolder(const QString& path);
    // The run ended well: what was written stays.
    void Keep();
    // Removes what was written (the newest first) and the folders made.
    void Discard();
    const QStringList& Files() const { return files_; }

private:
    QStringList files_;
    QStringList folders_;
};

}  // namespace lum
