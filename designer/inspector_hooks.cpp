/*
 * Function-local statics give each hook and the rich-text stream one instance, made on first use
 * and shared by all callers.
 */
#include "designer/inspector_hooks.h"

#include "framework/streams/stream.h"

namespace lum {

TMemoDialogHook& MemoDialogHook()
{
    static TMemoDialogHook hook;
    return hook;
}

TRichTextDialogHook& RichTextDialogHook()
{
    static TRichTextDialogHook hook;
    return hook;
}

TReportSetupHook& ReportSetupHook()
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
