// What the inspector's buttons open that other windows supply: the memo and
// script dialog, the rich-text editor and the report setup. Each window
// installs its hook (through TScopedOverride); while a hook is empty its
// button beeps and does nothing. RichTextStream carries rich text from a
// component to the rich-text editor and back.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

namespace lum {

class TComponent;
class TMemoryStream;
class TQReport;

// Edits text in the memo dialog owned by owner (script mode: the report's
// script); true on OK with the editor's text in text.
using TMemoDialogHook = std::function<bool(TComponent* owner, QString& text, bool scriptMode)>;
TMemoDialogHook& MemoDialogHook();

// Edits the rich text of stream (read from its start, plain-text mode off)
// for component; on OK the stream holds the editor's text anew and true
// comes back. editorForm names the open editor while it stands.
using TRichTextDialogHook =
    std::function<bool(TComponent* component, TMemoryStream& stream, QPointer<QObject>& editorForm)>;
TRichTextDialogHook& RichTextDialogHook();

// The report setup for report, modal; it applies its own changes and gives
// true when accepted.
using TReportSetupHook = std::function<bool(TQReport* report)>;
TReportSetupHook& ReportSetupHook();

// The one stream between rich-text components and the editor.
TMemoryStream& RichTextStream();

}  // namespace lum
