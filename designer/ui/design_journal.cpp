/*
 * A timer-driven object, started once, looks about every 50 ms at the visible top-level windows,
 * the main window's speed bars and the design forms, and turns them into one text of lines, each a
 * keyword followed by screen positions and state. Look builds the text from Widgets, SpeedBars,
 * Forms and Windows in that order. It rewrites the file atomically only when the text differs from
 * the last text written, so an idle designer leaves the file untouched. Positions are global
 * screen points ("x y") from At and Centre, so a driver can click them as they stand.
 */
#include "designer/ui/design_journal.h"

#include "designer/design_form.h"
#include "designer/lum_form.h"
#include "designer/ui/panel_manager.h"
#include "designer/ui/speed_panel.h"
#include "engine/model/report.h"
#include "framework/core/atomic_file.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolTip>
#include <QWidget>

#include <functional>

namespace lum {

namespace {

// Maps a point in w's own coordinates to the screen and formats it as "x y"; e.g. local (10, 5) in
// a widget whose top-left is at screen (100, 200) gives "110 205".
QString At(const QWidget* w, QPoint local)
{
    const QPoint c = w->mapToGlobal(local);
    return QStringLiteral("%1 %2").arg(c.x()).arg(c.y());
}

// r must be in w's coordinates, as a tab rectangle, a list item rectangle or a check box's
// indicator rectangle is.
QString Centre(const QWidget* w, const QRect& r) { return At(w, r.center()); }

// The journal object; its timer is its child, so both go away together, and written_ keeps the
// last text stored so that an unchanged state is not written again.
class TDesignJournal : public QObject {
public:
    TDesignJournal(QObject* parent, const QString& fileName) : QObject(parent), fileName_(fileName)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { Look(); });
        // Look runs on the GUI thread about twenty times a second, so every collector has to stay
        // cheap.
        timer->start(50);
    }

private:
    // Tabs, the palette's class buttons (named "VCL_" + class) and the push
    // buttons that carry a name.
    static QString Widgets()
    {
        QString out;
        // Hidden top-level windows give nothing; each visible one gives its own block, so two
        // windows can repeat the same menu or status text.
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            // The texts a language change puts on every window: its title,
            // its menu bar, its named tool-bar commands and its status bar.
            if (!top->windowTitle().isEmpty())
                out += QStringLiteral("window %1\n").arg(top->windowTitle());
            for (QMenuBar* bar : top->findChildren<QMenuBar*>())
                for (QAction* a : bar->actions())
                    if (a->isVisible() && !a->isSeparator())
                        out += QStringLiteral("menu %1\n").arg(a->text());
            for (QToolBar* bar : top->findChildren<QToolBar*>())
                for (QAction* a : bar->actions())
                    if (a->isVisible() && !a->objectName().isEmpty())
                        out += QStringLiteral("action %1 %2 %3\n").arg(a->objectName(), a->text(), a->toolTip());
            for (QStatusBar* bar : top->findChildren<QStatusBar*>())
                for (QLabel* label : bar->findChildren<QLabel*>())
                    if (label->isVisible() && !label->text().isEmpty())
                        out += QStringLiteral("status %1\n").arg(label->text());
            // A tab line holds the tab's centre, 1 for the current tab and 0 otherwise, then its
            // text.
            for (QTabBar* bar : top->findChildren<QTabBar*>())
                if (bar->isVisible())
                    for (int i = 0; i < bar->count(); ++i)
                        out += QStringLiteral("tab %1 %2 %3\n")
                                   .arg(Centre(bar, bar->tabRect(i)))
                                   .arg(bar->currentIndex() == i ? 1 : 0)
                                   .arg(bar->tabText(i));
            for (QWidget* w : top->findChildren<QWidget*>()) {
                const QString name = w->objectName();
                // A widget is listed for a "VCL_" name, for being a push button, or for a true
                // kJournalWidget property; an unnamed push button is still dropped by the
                // empty-name test below.
                const bool named = name.startsWith(QLatin1String("VCL_")) || qobject_cast<QPushButton*>(w) ||
                    w->property(kJournalWidget).toBool();
                if (named && !name.isEmpty() && w->isVisible())
                    out += QStringLiteral("widget %1 %2\n").arg(name, Centre(w, w->rect()));
            }
            // Named line edits with their colour and text, named check boxes with their state.
            for (QLineEdit* edit : top->findChildren<QLineEdit*>()) {
                const QString name = edit->objectName();
                // Edits named with the "qt_" prefix are skipped. The Base colour is written as its
                // #rrggbb name, so a test can tell edits apart by colour.
                if (edit->isVisible() && !name.isEmpty() && !name.startsWith(QLatin1String("qt_")))
                    out += QStringLiteral("edit %1 %2 %3 %4\n")
                               .arg(name, Centre(edit, edit->rect()), edit->palette().color(QPalette::Base).name(),
                                    edit->text());
            }
            // A check box is where its tick square is (a click beside its text does nothing).
            for (QCheckBox* box : top->findChildren<QCheckBox*>()) {
                if (!box->isVisible() || box->objectName().isEmpty())
                    continue;
                // initFrom copies the box's geometry, state and palette into the option, so the
                // style can report the indicator rectangle in the box's coordinates.
                QStyleOptionButton option;
                option.initFrom(box);
                const QRect tick = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
                out += QStringLiteral("check %1 %2 %3\n")
                           .arg(box->objectName(), Centre(box, tick))
                           .arg(box->isChecked() ? 1 : 0);
            }
            // Named combo boxes with the text they show (the data panels').
            for (QComboBox* box : top->findChildren<QComboBox*>())
                if (box->isVisible() && !box->objectName().isEmpty())
                    out += QStringLiteral("combo %1 %2 %3\n")
                               .arg(box->objectName(), Centre(box, box->rect()), box->currentText());
            for (QListWidget* list : top->findChildren<QListWidget*>()) {
                if (!list->isVisible() || list->objectName().isEmpty())
                    continue;
                for (int i = 0; i < list->count(); ++i) {
                    const QRect r = list->visualItemRect(list->item(i));
                    // Only rows whose centre lies inside the viewport are listed, so rows scrolled
                    // out of view are never offered as click targets; the centre is taken relative
                    // to the viewport, not to the list's frame.
                    if (list->viewport()->rect().contains(r.center()))
                        out += QStringLiteral("item %1 %2 %3\n")
                                   .arg(list->objectName(), Centre(list->viewport(), r), list->item(i)->text());
                }
            }
        }
        return out;
    }

    // The main window's speed bars: each one's state, the ends of its tool
    // bar and its buttons with their command numbers, the grip left of a
    // docked one, and the strip's tabs of the collapsed ones.
    static QString SpeedBars()
    {
        TCustomLumForm* main = LumMainForm();
        auto* strip = main ? qobject_cast<TPanelManager*>(main->GetSpeedBarDockParent()) : nullptr;
        // With no main form, or with the strip hidden, nothing about speed bars is written, not
        // even the collapsed ones.
        if (!strip || !strip->isVisible())
            return {};
        QString out;
        for (TMSpeedPanel* panel : SpeedPanelsOf(main)) {
            const QString caption = panel->TabCaption();
            const bool floating = panel->Floating();
            const bool shown = panel->Visible() && panel->isVisible();
            // Floating takes precedence. A panel counts as shown only when its own Visible flag
            // and Qt's visibility both hold; any other non-floating panel is "collapsed".
            const char* state = floating ? "floating" : (shown ? "docked" : "collapsed");
            out += QStringLiteral("speedbar %1 %2\n").arg(QLatin1String(state), caption);
            // A panel that is not shown gets only its state line; a collapsed one is reached
            // through the striptab lines below.
            if (!shown)
                continue;
            if (!floating)
                out += QStringLiteral("grip %1 %2\n")
                           .arg(At(panel, {-strip->TabWidth() / 2, panel->height() / 2}), caption);
            TFormHost* host = panel->BarHost();
            TToolBar* bar = panel->ToolBar();
            if (!host || !bar || !host->isVisible())
                continue;
            // The two ends are the host's first and last pixel columns (x 0 and width-1), both at
            // mid-height.
            out +=
                QStringLiteral("bar %1 %2 %3\n")
                    .arg(At(host, {0, host->height() / 2}), At(host, {host->width() - 1, host->height() / 2}), caption);
            for (TToolButton* b : bar->Buttons())
                if (b->Visible() && !b->IsSeparator()) {
                    const TPoint c = b->ClientToScreen({b->Width() / 2, b->Height() / 2});
                    // Each button line holds the button's screen centre, its ImageIndex and the
                    // panel's caption; separators and hidden buttons are left out.
                    out += QStringLiteral("button %1 %2 %3 %4\n").arg(c.X).arg(c.Y).arg(b->ImageIndex()).arg(caption);
                }
        }
        for (const TTabEntry& tab : strip->TabTable())
            if (const TMPanel* panel = strip->PanelByIndex(tab.childIndex))
                out += QStringLiteral("striptab %1 %2\n")
                           .arg(At(strip, {tab.left + tab.width / 2, tab.top + strip->TabHeight() / 2}),
                                panel->TabCaption());
        return out;
    }

    // Every window on the screen: its object name (else its class), its
    // frame (x y w h), the top of its client area and its title; and the
    // hint showing, if any.
    static QString Windows()
    {
        QString out;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            // Tool-tip windows are skipped here; a visible hint is written once, as text, after
            // the loop.
            if (!top->isVisible() || top->windowType() == Qt::ToolTip)
                continue;
            const QRect f = top->frameGeometry();
            const QString name =
                top->objectName().isEmpty() ? QLatin1String(top->metaObject()->className()) : top->objectName();
            // The frame includes the window decoration, while the sixth field, geometry().y(), is
            // the client area's top, so subtracting f.y() gives the height of the title bar.
            out += QStringLiteral("window %1 %2 %3 %4 %5 %6 %7\n")
                       .arg(name)
                       .arg(f.x())
                       .arg(f.y())
                       .arg(f.width())
                       .arg(f.height())
                       .arg(top->geometry().y())
                       .arg(top->windowTitle());
        }
        if (QToolTip::isVisible())
            out += QStringLiteral("hint %1\n").arg(QToolTip::text());
        return out;
    }

    static QString Forms()
    {
        TCustomLumForm* main = LumMainForm();
        if (!main)
            return {};
        QString out;
        for (TCustomLumDesignForm* form : main->DesignForms()) {
            TQReport* report = form->Report();
            // Forms without a report, and hidden forms, give nothing.
            if (!report || !form->Visible())
                continue;
            out += QStringLiteral("form %1 modified %2 lock %3 zoom %4\n")
                       .arg(form->Name())
                       .arg(form->IsModified() ? 1 : 0)
                       .arg(form->LockCount())
                       .arg(report->Zoom());
            // The walk is a std::function because the lambda calls itself. It goes depth-first
            // from the report and descends only into TWinControl children, so each parent's line
            // comes before its children's; each line gives the name, class, screen top-left, width
            // and height.
            std::function<void(TControl*)> walk = [&](TControl* c) {
                const TPoint p = c->ClientToScreen({0, 0});
                out += QStringLiteral("control %1 %2 %3 %4 %5 %6\n")
                           .arg(c->Name(), c->ClassName())
                           .arg(p.X)
                           .arg(p.Y)
                           .arg(c->Width())
                           .arg(c->Height());
                if (auto* w = dynamic_cast<TWinControl*>(c))
                    for (TControl* child : w->ControlList())
                        walk(child);
            };
            walk(report);
            // Selected controls are written in SelList order; null entries are skipped.
            for (int i = 0; i < form->SelList().Count(); ++i)
                if (TControl* c = form->SelList().Controls(i))
                    out += QStringLiteral("selected %1\n").arg(c->Name());
        }
        return out;
    }

    void Look()
    {
        QString text;
        // A collector that throws drops the whole look: nothing is written and written_ stays as
        // it was.
        try {
            text = Widgets() + SpeedBars() + Forms() + Windows();
        } catch (const std::exception&) {
            return;  // a form in the middle of a change; the next look sees it
        }
        if (text == written_)
            return;
        try {
            WriteFileAtomically(fileName_, text.toUtf8());
            // written_ changes only after a successful write, so a failed write is tried again on
            // the next tick even when the text stays the same.
            written_ = text;
        } catch (const Exception&) {
            // the next look tries again
        }
    }

    QString fileName_;
    QString written_;
};

}  // namespace

void StartDesignJournal(const QString& fileName)
{
    // A function-local flag makes the second call do nothing, even with another file name. An
    // empty name does not set the flag, so a later call with a name still starts the journal.
    static bool started = false;
    if (started || fileName.isEmpty())
        return;
    started = true;
    // Owned by the application, so it lives as long as the program.
    new TDesignJournal(QCoreApplication::instance(), fileName);
}

}  // namespace lum
