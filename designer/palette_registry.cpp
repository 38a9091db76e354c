/*
 * Keeps one program-wide registry, reached through Registry(), holding palette pages, the records
 * of palette classes, the palette image list and a cache from resource name to image index.
 * Registration runs RegisterLumComponents, then EnsureBarImages, which loads the three bar bitmaps
 * ahead of any class image, then RegisterOne for each class. RegisterOne enters the class in the
 * class registry, creates its record, files the record on its page and finds it an image through
 * LoadResourceImage. Pages hold name and pointer pairs into records, so moving or reordering pages
 * never frees a record; only ResetLumPalette drops them. Readers index pages by position and
 * answer out-of-range requests with kOutOfRange, -1 or nullptr.
 */
#include "designer/palette_registry.h"

#include "framework/core/exceptions.h"
#include "framework/core/object.h"

#include <QFile>

#include <algorithm>
#include <map>
#include <optional>

// Static libraries bring their resources in by hand.
static void InitPaletteResources() { Q_INIT_RESOURCE(palette_images); }

namespace lum {

namespace {

// A page keeps its classes in palette order; the records live as long as
// the registry, also when their class moves to another page.
struct TPage {
    QString name;
    // Names are kept as registered, and lookups compare them without regard to case. Each pointer
    // belongs to the registry's records vector.
    std::vector<std::pair<QString, TLumInfoRec*>> classes;
};

// Creates an image list with no owner component, sized for kPaletteImageSize square images; it is
// built once, as the registry's images member.
TImageList* PaletteImageList()
{
    auto* list = new TImageList(nullptr);
    list->SetSize(kPaletteImageSize, kPaletteImageSize);
    return list;
}

// records owns every palette record, and pages only point into it. imageByResource remembers each
// resource name already tried, with -1 for a failure, so each name is loaded at most once until a
// reset.
struct TPaletteRegistry {
    std::vector<std::unique_ptr<TLumInfoRec>> records;
    std::vector<TPage> pages;
    TOwned<TImageList> images{PaletteImageList()};
    std::map<QString, int> imageByResource;
    bool barImagesLoaded = false;
};

// A function-local static is built on its first call, so registration from any start-up code finds
// the registry ready.
TPaletteRegistry& Registry()
{
    static TPaletteRegistry registry;
    return registry;
}

// Page-name and class-name lookups return this for indices out of range.
const QString kOutOfRange = QStringLiteral("?????");

// Searches records linearly by class name, without regard to case. A class registered with an
// empty page has no record and is not found here.
TLumInfoRec* FindRecord(const QString& name)
{
    for (auto& rec : Registry().records)
        if (rec->componentClass && rec->componentClass->ClassName().compare(name, Qt::CaseInsensitive) == 0)
            return rec.get();
    return nullptr;
}

// Returns the first page whose name matches without regard to case.
TPage* FindPage(const QString& name)
{
    for (TPage& page : Registry().pages)
        if (page.name.compare(name, Qt::CaseInsensitive) == 0)
            return &page;
    return nullptr;
}

// Loads the bitmap resource of that name into the image list once.
int LoadResourceImage(const QString& name)
{
    TPaletteRegistry& reg = Registry();
    // A cached name returns at once, including a cached -1.
    if (auto it = reg.imageByResource.find(name); it != reg.imageByResource.end())
        return it->second;
    // Resources compiled into a static library must be initialised before their ":/" paths can be
    // read.
    InitPaletteResources();
    QFile file(QStringLiteral(":/designer/images/%1.bmp").arg(name));
    int index = -1;
    if (file.open(QIODevice::ReadOnly))
        index = AddLumPaletteBitmap(file.readAll());
    // A failure is cached as -1 as well, so a missing bitmap is not searched for again.
    reg.imageByResource[name] = index;
    return index;
}

void EnsureBarImages()
{
    TPaletteRegistry& reg = Registry();
    if (reg.barImagesLoaded)
        return;
    // The flag is set before loading, so these three bitmaps enter the image list once, in this
    // order, ahead of every class image.
    reg.barImagesLoaded = true;
    for (const char* name : {"BARROW", "BLEFT", "BRIGHT"})
        LoadResourceImage(QLatin1String(name));
}

void RegisterOne(const QString& pageName, const TMetaClass* meta)
{
    const QString name = meta->ClassName();
    // The duplicate check looks only at palette records, so the exception fires only for a class
    // that is already on a palette page.
    if (FindRecord(name))
        throw Exception(QStringLiteral("Duplicate class") + name);
    // The class enters the class registry even when it gets no palette place.
    RegisterClass(meta);
    if (pageName.isEmpty())
        return;
    TPaletteRegistry& reg = Registry();
    auto rec = std::make_unique<TLumInfoRec>();
    rec->componentClass = meta;
    rec->hint = name;
    TPage* page = FindPage(pageName);
    if (!page) {
        // A new page is appended at the end of the page list.
        reg.pages.push_back({pageName, {}});
        page = &reg.pages.back();
    }
    // The page keeps rec.get() before rec moves into records. Moving a unique_ptr keeps the
    // object's address, so the pointer stays valid.
    page->classes.emplace_back(name, rec.get());
    // A class without a drawing of its own shows its nearest base's.
    if (name != QLatin1String("TDataSource") && name != QLatin1String("TQRName"))
        for (const TMetaClass* c = meta; c && rec->imageIndex < 0; c = c->ClassParent())
            rec->imageIndex = LoadResourceImage(c->ClassName());
    reg.records.push_back(std::move(rec));
}

}  // namespace

void RegisterLumComponents(const QString& page, std::initializer_list<const TMetaClass*> classes)
{
    RegisterLumComponents(page, std::vector<const TMetaClass*>(classes));
}

void RegisterLumComponents(const QString& page, const std::vector<const TMetaClass*>& classes)
{
    // The bar images load before any class image, even when classes is empty.
    EnsureBarImages();
    for (const TMetaClass* meta : classes)
        if (meta)
            RegisterOne(page, meta);
}

void MoveLumComponentPage(const QString& page, const QString& className)
{
    TPaletteRegistry& reg = Registry();
    // Only the first matching entry across all pages moves; an unknown name changes nothing. The
    // function returns right after the erase, so the invalidated iterator is never used again.
    for (TPage& from : reg.pages) {
        for (auto it = from.classes.begin(); it != from.classes.end(); ++it) {
            if (it->first.compare(className, Qt::CaseInsensitive) != 0)
                continue;
            const auto entry = *it;
            from.classes.erase(it);
            TPage* to = FindPage(page);
            if (!to) {
                // A missing target page is inserted at the front. The insert may reallocate pages,
                // but from is not used after it.
                reg.pages.insert(reg.pages.begin(), TPage{page, {}});
                to = &reg.pages.front();
            }
            to->classes.insert(to->classes.begin(), entry);
            return;
        }
    }
}

void SetLumComponentPages(const std::vector<TLumComponentPage>& pages)
{
    TPaletteRegistry& reg = Registry();
    // take removes entries from old one by one, so whatever old still holds afterwards was named
    // by no edited page.
    std::vector<TPage> old = std::move(reg.pages);
    std::vector<TPage> fresh;
    // Takes a class out of the old pages; its entry, or none when no page has it.
    const auto take = [&old](const QString& className) -> std::optional<std::pair<QString, TLumInfoRec*>> {
        for (TPage& page : old)
            for (auto it = page.classes.begin(); it != page.classes.end(); ++it)
                if (it->first.compare(className, Qt::CaseInsensitive) == 0) {
                    const auto entry = *it;
                    page.classes.erase(it);
                    return entry;
                }
        return std::nullopt;
    };
    for (const TLumComponentPage& edited : pages) {
        TPage page{edited.name, {}};
        // A name that is unknown, or was already taken, finds nothing and is skipped.
        for (const QString& className : edited.classes)
            if (const auto entry = take(className))
                page.classes.push_back(*entry);
        if (!page.classes.empty())
            fresh.push_back(std::move(page));
    }
    // Each leftover page is appended to the end of the first edited page with the same name, or
    // otherwise added as a page of its own after all edited pages. Example: old A:[X,Y] with
    // edited A:[Y] gives A:[Y,X].
    for (TPage& page : old) {
        if (page.classes.empty())
            continue;
        auto it = std::find_if(fresh.begin(), fresh.end(),
                               [&page](const TPage& p) { return p.name.compare(page.name, Qt::CaseInsensitive) == 0; });
        if (it == fresh.end())
            fresh.push_back(std::move(page));
        else
            it->classes.insert(it->classes.end(), page.classes.begin(), page.classes.end());
    }
    reg.pages = std::move(fresh);
}

const TMetaClass* FindLumComponentClass(const QString& name)
{
    // Only palette records are searched, so a class registered with an empty page gives nullptr.
    const TLumInfoRec* rec = FindRecord(name);
    return rec ? rec->componentClass : nullptr;
}

TLumComponentInfo GetLumComponentInfo(const QString& name)
{
    // Drops the first character, so "TFoo" gives "Foo". The record itself is still looked up by
    // the full name.
    const QString shortName = name.mid(1);
    const TLumInfoRec* rec = FindRecord(name);
    if (!rec)
        return {false, 0, shortName};
    return {true, rec->imageIndex, rec->hint.isEmpty() ? shortName : rec->hint};
}

int LumComponentPageCount() { return static_cast<int>(Registry().pages.size()); }

QString LumComponentPageName(int page)
{
    return page >= 0 && page < LumComponentPageCount() ? Registry().pages[static_cast<size_t>(page)].name : kOutOfRange;
}

int LumComponentCount(int page)
{
    // Returning -1 for a missing page makes LumComponentClassName and LumComponentInfoRec reject
    // every index on it, since their indices must be at least 0.
    if (page < 0 || page >= LumComponentPageCount())
        return -1;
    return static_cast<int>(Registry().pages[static_cast<size_t>(page)].classes.size());
}

QString LumComponentClassName(int page, int index)
{
    if (index < 0 || index >= LumComponentCount(page))
        return kOutOfRange;
    return Registry().pages[static_cast<size_t>(page)].classes[static_cast<size_t>(index)].first;
}

TLumInfoRec* LumComponentInfoRec(int page, int index)
{
    if (index < 0 || index >= LumComponentCount(page))
        return nullptr;
    return Registry().pages[static_cast<size_t>(page)].classes[static_cast<size_t>(index)].second;
}

bool SetLumComponentHint(const QString& className, const QString& hint)
{
    // Searches the page entries rather than records, and the first match gets the hint.
    for (TPage& page : Registry().pages)
        for (auto& [name, rec] : page.classes)
            if (name.compare(className, Qt::CaseInsensitive) == 0) {
                rec->hint = hint;
                return true;
            }
    return false;
}

TImageList& LumPaletteImages()
{
    // Loads the bar bitmaps first, so the list is never handed out without them.
    EnsureBarImages();
    return *Registry().images;
}

int LumPaletteImageIndex(const QString& resourceName)
{
    EnsureBarImages();
    const auto& map = Registry().imageByResource;
    const auto it = map.find(resourceName);
    return it == map.end() ? -1 : it->second;
}

int AddLumPaletteBitmap(const QByteArray& bytes)
{
    QImage image;
    // Empty bytes are rejected before decoding is attempted.
    if (bytes.isEmpty() || !image.loadFromData(bytes))
        return -1;
    return Registry().images->AddMasked(image);
}

void ResetLumPalette()
{
    TPaletteRegistry& reg = Registry();
    // Pages are cleared before records, so no page pointer outlives its record. Resetting
    // barImagesLoaded makes the next registration load the bar bitmaps again as the first images.
    reg.pages.clear();
    reg.records.clear();
    reg.images->Clear();
    reg.imageByResource.clear();
    reg.barImagesLoaded = false;
}

}  // namespace lum
