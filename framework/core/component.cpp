/*
 * Keeps an ownership tree of components. Each component records its owner and the components it
 * owns, and InsertComponent moves a component between owners only after the validation hooks pass.
 * Destruction runs ReleaseAll once, from either Free or the destructor. It marks csDestroying down
 * the tree, tells every free-notification partner, frees owned components from the back, then
 * leaves its owner. Free-notification links sit in both components' lists, so whichever side goes
 * first can unlink the other. DefineProperties streams the packed design position as Left and Top.
 */
#include "framework/core/component.h"

#include "framework/core/filer.h"
#include "framework/core/properties.h"

#include <algorithm>

namespace lum {

// Name is not written as an ordinary property (Stored(false)). Tag is written only when it is not
// 0.
LUM_REGISTER(TComponent, Prop("Name", &Self::Name, &Self::SetName).Stored(false),
             Prop("Tag", &Self::Tag, &Self::SetTag).Default(0))

TComponent* OwnerAsComponent(TObject* owner) { return dynamic_cast<TComponent*>(owner); }

// Only ASCII letters, digits and "_" are allowed: "_a1" is valid, while "1a" and names with
// accented letters are not.
bool IsValidIdent(const QString& name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!(letter || (i > 0 && digit)))
            return false;
    }
    return true;
}

TComponent::TComponent(TComponent* owner)
{
    // Any validation error from InsertComponent propagates out of the constructor.
    if (owner)
        owner->InsertComponent(this);
}

TComponent::~TComponent() { ReleaseAll(); }

void TComponent::Free()
{
    // BeforeDestruction runs only before the release. The destructor's own ReleaseAll call then
    // returns at once because released_ is already set.
    if (!released_) {
        BeforeDestruction();
        ReleaseAll();
    }
    delete this;
}

void TComponent::Destroying()
{
    if (state_.Contains(csDestroying))
        return;
    // Flags the whole subtree before any notification goes out; the guard above stops the walk at
    // components already flagged.
    state_.Include(csDestroying);
    for (TComponent* c : components_)
        c->Destroying();
}

void TComponent::ReleaseAll()
{
    if (released_)
        return;
    // Set first, so that calls coming back in from notifications or from the destructor return
    // immediately.
    released_ = true;
    Destroying();
    // Each partner is popped here and this component is erased from the partner's list before the
    // partner's Notification runs. The RemoveFreeNotification inside it then finds nothing, and no
    // partner is told twice.
    while (!freeNotifies_.empty()) {
        TComponent* other = freeNotifies_.back();
        freeNotifies_.pop_back();
        auto& theirs = other->freeNotifies_;
        theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
        other->Notification(this, opRemove);
    }
    // Owned components go before this one leaves its owner, so the owner's opRemove comes last.
    DestroyComponents();
    if (owner_)
        owner_->RemoveComponent(this);
}

TComponent* TComponent::Components(int index) const
{
    if (index < 0 || index >= ComponentCount())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return components_[index];
}

int TComponent::ComponentIndex() const
{
    if (!owner_)
        return -1;
    const auto& list = owner_->components_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TComponent::SetComponentIndex(int index)
{
    if (!owner_)
        return;
    auto& list = owner_->components_;
    const int current = ComponentIndex();
    // This component is in the list, so the list is never empty. With 4 components, an index of -3
    // becomes 0 and an index of 9 becomes 3.
    index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    if (current == index)
        return;
    list.erase(list.begin() + current);
    list.insert(list.begin() + index, this);
}

void TComponent::InsertComponent(TComponent* component)
{
    // A null component, or one this component already owns, is left alone.
    if (!component || component->owner_ == this)
        return;
    // Every check runs before anything moves, so a throw leaves the component with its previous
    // owner.
    component->ValidateContainer(this);
    ValidateInsert(component);
    ValidateRename(component, QString(), component->name_);
    if (component->owner_)
        component->owner_->RemoveComponent(component);
    components_.push_back(component);
    component->owner_ = this;
    // A component inserted under a designing owner becomes designing too, along with what it owns.
    if (IsDesigning())
        component->SetDesigning(true);
    Notification(component, opInsert);
}

void TComponent::RemoveComponent(TComponent* component)
{
    if (!component || component->owner_ != this)
        return;
    // The notification goes out before the erase, so handlers still see the component as owned.
    Notification(component, opRemove);
    components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
    component->owner_ = nullptr;
}

TComponent* TComponent::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent* c : components_)
        if (c->name_.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

void TComponent::DestroyComponents()
{
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // Removing first clears owner_, so the child's ReleaseAll does not call RemoveComponent a
        // second time.
        RemoveComponent(c);
        c->Free();
    }
}

void TComponent::SetName(const QString& name)
{
    // An exact comparison, so a change of case alone still goes through validation.
    if (name_ == name)
        return;
    // An empty name is allowed and skips the identifier check.
    if (!name.isEmpty() && !IsValidIdent(name))
        throw EComponentError(QStringLiteral("'%1' is not a valid component name").arg(name));
    // An owned component is checked against its siblings. An ownerless one goes through the hook
    // with no component, which skips the duplicate check in this base.
    if (owner_)
        owner_->ValidateRename(this, name_, name);
    else
        ValidateRename(nullptr, name_, name);
    ChangeName(name);
}

void TComponent::ValidateRename(TComponent* component, const QString& currentName, const QString& newName)
{
    if (component && !newName.isEmpty()) {
        // A rename that only changes case keeps the slot; anything else, and
        // every insert, must find the name free.
        const bool sameSlot = component->owner_ == this && currentName.compare(newName, Qt::CaseInsensitive) == 0;
        TComponent* other = sameSlot ? nullptr : FindComponent(newName);
        if (other && other != component)
            throw EComponentError(QStringLiteral("A component named %1 already exists").arg(newName));
    }
    // In design mode the same name is also checked against the components of each owner further
    // up, so a name must be free at every level.
    if (IsDesigning() && owner_)
        owner_->ValidateRename(component, currentName, newName);
}

void TComponent::SetDesigning(bool designing, bool setChildren)
{
    if (designing)
        state_.Include(csDesigning);
    else
        state_.Exclude(csDesigning);
    // Children are always updated with their whole subtrees, whatever setChildren was.
    if (setChildren)
        for (TComponent* c : components_)
            c->SetDesigning(designing);
}

// Clears only csLoading; csReading stays for the filers to manage.
void TComponent::Loaded() { state_.Exclude(csLoading); }

void TComponent::FreeNotification(TComponent* component)
{
    if (!component || component == this)
        return;
    // Both lists are kept free of duplicates. csFreeNotification is set here and never cleared in
    // this code.
    if (std::find(freeNotifies_.begin(), freeNotifies_.end(), component) == freeNotifies_.end())
        freeNotifies_.push_back(component);
    auto& theirs = component->freeNotifies_;
    if (std::find(theirs.begin(), theirs.end(), this) == theirs.end())
        theirs.push_back(this);
    state_.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* component)
{
    if (!component)
        return;
    freeNotifies_.erase(std::remove(freeNotifies_.begin(), freeNotifies_.end(), component), freeNotifies_.end());
    auto& theirs = component->freeNotifies_;
    theirs.erase(std::remove(theirs.begin(), theirs.end(), this), theirs.end());
}

void TComponent::Notification(TComponent* component, TOperation operation)
{
    if (operation == opRemove && component)
        RemoveFreeNotification(component);
    // Pass on to what this one owns; a handler may remove components, so walk
    // by index against the live list.
    for (size_t i = components_.size(); i-- > 0;) {
        if (i >= components_.size())
            continue;
        TComponent* c = components_[i];
        // The component that changed is not told about its own insertion or removal.
        if (c != component)
            c->Notification(component, operation);
    }
}

void TComponent::DefineProperties(TFiler& filer)
{
    TPersistent::DefineProperties(filer);
    // A class that publishes a Left property is skipped here, so Left and Top are not defined
    // twice.
    if (GetPropInfo(this, QStringLiteral("Left")))
        return;  // a control keeps its own place
    // Both properties are written only when designInfo_ is not 0. On reading, each property sets
    // its own half.
    const bool placed = designInfo_ != 0;
    const auto half = [this](bool high) {
        // For example, designInfo_ 0x00640032 gives Left 50 and Top 100. Halves are returned
        // unsigned, so a stored -1 is written as 65535.
        return static_cast<uint16_t>(high ? static_cast<uint32_t>(designInfo_) >> 16 : designInfo_ & 0xFFFF);
    };
    const auto setHalf = [this](bool high, int32_t value) {
        // The value read is cut to 16 bits: a Left of 70000 is stored as 4464, and the other half
        // keeps its value.
        const uint32_t bits = static_cast<uint16_t>(value);
        const uint32_t info = static_cast<uint32_t>(designInfo_);
        designInfo_ = static_cast<int32_t>(high ? (info & 0xFFFF) | (bits << 16) : (info & 0xFFFF0000u) | bits);
    };
    filer.DefineProperty(
        QStringLiteral("Left"), [setHalf](TReader& reader) { setHalf(false, reader.ReadInteger()); },
        [half](TWriter& writer) { writer.WriteInteger(half(false)); }, placed);
    filer.DefineProperty(
        QStringLiteral("Top"), [setHalf](TReader& reader) { setHalf(true, reader.ReadInteger()); },
        [half](TWriter& writer) { writer.WriteInteger(half(true)); }, placed);
}

}  // namespace lum
