/*
 * Looks up the engine's numbered texts, from an installed lookup function or else from a built-in
 * table, and keeps a numbered list of listeners to call when the texts change. Lookups
 * binary-search a table that must be sorted by number. Setting QRTextLookup does not notify anyone
 * by itself; QRTextsChanged must be called after it so that listeners reread their texts.
 */
#include "engine/model/engine_texts.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace lum {

namespace {

// clang-format off
constexpr TNumberedText kTexts[] = {
    {33900, u"Print Preview"},
    {33901, u"Fit"},
    {33902, u"Zoom to fit"},
    {33903, u"100%"},
    {33904, u"100%"},
    {33905, u"Width"},
    {33906, u"Zoom to width"},
    {33907, u"|<"},
    {33908, u"First page"},
    {33909, u"<"},
    {33910, u"Previous page"},
    {33911, u">"},
    {33912, u"Next page"},
    {33913, u">|"},
    {33914, u"Last page"},
    {33915, u"Setup"},
    {33916, u"Printer setup"},
    {33917, u"Print"},
    {33918, u"Print"},
    {33919, u"Save"},
    {33920, u"Save Report"},
    {33921, u"Load"},
    {33922, u"Load Report"},
    {33923, u"&Close"},
    {33924, u"Page"},
    {33925, u"of"},
    {33926, u"Save report"},
    {33927, u"Load report"},
    {33928, u"File does not exist"},
    {33929, u"Saved to"},
};
// clang-format on

struct TListeners {
    // Pairs of listener number and callback, in the order they were added.
    std::vector<std::pair<int, std::function<void()>>> list;
    // Numbers start at 1 and only grow, so a removed listener's number is never handed out again.
    int next = 1;
};

// A function-local static, created on first use.
TListeners& Listeners()
{
    static TListeners listeners;
    return listeners;
}

}  // namespace

QString FindNumberedText(std::span<const TNumberedText> table, int id)
{
    // Relies on the table being sorted by ascending id; an unsorted table can miss ids that are
    // present.
    const auto it = std::lower_bound(table.begin(), table.end(), id,
                                     [](const TNumberedText& t, int wanted) { return t.id < wanted; });
    return it != table.end() && it->id == id ? QString::fromUtf16(it->text) : QString();
}

QString QRBuiltinText(int id) { return FindNumberedText(kTexts, id); }

// Once a lookup is set it answers every number, and the built-in table is no longer consulted.
QString QRText(int id) { return QRTextLookup() ? QRTextLookup()(id) : QRBuiltinText(id); }

TQRTextLookup& QRTextLookup()
{
    static TQRTextLookup lookup;
    return lookup;
}

int AddQRTextsListener(std::function<void()> listener)
{
    TListeners& l = Listeners();
    l.list.emplace_back(l.next, std::move(listener));
    return l.next++;
}

void RemoveQRTextsListener(int number)
{
    auto& list = Listeners().list;
    // An unknown number removes nothing.
    list.erase(std::remove_if(list.begin(), list.end(), [number](const auto& l) { return l.first == number; }),
               list.end());
}

void QRTextsChanged()
{
    // A listener may remove itself or others meanwhile: each is looked up anew.
    std::vector<int> numbers;
    // The numbers are copied first, so listeners added during the pass are not called in it.
    for (const auto& l : Listeners().list)
        numbers.push_back(l.first);
    for (int number : numbers) {
        auto& list = Listeners().list;
        const auto it = std::find_if(list.begin(), list.end(), [number](const auto& l) { return l.first == number; });
        if (it != list.end()) {
            // The callback is copied before the call, so a listener that erases its own entry
            // keeps running on a copy.
            const std::function<void()> listener = it->second;
            listener();
        }
    }
}

}  // namespace lum
