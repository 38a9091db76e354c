// The one registry of expression functions: a name, the element class that
// computes it, and the texts the expression builder shows. Registration order
// is the builder's order; lookups ignore case.
#pragma once

#include "engine/expr/elements.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace lum {

// Makes a new function element of one class.
using TQREvElementClass = std::unique_ptr<TQREvElementFunction> (*)();

template <class T>
TQREvElementClass QREvElementClassOf()
{
    return []() -> std::unique_ptr<TQREvElementFunction> { return std::make_unique<T>(); };
}

struct TQRLibraryEntry {
    QString Name;          // upper case
    QString Description;   // syntax, "|", description
    QString ArgumentCode;  // category digit, then N, S, B or V per argument
    TQREvElementClass ElementClass = nullptr;
    QString Vendor;
};

class TQRLibrary {
public:
    TQRLibrary() = default;
    TQRLibrary(const TQRLibrary&) = delete;
    TQRLibrary& operator=(const TQRLibrary&) = delete;
    virtual ~TQRLibrary() = default;

    // Appends without checking the name; a lookup finds the first of a name.
    void Add(TQRLibraryEntry entry);
    int Count() const { return static_cast<int>(entries_.size()); }
    const TQRLibraryEntry* EntryAt(int index) const;  // nullptr outside the list
    const TQRLibraryEntry* Find(const QString& name) const;  // without regard to case

private:
    std::vector<TQRLibraryEntry> entries_;
    QHash<QString, int> index_;  // upper-case name -> first entry
};

class TQRFunctionLibrary : public TQRLibrary {
public:
    // A new element of the class registered for name, or an error element
    // "Unknown function : NAME".
    std::unique_ptr<TQREvElement> CreateFunctionElement(const QString& name) const;
};

// The registry, made on first use with the built-in functions and then the
// program's own, in their start-up order.
TQRFunctionLibrary& QRFunctionLibrary();

void RegisterQRFunction(TQREvElementClass elementClass, const QString& name, const QString& description,
                        const QString& argumentCode, const QString& vendor);

template <class T>
void RegisterQRFunction(const QString& name, const QString& description, const QString& argumentCode,
                        const QString& vendor)
{
    RegisterQRFunction(QREvElementClassOf<T>(), name, description, argumentCode, vendor);
}

QString QREvUnknownFunctionText(const QString& name);

}  // namespace lum
