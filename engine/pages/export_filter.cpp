/*
 * Defines the base export filter, whose own hooks only mark a run as active between Start and
 * Finish, and a library of filter classes. For each added class the library keeps its factory,
 * plus the name and extension read once from a throwaway instance. CreateFilter makes a real
 * filter by index, and the save dialog text is built from the same entries in the order they were
 * added. One shared library is reached through QRExportFilterLibrary.
 */
#include "engine/pages/export_filter.h"

namespace lum {

LUM_REGISTER(TQRExportFilter)

TQRExportFilter::TQRExportFilter(const QString& fileName) : fileName_(fileName) {}

TQRExportFilter::~TQRExportFilter() = default;

QString TQRExportFilter::GetDescription() const { return QStringLiteral("Abstract non-working export filter"); }

QString TQRExportFilter::GetExtension() const { return {}; }

QString TQRExportFilter::GetFilterName() const { return QStringLiteral("Abstract filter"); }

QString TQRExportFilter::GetVendorName() const { return QStringLiteral("Haldorn"); }

// The base only records that a run is under way; Active reports this flag until Finish clears it.
void TQRExportFilter::Start(int paperWidth, int paperHeight, TFont* font) { active_ = true; }

void TQRExportFilter::Finish() { active_ = false; }

// ---- TQRExportFilterLibrary

void TQRExportFilterLibrary::Add(const TMetaClass* filterClass, TQRExportFilterFactory factory)
{
    if (!factory)
        throw EInvalidOperation(QStringLiteral("An export filter needs a factory"));
    // The probe lives only for this call; a class is not checked against earlier entries, so
    // adding it twice lists it twice.
    const std::unique_ptr<TQRExportFilter> probe = factory(QString());
    entries_.push_back({filterClass, factory, probe->GetFilterName(), probe->GetExtension()});
}

void TQRExportFilterLibrary::Remove(const TMetaClass* filterClass, TQRExportFilterFactory factory)
{
    if (!factory)
        return;
    // Entries are matched by filter name, not by class or factory, and only the first match is
    // removed.
    const QString name = factory(QString())->GetFilterName();
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if (it->filterName == name) {
            entries_.erase(it);
            return;
        }
    }
}

const TQRExportFilterLibraryEntry& TQRExportFilterLibrary::Entry(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return entries_[static_cast<size_t>(index)];
}

std::unique_ptr<TQRExportFilter> TQRExportFilterLibrary::CreateFilter(int index, const QString& fileName) const
{
    return Entry(index).factory(fileName);
}

QString TQRExportFilterLibrary::GetSaveDialogFilter() const
{
    // With one entry named Text with extension TXT this yields "QReport file(*.QRP)|*.QRP|Text
    // (*.TXT)|*.TXT".
    QString text = QStringLiteral("QReport file(*.QRP)|*.QRP");
    for (const TQRExportFilterLibraryEntry& e : entries_)
        text += QStringLiteral("|%1 (*.%2)|*.%2").arg(e.filterName, e.extension);
    return text;
}

TQRExportFilterLibrary& QRExportFilterLibrary()
{
    static TQRExportFilterLibrary library;
    return library;
}

}  // namespace lum
