/*
 * Keeps the function registry: entries are appended in order, and a hash maps each upper-cased
 * name to the first entry of that name. Find upper-cases its argument, so lookups ignore case, and
 * CreateFunctionElement builds an element from the found entry's class. QRFunctionLibrary builds
 * the one registry on first use.
 */
#include "engine/expr/function_library.h"

#include "engine/expr/builtin_functions.h"
#include "engine/expr/lum_functions.h"


namespace lum {

QString QREvUnknownFunctionText(const QString& name)
{
    return QStringLiteral("Unknown function : %1").arg(name);
}

void TQRLibrary::Add(TQRLibraryEntry entry)
{
    entry.Name = entry.Name.toUpper();
    // index_.value keeps the index already stored for a repeated name. If a second SUM is appended
    // at index 5, the hash still holds 0, so Find keeps returning the first one.
    index_.insert(entry.Name, index_.value(entry.Name, Count()));
    entries_.push_back(std::move(entry));
}

const TQRLibraryEntry* TQRLibrary::EntryAt(int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    return &entries_[static_cast<size_t>(index)];
}

const TQRLibraryEntry* TQRLibrary::Find(const QString& name) const
{
    const auto it = index_.constFind(name.toUpper());
    return it == index_.constEnd() ? nullptr : EntryAt(*it);
}

std::unique_ptr<TQREvElement> TQRFunctionLibrary::CreateFunctionElement(const QString& name) const
{
    const TQRLibraryEntry* entry = Find(name);
    if (!entry || !entry->ElementClass)
        return std::make_unique<TQREvElementError>(QREvUnknownFunctionText(name.toUpper()));
    return entry->ElementClass();
}

TQRFunctionLibrary& QRFunctionLibrary()
{
    // The lambda runs once, so the registration calls are made only on first use.
    static TQRFunctionLibrary& library = *[] {
        static TQRFunctionLibrary instance;
        RegisterBuiltinFunctions(instance);
        RegisterLumFunctions(instance);  // the program's own, after the built-ins
        return &instance;
    }();
    return library;
}

void RegisterQRFunction(TQREvElementClass elementClass, const QString& name, const QString& description,
                        const QString& argumentCode, const QString& vendor)
{
    QRFunctionLibrary().Add(TQRLibraryEntry{name, description, argumentCode, elementClass, vendor});
}

}  // namespace lum
