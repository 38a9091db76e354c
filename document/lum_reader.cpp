/*
 * Supplies a component reader that records what it cannot read and goes on, a scope that gathers
 * those records across nested reads, a rollback that undoes a failed read, and a program-wide name
 * lookup. Two function-local statics hold the shared state: the lookup chain and the innermost
 * open TSkippedOnLoad, which each scope makes the open one through TScopedOverride while it lives.
 * A reader collects its lines in Skipped(). The caller then hands them to TSkippedOnLoad::Report,
 * which drops them when no scope is open. InstallFindAppComponent pairs with
 * UninstallFindAppComponent, which puts the previous lookup back.
 */
#include "document/lum_reader.h"

#include "framework/core/application.h"

#include <algorithm>

namespace lum {

namespace {

struct TLookupChain {
    bool installed = false;
    TFindGlobalComponent previous;
};

TLookupChain& Chain()
{
    static TLookupChain chain;
    return chain;
}

TSkippedOnLoad*& OpenScope()
{
    static TSkippedOnLoad* scope = nullptr;
    return scope;
}

// More than this many lines is no longer read in a message box.
constexpr int kMaxShownSkipped = 20;

bool NameTaken(const TComponent* owner, const TComponent* component, const QString& name)
{
    // A name the component itself holds is not taken, so a component read again under its own name
    // keeps it.
    const TComponent* holder = owner->FindComponent(name);
    return holder && holder != component;
}

}  // namespace

bool TLumReader::Error(const QString& message)
{
    skipped_ << message;
    // Returning true is what lets the read go on past the problem; the message is kept for
    // Skipped().
    return true;
}

bool TLumReader::FindMethod(TComponent*, const QString&)
{
    return true;
}

void TLumReader::SetName(TComponent* component, QString& name)
{
    const TComponent* owner = component->Owner();
    if (!owner || name.isEmpty() || !NameTaken(owner, component, name))
        return;
    // For the root the first free suffix wins: with "Report" and "Report_1" taken the root becomes
    // "Report_2"; any other component gets a class-based name instead.
    if (component == Root()) {
        for (int n = 1;; ++n) {
            const QString candidate = name + QStringLiteral("_%1").arg(n);
            if (!NameTaken(owner, component, candidate)) {
                name = candidate;
                return;
            }
        }
    }
    name = UniqueComponentName(owner, component);
}

TSkippedOnLoad::TSkippedOnLoad() : open_(OpenScope(), this) {}

void TSkippedOnLoad::Report(const QStringList& skipped, const QString& from)
{
    TSkippedOnLoad* scope = OpenScope();
    if (!scope)
        return;
    for (const QString& line : skipped)
        scope->items_ << (from.isEmpty() ? line : from + QStringLiteral(": ") + line);
}

QString TSkippedOnLoad::Message(const QString& fileName) const
{
    QString text = QStringLiteral("Parts of %1 could not be read and were left out; saving it again loses them:")
                       .arg(fileName);
    // At most 20 lines are shown: with 25 items the text lists 20 and ends with "... and 5 more".
    for (qsizetype i = 0; i < items_.size() && i < kMaxShownSkipped; ++i)
        text += QLatin1Char('\n') + items_[i];
    if (items_.size() > kMaxShownSkipped)
        text += QStringLiteral("\n... and %1 more").arg(items_.size() - kMaxShownSkipped);
    return text;
}

TReadRollback::TReadRollback(TComponent* root) : root_(root), name_(root->Name()), tag_(root->Tag())
{
    // Weak references let a component freed before Restore show up as null, and it is then left
    // out of the kept set.
    for (TComponent* c : root->ComponentList())
        before_.emplace_back(c);
}

void TReadRollback::Restore()
{
    std::vector<TComponent*> keep;
    for (const auto& w : before_)
        if (TComponent* c = w.Get())
            keep.push_back(c);
    // Last to first, so what a later component refers to goes first; freeing
    // one may take others with it, so look again after each.
    for (;;) {
        const auto& list = root_->ComponentList();
        // The reverse search finds the last component not held before the read; each pass frees
        // one and reads the list again.
        auto added = std::find_if(list.rbegin(), list.rend(), [&](TComponent* c) {
            return std::find(keep.begin(), keep.end(), c) == keep.end();
        });
        if (added == list.rend())
            break;
        (*added)->Free();
    }
    try {
        root_->SetName(name_);
    } catch (const Exception&) {
        // The old name is taken meanwhile; the read's name stays.
    }
    root_->SetTag(tag_);
}

QString UniqueComponentName(const TComponent* owner, const TComponent* component)
{
    QString base = component->ClassName();
    // Unlike SetUniqueName, a lower-case "t" is removed too; with no owner the first candidate,
    // such as "QRLabel1", is returned at once.
    if (base.startsWith(QLatin1Char('T'), Qt::CaseInsensitive))
        base.remove(0, 1);
    for (int n = 1;; ++n) {
        const QString candidate = base + QString::number(n);
        if (!owner || !NameTaken(owner, component, candidate))
            return candidate;
    }
}

TComponent* FindAppComponent(const QString& name)
{
    // An empty name skips the application's components and goes straight to the earlier lookup.
    if (!name.isEmpty())
        for (TComponent* c : Application()->ComponentList())
            if (c->Name().compare(name, Qt::CaseInsensitive) == 0)
                return c;
    const TFindGlobalComponent& previous = Chain().previous;
    return previous ? previous(name) : nullptr;
}

void InstallFindAppComponent()
{
    TLookupChain& chain = Chain();
    // Without this guard a second install would store FindAppComponent as its own predecessor, and
    // a miss would recurse without end.
    if (chain.installed)
        return;
    chain.previous = SetFindGlobalComponent(&FindAppComponent);
    chain.installed = true;
}

void UninstallFindAppComponent()
{
    TLookupChain& chain = Chain();
    if (!chain.installed)
        return;
    // The earlier lookup is handed back and the stored copy cleared, so a later install starts
    // from whatever is current then.
    SetFindGlobalComponent(std::move(chain.previous));
    chain.previous = nullptr;
    chain.installed = false;
}

}  // namespace lum
