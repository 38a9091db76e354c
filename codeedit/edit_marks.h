// Marks in the editor's gutter: plain marks and the ten bookmarks. Marks
// follow their lines as lines are inserted and removed above them.
#pragma once

#include "framework/core/events.h"
#include "framework/core/object.h"

#include <memory>
#include <vector>

namespace lum {

class TMarkList;

class TMark {
public:
    TMark() = default;

    int Line() const { return line_; }
    void SetLine(int v);
    int Column() const { return column_; }
    void SetColumn(int v) { column_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    // -1 for a plain mark, 0..9 for a bookmark.
    int BookmarkNumber() const { return bookmarkNumber_; }
    void SetBookmarkNumber(int v) { bookmarkNumber_ = v; }
    bool IsBookmark() const { return bookmarkNumber_ >= 0; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    // Drawn from the editor's own glyph strip rather than its image list.
    bool InternalImage() const { return internalImage_; }
    void SetInternalImage(bool v) { internalImage_ = v; }

private:
    friend class TMarkList;
    void Repaint(int line) const;

    TMarkList* list_ = nullptr;
    int line_ = 0;
    int column_ = 0;
    int imageIndex_ = 0;
    int bookmarkNumber_ = -1;
    bool visible_ = false;
    bool internalImage_ = false;
};

using TMarkLineEvent = TEvent<void(TObject* sender, int line)>;

// Owns its marks; a visible mark that changes asks for its gutter line to
// be painted again.
class TMarkList {
public:
    static constexpr int kMaxMarksPerLine = 16;

    TMarkList() = default;
    TMarkList(const TMarkList&) = delete;
    TMarkList& operator=(const TMarkList&) = delete;

    int Count() const { return static_cast<int>(marks_.size()); }
    TMark* Items(int index) const { return marks_.at(static_cast<size_t>(index)).get(); }
    TMark* Add(std::unique_ptr<TMark> mark);
    // Frees the mark.
    void Remove(TMark* mark);
    void Clear();
    // Up to 16 marks of a line, in list order.
    std::vector<TMark*> MarksForLine(int line) const;

    // Set by the editor: the gutter of a line needs painting.
    TMarkLineEvent OnLineChanged;
    TObject* Sender = nullptr;

private:
    friend class TMark;
    void LineChanged(int line) const;

    std::vector<std::unique_ptr<TMark>> marks_;
};

}  // namespace lum
