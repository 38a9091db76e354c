/*
 * Marks and the list that owns them. A mark's setters report the gutter line they affect through
 * the list's OnLineChanged, but only while the mark belongs to a list and is visible. The list
 * owns each mark, sets its back-pointer on Add and reports a visible mark's line when the mark
 * leaves.
 */
#include "codeedit/edit_marks.h"

#include <algorithm>

namespace lum {

void TMark::Repaint(int line) const
{
    if (list_ && visible_)
        list_->LineChanged(line);
}

void TMark::SetLine(int v)
{
    if (v == line_)
        return;
    // Both the old and the new line are painted again.
    Repaint(line_);
    line_ = v;
    Repaint(line_);
}

void TMark::SetImageIndex(int v)
{
    if (v != imageIndex_) {
        imageIndex_ = v;
        Repaint(line_);
    }
}

void TMark::SetVisible(bool v)
{
    if (v == visible_)
        return;
    visible_ = v;
    // Calls the list directly, not Repaint, so hiding a mark still repaints its line and erases
    // the glyph.
    if (list_)
        list_->LineChanged(line_);
}

TMark* TMarkList::Add(std::unique_ptr<TMark> mark)
{
    TMark* m = mark.get();
    m->list_ = this;
    marks_.push_back(std::move(mark));
    m->Repaint(m->line_);
    return m;
}

void TMarkList::Remove(TMark* mark)
{
    const auto it = std::find_if(marks_.begin(), marks_.end(), [mark](const auto& m) { return m.get() == mark; });
    if (it == marks_.end())
        return;
    // Line and visibility are copied before erase frees the mark.
    const int line = mark->line_;
    const bool visible = mark->visible_;
    marks_.erase(it);
    if (visible)
        LineChanged(line);
}

void TMarkList::Clear()
{
    std::vector<std::unique_ptr<TMark>> old;
    // The list is already empty when the callbacks run.
    old.swap(marks_);
    for (const auto& m : old)
        if (m->visible_)
            LineChanged(m->line_);
}

std::vector<TMark*> TMarkList::MarksForLine(int line) const
{
    std::vector<TMark*> found;
    for (const auto& m : marks_) {
        if (m->line_ == line) {
            found.push_back(m.get());
            if (static_cast<int>(found.size()) == kMaxMarksPerLine)
                break;
        }
    }
    return found;
}

void TMarkList::LineChanged(int line) const
{
    if (OnLineChanged)
        OnLineChanged(Sender, line);
}

}  // namespace lum
