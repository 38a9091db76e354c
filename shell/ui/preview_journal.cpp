/*
 * Polls every 50 ms for visible standard preview windows that have a printer, and appends two
 * kinds of record to a journal file. The first is the tool-bar buttons' screen centres, written
 * whenever that list changes. The second is written only after the printer has finished, whenever
 * page or zoom changes: page, page count, zoom and every text the page draws. State per window
 * lives in seen_, keyed by the window pointer. Each write reopens the file in append mode, so
 * earlier records stay.
 */
#include "shell/ui/preview_journal.h"

#include "engine/pages/printer.h"
#include "engine/ui/qr_preview.h"
#include "engine/ui/qr_standard_preview.h"
#include "framework/graphics/canvas.h"
#include "framework/graphics/metafile.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTimer>
#include <QToolBar>
#include <QWidget>

#include <map>

namespace lum {

namespace {

// Collects the texts a page draws, in drawing order.
class TTextCollector : public TMeasureCanvas {
public:
    // Only text drawing is recorded; each text drawn goes to out_ in call order.
    explicit TTextCollector(QStringList& out) : TMeasureCanvas(254, 254, 100000, 100000), out_(out) {}

protected:
    void DoExtTextOut(int, int, uint32_t, const TRect*, const QString& text) override { out_ << text; }

private:
    QStringList& out_;
};

class TPreviewJournal : public QObject {
public:
    TPreviewJournal(QObject* parent, const QString& fileName) : QObject(parent), fileName_(fileName)
    {
        auto* timer = new QTimer(this);
        connect(timer, &QTimer::timeout, this, [this] { Look(); });
        timer->start(50);
    }

private:
    struct TSeen {
        QPointer<QWidget> window;
        // -1 matches no real page or zoom, so a window's first finished look writes an entry.
        int page = -1;
        int zoom = -1;
        QString buttons;  // as last written: the window may still move
    };

    void Write(const QString& text)
    {
        QFile file(fileName_);
        // A file that cannot be opened drops the record without notice.
        if (file.open(QIODevice::Append | QIODevice::Text))
            file.write(text.toUtf8());
    }

    QString Buttons(TQRStandardPreview* window) const
    {
        QString out;
        for (QAction* action : window->ToolBar()->actions()) {
            QWidget* button = window->ToolBar()->widgetForAction(action);
            // Hidden buttons and actions without an object name are left out; the name is the
            // record's key.
            if (!button || !button->isVisible() || action->objectName().isEmpty())
                continue;
            // Screen coordinates of the centre: a 24 by 24 button whose top-left is at global
            // (100, 40) is written as (111, 51).
            const QPoint centre = button->mapToGlobal(button->rect().center());
            out += QStringLiteral("button %1 %2 %3\n").arg(action->objectName()).arg(centre.x()).arg(centre.y());
        }
        return out;
    }

    void Look()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* window = qobject_cast<TQRStandardPreview*>(widget);
            if (!window || !window->isVisible() || !window->QRPrinter())
                continue;
            // operator[] adds a fresh TSeen for a window not seen before.
            TSeen& seen = seen_[window];
            if (window->ToolBar()->isVisible()) {
                if (const QString buttons = Buttons(window); buttons != seen.buttons) {
                    Write(buttons);
                    seen.buttons = buttons;
                }
            }
            TQRPreview* preview = window->QRPreview();
            TQRPrinter* printer = window->QRPrinter();
            // Pages are read only once the printer reports mpFinished; an unchanged page and zoom
            // writes nothing.
            if (printer->Status() != mpFinished || (preview->PageNumber() == seen.page && preview->Zoom() == seen.zoom))
                continue;
            seen.page = preview->PageNumber();
            seen.zoom = preview->Zoom();
            QString entry =
                QStringLiteral("page %1 of %2 zoom %3\n").arg(seen.page).arg(printer->PageCount()).arg(seen.zoom);
            QStringList texts;
            if (std::unique_ptr<TMetafile> page = printer->GetPage(seen.page)) {
                TTextCollector canvas(texts);
                page->Draw(canvas, TRect{0, 0, page->Width(), page->Height()});
            }
            for (const QString& text : texts)
                entry += QStringLiteral("text %1\n").arg(text);
            // Each page record ends with an "end" line so a reader can split records.
            Write(entry + QStringLiteral("end\n"));
        }
    }

    QString fileName_;
    std::map<QWidget*, TSeen> seen_;
};

}  // namespace

void StartPreviewJournal(const QString& fileName)
{
    static bool started = false;
    // Only the first call with a non-empty name starts the journal; an empty name does not use up
    // that one start.
    if (started || fileName.isEmpty())
        return;
    started = true;
    // Owned by the application, so it lives as long as the program.
    new TPreviewJournal(QCoreApplication::instance(), fileName);
}

}  // namespace lum
