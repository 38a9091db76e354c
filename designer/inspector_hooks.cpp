#include "designer/inspector_hooks.h"

#include "framework/streams/stream.h"

namespace lum {

TMemoDialogHook& MemoDialog()
{
    static TMemoDialogHook hook;
    return hook;
}

TRichTextDialogHook& RichTextDialog()
{
    static TRichTextDialogHook hook;
    return hook;
}

TReportSetupHook& ReportSetupDialog()
{
    static TReportSetupHook hook;
    return hook;
}

TMemoryStream& RichTextStream()
{
    static TMemoryStream stream;
    return stream;
}

}  // namespace lum
