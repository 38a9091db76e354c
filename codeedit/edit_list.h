// The editor's line list: one string per line without line breaks, each
// line's object slot holding the highlighter's range state at its start.
// Outside a load bracket it never becomes empty. Seven callbacks tell the
// editor what changed.
#pragma once

#include "codeedit/highlighter.h"
#include "framework/core/strings.h"

#include <climits>

namespace lum {

class TStream;

using TceIndexEvent = TEvent<void(TObject* sender, int index)>;

class TceEditList : public TStringList {
    LUM_OBJECT(TceEditList, TStringList)
public:
    TceEditList() = default;

    int Add(const QString& s) override;
    void Clear() override;
    void Delete(int index) override;
    void Insert(int index, const QString& s) override;
    void Put(int index, const QString& s) override;
    // Many lines in one move; the callbacks fire once, for the first line.
    void InsertStrings(int index, const QStringList& lines) override;
    void DeleteRange(int index, int count) override;
    void SetText(const QString& text) override;
    void AddStrings(const TStrings& other) override;
    void Assign(const TPersistent* source) override;
    // Reads UTF-8 (or code page 1252) text; the added callback stays quiet
    // and the ranges are scanned once at the end.
    void LoadFromStream(TStream& stream);

    // The load bracket: nested; closing the outermost one leaves one empty
    // line in an empty list.
    void BeginLoading() { ++loading_; }
    void EndLoading();
    bool Loading() const { return loading_ > 0; }

    // The range stored with a line that was inserted and not scanned yet;
    // no highlighter answers it.
    static constexpr TceRange kUnscanned = INT32_MIN;
    // The range state stored with a line.
    TceRange Range(int index) const;
    void SetRange(int index, TceRange range);

    // The longest line as displayed with tabWidth (kept as lines change).
    int LongestLineLength(int tabWidth) const;

    TNotifyEvent OnAdded;
    TNotifyEvent OnCleared;  // before the lines go
    TceIndexEvent OnDeleted;
    TceIndexEvent OnInserted;
    TNotifyEvent OnTextSet;
    TceIndexEvent OnPutted;
    TNotifyEvent OnScanRanges;

    // Streamed lines are read inside a load bracket.
    void DefineProperties(TFiler& filer) override;

private:
    void Grew(const QString& line) const;
    void Shrank(const QString& line) const;

    int loading_ = 0;
    bool addedSuspended_ = false;
    // The longest display length seen, and whether a line that long may have
    // gone since (then it is measured again on the next request).
    mutable int longest_ = 0;
    mutable int longestTabWidth_ = -1;
    mutable bool longestStale_ = true;
};

}  // namespace lum
