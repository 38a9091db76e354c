/*
 * Holds the palette configuration's editable copy of the registry pages, each with its class
 * records, and the index of the page being shown. Load copies, Move and MoveToPage edit only the
 * copy, and Apply turns each record into its class name for SetLumComponentPages and then has the
 * main form build its bar.
 */
#include "designer/vcl_config_model.h"

#include "designer/lum_form.h"
#include "designer/palette_registry.h"

namespace lum {

void TVCLConfigModel::Load()
{
    pages_.clear();
    for (int p = 0; p < LumComponentPageCount(); ++p) {
        TPage page{LumComponentPageName(p), {}};
        for (int c = 0; c < LumComponentCount(p); ++c)
            if (TLumInfoRec* rec = LumComponentInfoRec(p, c))
                page.classes.push_back(rec);
        pages_.push_back(std::move(page));
    }
    current_ = pages_.empty() ? -1 : 0;
}

const std::vector<TLumInfoRec*>& TVCLConfigModel::Components() const
{
    // The static empty vector keeps the returned reference valid when there is no page.
    static const std::vector<TLumInfoRec*> none;
    return current_ < 0 ? none : pages_[static_cast<size_t>(current_)].classes;
}

QString TVCLConfigModel::ClassName(const TLumInfoRec* rec)
{
    // Without a record or a class the name is empty.
    return rec && rec->componentClass ? rec->componentClass->ClassName() : QString();
}

void TVCLConfigModel::SelectPage(int page)
{
    if (page >= 0 && page < PageCount())
        current_ = page;
}

bool TVCLConfigModel::CanMove(int index, int delta) const
{
    const int count = static_cast<int>(Components().size());
    // Example: with 3 classes, index 2 and delta +1 give 3, which is out of range. A delta of 0 is
    // refused.
    return index >= 0 && index < count && index + delta >= 0 && index + delta < count && delta != 0;
}

bool TVCLConfigModel::Move(int index, int delta)
{
    if (!CanMove(index, delta))
        return false;
    auto& classes = pages_[static_cast<size_t>(current_)].classes;
    std::swap(classes[static_cast<size_t>(index)], classes[static_cast<size_t>(index + delta)]);
    return true;
}

bool TVCLConfigModel::MoveToPage(int fromPage, int index, int toPage)
{
    if (fromPage < 0 || fromPage >= PageCount() || toPage < 0 || toPage >= PageCount() || fromPage == toPage)
        return false;
    auto& from = pages_[static_cast<size_t>(fromPage)].classes;
    if (index < 0 || index >= static_cast<int>(from.size()))
        return false;
    // The class is appended at the end of the target page. Source and target are different
    // vectors, so it is copied before it is erased.
    pages_[static_cast<size_t>(toPage)].classes.push_back(from[static_cast<size_t>(index)]);
    from.erase(from.begin() + index);
    return true;
}

void TVCLConfigModel::Apply() const
{
    std::vector<TLumComponentPage> pages;
    for (const TPage& page : pages_) {
        TLumComponentPage edited{page.name, {}};
        for (const TLumInfoRec* rec : page.classes)
            edited.classes.push_back(ClassName(rec));
        pages.push_back(std::move(edited));
    }
    // Pages are passed in the copy's order, even those without classes.
    SetLumComponentPages(pages);
    // With no main form, only the registry is updated.
    if (TCustomLumForm* main = LumMainForm())
        main->BuildComponentBar();
}

}  // namespace lum
