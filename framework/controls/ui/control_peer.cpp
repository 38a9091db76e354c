/*
 * Keeps a registry that maps control meta classes to peer factories, and implements the base peer
 * that mirrors one model control onto its Qt widget. CreatePeer walks up the control's class line
 * to the nearest registered class and calls that class's factory. Sync first applies what every
 * control has (design state, focus, enabled state, font, palette, hint) and then the subclass's
 * SyncState. While it runs, syncing_ is raised, so FromUser drops any widget signal fired in the
 * meantime. FromUser runs a user action into the model and then syncs again, so the widget shows
 * whatever the model accepted.
 */
#include "framework/controls/ui/control_peer.h"

#include "framework/graphics/text_metrics.h"

#include <QHash>

namespace lum {

namespace {

QHash<const TMetaClass*, TPeerFactory>& Factories()
{
    // A function-local static is built on its first call, so it exists whenever the first
    // registration runs.
    static QHash<const TMetaClass*, TPeerFactory> factories;
    return factories;
}

const TPeerFactory* FactoryFor(const TControl* control)
{
    if (!control)
        return nullptr;
    const auto& factories = Factories();
    // Walks from the control's own class up through its parents; the first class with a factory
    // wins.
    for (const TMetaClass* m = control->ClassType(); m; m = m->ClassParent()) {
        const auto it = factories.constFind(m);
        if (it != factories.constEnd())
            return &it.value();
    }
    return nullptr;
}

bool EnabledThroughParents(const TControl* control)
{
    // A disabled control anywhere up the parent chain disables the control itself.
    for (const TControl* c = control; c; c = c->Parent())
        if (!c->Enabled())
            return false;
    return true;
}

}  // namespace

// QHash::insert replaces any factory already registered for the same class.
void RegisterPeerClass(const TMetaClass* meta, TPeerFactory factory) { Factories().insert(meta, std::move(factory)); }

bool HasPeerClass(const TControl* control) { return FactoryFor(control) != nullptr; }

TControlPeer* CreatePeer(TWinControl* control, QWidget* parent)
{
    const TPeerFactory* factory = FactoryFor(control);
    return factory ? (*factory)(control, parent) : nullptr;
}

TControlPeer::TControlPeer(TWinControl* control, QWidget* widget)
    : QObject(widget), control_(control), widget_(widget), focusPolicy_(widget->focusPolicy())
{
    // Without autoFillBackground, the palette's Window colour set in SyncCommon would not fill the
    // widget.
    widget->setAutoFillBackground(true);
}

TControlPeer::~TControlPeer() = default;

void TControlPeer::Sync()
{
    if (!control_ || !widget_)
        return;
    // A counter rather than a flag, so a Sync nested inside another one still leaves the peer
    // marked as syncing until the outer one ends.
    ++syncing_;
    try {
        SyncCommon();
        SyncState();
    } catch (const std::exception& e) {
        qWarning("Showing %s failed: %s", qPrintable(control_->Name()), e.what());
    }
    --syncing_;
}

void TControlPeer::SyncCommon()
{
    TWinControl* c = control_.Get();
    QWidget* w = widget_;
    if (!c || !w)
        return;
    // A control in design state takes no input of its own: the designer
    // gets its mouse through the surface below, and it never has the focus.
    const bool designing = c->IsDesigning();
    if (w->testAttribute(Qt::WA_TransparentForMouseEvents) != designing) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents, designing);
        for (QWidget* child : w->findChildren<QWidget*>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents, designing);
    }
    const Qt::FocusPolicy policy = designing ? Qt::NoFocus : focusPolicy_;
    if (w->focusPolicy() != policy)
        w->setFocusPolicy(policy);
    // In design state the widget is kept enabled, so it draws normally whatever the model's
    // Enabled says.
    const bool enabled = designing || EnabledThroughParents(c);
    if (w->isEnabled() != enabled)
        w->setEnabled(enabled);

    // The font is rebuilt only when the model's font differs from the copy last shown.
    if (!font_ || !font_->SameAs(*c->Font())) {
        if (!font_)
            font_ = std::make_unique<TFont>();
        font_->Assign(c->Font());
        w->setFont(MakeQFont(*font_));
    }
    QPalette palette = w->palette();
    const QColor back = ToQColor(c->Color());
    const QColor text = ToQColor(c->Font()->Color());
    const QPalette old = palette;
    // Only the Active and Inactive groups are set; the Disabled group keeps the colours Qt gives
    // it.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, back);
        palette.setColor(group, QPalette::Window, back);
        palette.setColor(group, QPalette::Button, back);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    if (palette != old)
        w->setPalette(palette);

    const QString tip = c->ShowHint() ? c->Hint() : QString();
    if (w->toolTip() != tip)
        w->setToolTip(tip);
}

void TControlPeer::FromUser(const std::function<void()>& action)
{
    // Input that arrives while the peer is syncing, or after the control has gone, is ignored.
    if (syncing_ > 0 || !control_)
        return;
    // The action may destroy this peer (for example by freeing the control and so its widget); the
    // QPointer lets the code below check for that before syncing.
    QPointer<TControlPeer> self(this);
    try {
        action();
    } catch (const std::exception& e) {
        qWarning("%s: %s", control_ ? qPrintable(control_->Name()) : "control", e.what());
    }
    if (self)
        Sync();
}

void TControlPeer::WidgetsChanged()
{
    if (onWidgetsChanged)
        onWidgetsChanged();
}

}  // namespace lum
