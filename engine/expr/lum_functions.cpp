/*
 * Adds two functions to the library. LUMSUM is a sum that yields an empty string when it has no
 * value. LUMSET picks one item from a '|'-separated list. RegisterLumFunctions appends both
 * entries.
 */
#include "engine/expr/lum_functions.h"

#include "engine/expr/function_library.h"

namespace lum {

const char* const kQRLumSetVendor = "QReport Lumeno";

TQREvValue TLumSumFunction::Calculate()
{
    return HasValue() ? TQREvSumFunction::Calculate() : TQREvValue::String(QString());
}

TQREvValue TQRLumSetFunction::Calculate()
{
    const TQREvValue index = Argument(0);
    const TQREvValue list = Argument(1);
    if (ArgumentCount() != 2 || (index.kind != resInt && index.kind != resBool) || list.kind != resString)
        return TQREvValue::Error();
    // A boolean index counts as 0 or 1.
    const int n = index.kind == resBool ? int(index.booResult) : index.intResult;
    QString text = list.strResult;
    // Ending the text with '|' and then dropping the last piece gives one item per field. "A|B|C"
    // becomes "A|B|C|", which splits into A, B, C and an empty piece, and keeps three items. So
    // index 1 gives B, and index 3 gives an empty string.
    if (!text.endsWith(QLatin1Char('|')))
        text += QLatin1Char('|');
    QStringList items = text.split(QLatin1Char('|'));
    items.removeLast();  // what follows the closing "|"
    if (n < 0 || n >= items.size())
        return TQREvValue::String(QString());
    return TQREvValue::String(items.at(n));
}

void RegisterLumFunctions(TQRFunctionLibrary& library)
{
    library.Add(TQRLibraryEntry{QStringLiteral("LUMSUM"), QStringLiteral("LUMSUM(<X>)|"), QStringLiteral("3N"),
                                QREvElementClassOf<TLumSumFunction>(), QString()});
    library.Add(TQRLibraryEntry{QStringLiteral("LUMSET"),
                                QStringLiteral("LUMSET(<X>, <St>)|<St> values seperated by | example \"A|B|C\""),
                                QStringLiteral("6NS"), QREvElementClassOf<TQRLumSetFunction>(),
                                QLatin1String(kQRLumSetVendor)});
}

}  // namespace lum
