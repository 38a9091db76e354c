/*
 * Keeps one static TSharedTexts filled from LngText by Refresh. InstallSharedTexts registers
 * Refresh once through AddLanguageNotify, which also runs it at once, and keeps the returned
 * number. Zero means not registered. UninstallSharedTexts removes the callback and resets the
 * number, so a later install registers it again.
 */
#include "document/shared_texts.h"

#include "document/file_kinds.h"
#include "document/translation.h"

namespace lum {

namespace {

TSharedTexts& Texts()
{
    static TSharedTexts texts;
    return texts;
}

int& Registration()
{
    static int number = 0;
    return number;
}

void Refresh()
{
    TSharedTexts& t = Texts();
    t.programTitle = LngText(33000) + QStringLiteral("  ") + LngText(33001) + QLatin1Char(' ') + LngText(33002);
    t.primaryLists = {LngText(33029), LngText(33030), LngText(33031)};
    t.none = LngText(33032);
    t.modified = LngText(33037);
    SetFileKindDescriptions(LngText(33038), LngText(33039));
    t.componentLimit = LngText(33003);
    t.openErrorsAndMenus = {LngText(33026),    LngText(33027),    LngMessage(33043),
                            LngMessage(33075), LngMessage(33101), LngMessage(33115)};
    t.untitled = LngText(33033);
    t.bands = LngText(33035);
    t.controls = LngText(33034);
    t.extra = LngText(33036);
}

}  // namespace

const TSharedTexts& SharedTexts() { return Texts(); }

void InstallSharedTexts()
{
    // A second install while registered does nothing, so Refresh never runs twice per change.
    if (!Registration())
        Registration() = AddLanguageNotify(&Refresh);
}

void UninstallSharedTexts()
{
    RemoveLanguageNotify(Registration());
    Registration() = 0;
}

}  // namespace lum
