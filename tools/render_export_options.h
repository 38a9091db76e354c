// --export-option PATH=VALUE: a published property of the program's export
// settings, reached by its dotted path ("PDF.Author") and set from text the
// way a report file writes it (False, ifBMP, [fkPDF,fkHTML], 100).
#pragma once

#include <QString>

#include <utility>
#include <vector>

namespace lum {

class TObject;

// Sets the property path names below root. ERenderUsage naming the path for
// an unknown property, a path that ends on an object or event, or a value
// the property cannot take.
void SetSettingByPath(TObject* root, const QString& path, const QString& value);

// Every --export-option on the program's enhanced export settings.
void ApplyExportOptions(const std::vector<std::pair<QString, QString>>& options);

}  // namespace lum
