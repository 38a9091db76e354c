/*
 * Implements the meta-classes: an inheritance test that walks the parent chain, construction
 * through a factory, and a property list built lazily from the parent's list plus the class's own.
 * Also implements TObject's lifetime token, which TWeak handles read, and a global class registry
 * keyed by lower-cased name, which GetClass and FindClass search.
 */
#include "framework/core/object.h"

#include "framework/core/exceptions.h"
#include "framework/core/properties.h"

#include <QHash>

namespace lum {

TMetaClass::TMetaClass(const char* name, const TMetaClass* parent, Factory factory, PropList props)
    : name_(QLatin1String(name)), parent_(parent), factory_(factory), propList_(props)
{
    // typeInfo_ points back at this object, which is why copying is deleted.
    typeInfo_.kind = TTypeKind::Class;
    typeInfo_.name = name_;
    typeInfo_.classType = this;
}

TMetaClass::~TMetaClass() = default;

bool TMetaClass::InheritsFrom(const TMetaClass* other) const
{
    // The chain includes the class itself and ends at a null parent.
    for (const TMetaClass* m = this; m; m = m->parent_)
        if (m == other)
            return true;
    return false;
}

TObject* TMetaClass::Create(TObject* owner) const
{
    if (!factory_)
        throw EInvalidOperation(QStringLiteral("Cannot create an instance of abstract class %1").arg(name_));
    return factory_(owner);
}

void TMetaClass::Build() const
{
    // call_once builds the lists once, even with concurrent callers. Reading the parent's
    // Properties first builds the parent, so ancestors come first.
    std::call_once(built_, [this] {
        if (propList_)
            own_ = propList_();
        if (parent_)
            all_ = parent_->Properties();
        for (const TPropInfo& p : own_) {
            // A class may publish an inherited property again (a new default):
            // it keeps the ancestor's position.
            bool replaced = false;
            for (auto& existing : all_)
                if (existing->name.size() == p.name.size() &&
                    existing->name.compare(p.name, Qt::CaseInsensitive) == 0) {
                    // The pointer is swapped in place; own_ is not changed after the build, so
                    // pointers into it stay valid.
                    existing = &p;
                    replaced = true;
                }
            if (!replaced)
                all_.push_back(&p);
        }
    });
}

const std::vector<const TPropInfo*>& TMetaClass::Properties() const
{
    Build();
    return all_;
}

const TPropInfo* TMetaClass::FindProperty(const QString& name) const
{
    // Names that differ in length never match (case folding keeps the
    // length), and most do: the length is compared first.
    for (const TPropInfo* p : Properties())
        if (p->name.size() == name.size() && p->name.compare(name, Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

TObject::~TObject()
{
    // Nulling the shared slot makes every TWeak holding this token read null.
    if (lifetime_)
        *lifetime_ = nullptr;
}

const TMetaClass* TObject::StaticClass()
{
    static const TMetaClass meta("TObject", nullptr, nullptr, nullptr);
    return &meta;
}

std::shared_ptr<TObject*> TObject::LifetimeToken() const
{
    // The token is created only when the first weak handle is taken.
    if (!lifetime_)
        lifetime_ = std::make_shared<TObject*>(const_cast<TObject*>(this));
    return lifetime_;
}

namespace {

QHash<QString, const TMetaClass*>& Registry()
{
    static QHash<QString, const TMetaClass*> registry;
    return registry;
}

}  // namespace

void RegisterClass(const TMetaClass* meta)
{
    // A second class with the same name, ignoring case, replaces the first in the hash.
    Registry().insert(meta->ClassName().toLower(), meta);
}

void RegisterClasses(std::initializer_list<const TMetaClass*> metas)
{
    for (const TMetaClass* m : metas)
        RegisterClass(m);
}

void UnRegisterClass(const TMetaClass* meta)
{
    auto& reg = Registry();
    auto it = reg.find(meta->ClassName().toLower());
    // Erases only when this very meta-class holds the name, so a class that took the name over
    // stays registered.
    if (it != reg.end() && it.value() == meta)
        reg.erase(it);
}

const TMetaClass* GetClass(const QString& name)
{
    return Registry().value(name.toLower(), nullptr);
}

QStringList RegisteredClassNames()
{
    QStringList names;
    for (const TMetaClass* meta : Registry())
        names << meta->ClassName();
    // Qt's default sort is case-sensitive.
    names.sort();
    return names;
}

const TMetaClass* FindClass(const QString& name)
{
    const TMetaClass* meta = GetClass(name);
    // Turns the null lookup result of GetClass into EClassNotFound.
    if (!meta)
        throw EClassNotFound(QStringLiteral("Class %1 not found").arg(name));
    return meta;
}

}  // namespace lum
