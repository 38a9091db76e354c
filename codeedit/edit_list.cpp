/*
 * Implements the editor's line list. Each change runs inside BeginUpdate/EndUpdate, updates the
 * cached longest-line length through Grew and Shrank, marks newly inserted lines unscanned and
 * then fires its own callback. A load bracket (loading_, opened by TLoadingScope) lets the list
 * pass through empty while text is read in bulk; closing the outermost bracket puts back one empty
 * line if nothing was read. Streamed properties go through a filer that opens such a bracket
 * around each read and asks for one range scan afterwards.
 */
#include "codeedit/edit_list.h"

#include "codeedit/tab_expansion.h"
#include "framework/core/cp1252.h"
#include "framework/core/filer.h"
#include "framework/streams/stream.h"

#include <cstdint>

namespace lum {

LUM_REGISTER(TceEditList)

namespace {

// Holds a load bracket open for a scope.
class TLoadingScope {
public:
    explicit TLoadingScope(TceEditList& list) : list_(list) { list_.BeginLoading(); }
    ~TLoadingScope() { list_.EndLoading(); }
    TLoadingScope(const TLoadingScope&) = delete;
    TLoadingScope& operator=(const TLoadingScope&) = delete;

private:
    TceEditList& list_;
};

// Hands every stream property on, reading it inside a load bracket so that
// the lines read replace the one empty line instead of following it.
class TLoadBracketFiler : public TFiler {
public:
    TLoadBracketFiler(TFiler& inner, TceEditList& list) : inner_(inner), list_(list) {}

    void DefineProperty(const QString& name, const std::function<void(TReader&)>& readData,
                        const std::function<void(TWriter&)>& writeData, bool hasData) override
    {
        // Captures the list itself, not this filer, because the filer is a local of
        // DefineProperties.
        TceEditList& list = list_;
        inner_.DefineProperty(
            name,
            [&list, readData](TReader& reader) {
                {
                    // The inner block closes the bracket first, so EndLoading has already refilled
                    // an empty list when OnScanRanges runs.
                    TLoadingScope loading(list);
                    readData(reader);
                }
                if (list.OnScanRanges)
                    list.OnScanRanges(&list);
            },
            writeData, hasData);
    }
    // Binary properties pass straight through, with no bracket and no scan.
    void DefineBinaryProperty(const QString& name, const std::function<void(const QByteArray&)>& readData,
                              const std::function<QByteArray()>& writeData, bool hasData) override
    {
        inner_.DefineBinaryProperty(name, readData, writeData, hasData);
    }

private:
    TFiler& inner_;
    TceEditList& list_;
};

}  // namespace

void TceEditList::EndLoading()
{
    // Only the close that brings the counter to zero can refill. An extra EndLoading at zero does
    // nothing, because loading_ > 0 is tested first.
    if (loading_ > 0 && --loading_ == 0 && Count() == 0)
        Add(QString());
}

int TceEditList::Add(const QString& s)
{
    BeginUpdate();
    const int index = TStringList::Add(s);
    Grew(s);
    // LoadFromStream sets addedSuspended_, so a bulk load does not fire OnAdded once per line.
    if (OnAdded && !addedSuspended_)
        OnAdded(this);
    EndUpdate();
    return index;
}

void TceEditList::Clear()
{
    // Fires before the update bracket opens and before any line goes.
    if (OnCleared)
        OnCleared(this);
    BeginUpdate();
    TStringList::Clear();
    // An empty list's longest length is exactly 0, so the cache stays valid (not stale), and the
    // empty line added next keeps it at 0.
    longest_ = 0;
    longestStale_ = false;
    if (!Loading())
        Add(QString());
    EndUpdate();
}

void TceEditList::Delete(int index)
{
    // Outside loading, deleting the only line empties it through Put instead, so OnPutted fires
    // rather than OnDeleted.
    if (index == 0 && Count() == 1 && !Loading()) {
        Put(0, QString());
        return;
    }
    BeginUpdate();
    const QString old = Get(index);
    TStringList::Delete(index);
    Shrank(old);
    if (OnDeleted)
        OnDeleted(this, index);
    EndUpdate();
}

void TceEditList::Insert(int index, const QString& s)
{
    BeginUpdate();
    TStringList::Insert(index, s);
    SetRange(index, kUnscanned);
    Grew(s);
    if (OnInserted)
        OnInserted(this, index);
    EndUpdate();
}

void TceEditList::InsertStrings(int index, const QStringList& lines)
{
    // An empty list opens no bracket and fires no callback.
    if (lines.isEmpty())
        return;
    BeginUpdate();
    TStringList::InsertStrings(index, lines);
    for (int i = 0; i < lines.size(); ++i) {
        SetRange(index + i, kUnscanned);
        Grew(lines[i]);
    }
    if (OnInserted)
        OnInserted(this, index);
    EndUpdate();
}

void TceEditList::DeleteRange(int index, int count)
{
    if (count <= 0)
        return;
    if (index == 0 && count == Count() && !Loading()) {
        // Never empty: the first line stays, emptied.
        BeginUpdate();
        DeleteRange(1, count - 1);
        Put(0, QString());
        EndUpdate();
        return;
    }
    BeginUpdate();
    // Each line goes to Shrank before it is removed; the i < Count() test keeps an overlong count
    // from reading past the end.
    for (int i = index; i < index + count && i < Count(); ++i)
        Shrank(Get(i));
    TStringList::DeleteRange(index, count);
    if (OnDeleted)
        OnDeleted(this, index);
    EndUpdate();
}

void TceEditList::Put(int index, const QString& s)
{
    BeginUpdate();
    const QString old = Get(index);
    TStringList::Put(index, s);
    // A line that grows (typing) cannot take the longest length away.
    if (ExpandedLength(s, longestTabWidth_) < ExpandedLength(old, longestTabWidth_))
        Shrank(old);
    Grew(s);
    if (OnPutted)
        OnPutted(this, index);
    EndUpdate();
}

void TceEditList::SetText(const QString& text)
{
    // SetText runs in a load bracket, so the list may be empty on the way. Closing the bracket
    // leaves one empty line if the text produced none, and OnTextSet fires only after that.
    BeginUpdate();
    {
        TLoadingScope loading(*this);
        TStringList::SetText(text);
    }
    if (OnTextSet)
        OnTextSet(this);
    EndUpdate();
}

void TceEditList::AddStrings(const TStrings& other)
{
    BeginUpdate();
    TStringList::AddStrings(other);
    if (OnScanRanges)
        OnScanRanges(this);
    EndUpdate();
}

void TceEditList::Assign(const TPersistent* source)
{
    TLoadingScope loading(*this);
    TStringList::Assign(source);
}

void TceEditList::LoadFromStream(TStream& stream)
{
    // All remaining bytes are read and decoded before the update bracket opens.
    const QString text = DecodeTextBytes(stream.ReadBytes(stream.Remaining()));
    BeginUpdate();
    {
        TLoadingScope loading(*this);
        // OnAdded is suspended only when OnScanRanges is set, since that scan at the end covers
        // the added lines.
        const bool suspend = static_cast<bool>(OnScanRanges);
        addedSuspended_ = suspend;
        try {
            SetText(text);
        } catch (...) {
            // The flag is cleared before rethrowing, so a failed load does not leave OnAdded
            // muted.
            addedSuspended_ = false;
            throw;
        }
        addedSuspended_ = false;
    }
    if (OnScanRanges)
        OnScanRanges(this);
    EndUpdate();
}

TceRange TceEditList::Range(int index) const
{
    // The range value lives in the line's object slot as an integer passed through intptr_t, never
    // as a real object pointer.
    return static_cast<TceRange>(reinterpret_cast<intptr_t>(GetObject(index)));
}

void TceEditList::SetRange(int index, TceRange range)
{
    PutObject(index, reinterpret_cast<TObject*>(static_cast<intptr_t>(range)));
}

int TceEditList::LongestLineLength(int tabWidth) const
{
    // Rescans every line when the cache is stale or was measured with another tab width. For
    // example, a cache of 40 at tab width 4 is rescanned when tab width 8 is asked for.
    if (longestStale_ || tabWidth != longestTabWidth_) {
        longest_ = 0;
        for (int i = 0; i < Count(); ++i)
            longest_ = std::max(longest_, ExpandedLength(Get(i), tabWidth));
        longestTabWidth_ = tabWidth;
        longestStale_ = false;
    }
    return longest_;
}

void TceEditList::Grew(const QString& line) const
{
    // A stale cache is left alone, since the next request rescans anyway.
    if (!longestStale_)
        longest_ = std::max(longest_, ExpandedLength(line, longestTabWidth_));
}

void TceEditList::Shrank(const QString& line) const
{
    // Removing a line at least as long as the cached maximum may lower it, so the cache is only
    // marked stale. With longest 40, deleting a 40-wide line marks it stale; deleting a 30-wide
    // line changes nothing.
    if (!longestStale_ && ExpandedLength(line, longestTabWidth_) >= longest_)
        longestStale_ = true;
}

void TceEditList::DefineProperties(TFiler& filer)
{
    TLoadBracketFiler bracketed(filer, *this);
    TStringList::DefineProperties(bracketed);
}

}  // namespace lum
