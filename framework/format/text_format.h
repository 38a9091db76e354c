// Pascal-style text formatting: "%[index:][-][width][.precision]type" with the
// types d u x e f g n m p s, "*" taking index, width or precision from the
// arguments, and "%%". Templates may come from language files, so a template
// that does not fit its arguments raises EConvertError (or, through
// SafeFormat, gives the error text) and never reads past the arguments.
#pragma once

#include "framework/core/variant.h"
#include "framework/format/format_settings.h"

#include <QString>

#include <vector>

namespace lum {

// Argument kinds: d, u, x and "*" take Smallint, Integer or Int64; e, f, g, n
// and m take Double, Currency or Date; s takes String; p takes Object.
QString Format(const QString& pattern, const std::vector<Variant>& args,
               const TFormatSettings& settings = FormatSettings());

// Format, with the error message in place of the text when the template does
// not fit its arguments.
QString SafeFormat(const QString& pattern, const std::vector<Variant>& args,
                   const TFormatSettings& settings = FormatSettings());

}  // namespace lum
