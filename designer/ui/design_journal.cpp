#include "designer/ui/design_journal.h"

#include "designer/design_form.h"
#include "designer/lum_form.h"
#include "engine/model/quick_report.h"

#include <QApplication>
#include <QPushButton>
#include <QSaveFile>
#include <QTabBar>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace lum {

namespace {

QString Centre(const QWidget* w, const QRect& r)
{
    const QPoint c = w->mapToGlobal(r.center());
    return QStringLiteral("%1 %2").arg(c.x()).arg(c.y());
}

class TDesignJournal : public QObject {
public:
    TDesignJournal(QObject* parent, const QString& fileName) : QObject(parent), fileName_(fileName)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { Look(); });
        timer->start(50);
    }

private:
    // Tabs, the palette's class buttons (named "VCL_" + class) and the push
    // buttons that carry a name.
    static QString Widgets()
    {
        QString out;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible())
                continue;
            for (QTabBar* bar : top->findChildren<QTabBar*>())
                if (bar->isVisible())
                    for (int i = 0; i < bar->count(); ++i)
                        out += QStringLiteral("tab %1 %2 %3\n")
                                   .arg(Centre(bar, bar->tabRect(i)))
                                   .arg(bar->currentIndex() == i ? 1 : 0)
                                   .arg(bar->tabText(i));
            for (QWidget* w : top->findChildren<QWidget*>()) {
                const QString name = w->objectName();
                const bool named = name.startsWith(QLatin1String("VCL_")) || qobject_cast<QPushButton*>(w);
                if (named && !name.isEmpty() && w->isVisible())
                    out += QStringLiteral("widget %1 %2\n").arg(name, Centre(w, w->rect()));
            }
        }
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
            if (!report || !form->Visible())
                continue;
            out += QStringLiteral("form %1 modified %2 lock %3 zoom %4\n")
                       .arg(form->Name())
                       .arg(form->IsModified() ? 1 : 0)
                       .arg(form->LockCount())
                       .arg(report->Zoom());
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
            for (int i = 0; i < form->SelList().Count(); ++i)
                if (TControl* c = form->SelList().Controls(i))
                    out += QStringLiteral("selected %1\n").arg(c->Name());
        }
        return out;
    }

    void Look()
    {
        QString text;
        try {
            text = Widgets() + Forms();
        } catch (const std::exception&) {
            return;  // a form in the middle of a change; the next look sees it
        }
        if (text == written_)
            return;
        QSaveFile file(fileName_);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
            return;
        file.write(text.toUtf8());
        if (file.commit())
            written_ = text;
    }

    QString fileName_;
    QString written_;
};

}  // namespace

void StartDesignJournal(const QString& fileName)
{
    static bool started = false;
    if (started || fileName.isEmpty())
        return;
    started = true;
    // Owned by the application, so it lives as long as the program.
    new TDesignJournal(QCoreApplication::instance(), fileName);
}

}  // namespace lum
