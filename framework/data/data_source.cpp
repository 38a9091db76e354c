/*
 * Connects data sets to the links that follow them: a TDataSource enters itself in its data set's
 * source list and keeps the TDataLinks attached to it. Changing the data set or Enabled sends
 * ActiveChanged to each link still attached, and a link turns ActiveChanged into ActiveChanged and
 * every other event into RecordChanged. Destroying a link, source or data set removes it from the
 * other side's list.
 */
#include "framework/data/data_source.h"

#include "framework/data/data_error.h"
#include "framework/data/data_set.h"

#include <algorithm>

namespace lum {

LUM_REGISTER(TDataSource,
    Prop("DataSet", &Self::DataSet, &Self::SetDataSet),
    Prop("Enabled", &Self::Enabled, &Self::SetEnabled).Default(true))

// ---- TDataLink

TDataLink::~TDataLink()
{
    // The link leaves the source's list, so the source never tells a destroyed link.
    if (dataSource_) {
        auto& links = dataSource_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
}

void TDataLink::SetDataSource(TDataSource* source)
{
    if (source == dataSource_)
        return;
    if (dataSource_) {
        auto& links = dataSource_->links_;
        links.erase(std::remove(links.begin(), links.end(), this), links.end());
    }
    dataSource_ = source;
    if (source)
        source->links_.push_back(this);
    // Links are told even when the new source is null.
    ActiveChanged();
}

TDataSet* TDataLink::DataSet() const { return dataSource_ ? dataSource_->DataSet() : nullptr; }

bool TDataLink::Active() const
{
    // Active needs a source, that source enabled, a data set and that data set open.
    return dataSource_ && dataSource_->Enabled() && dataSource_->DataSet() && dataSource_->DataSet()->Active();
}

void TDataLink::Notify(TDataEvent event)
{
    if (event == TDataEvent::ActiveChanged)
        ActiveChanged();
    else
        RecordChanged();
}

// ---- TDataSource

TDataSource::TDataSource(TComponent* owner) : TComponent(owner) {}

TDataSource::~TDataSource()
{
    if (dataSet_) {
        auto& list = dataSet_->dataSources_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // Links outlive a source they follow: they are told it went.
    const auto links = links_;
    links_.clear();
    for (TDataLink* link : links) {
        link->dataSource_ = nullptr;
    }
}

void TDataSource::SetDataSet(TDataSet* dataSet)
{
    if (dataSet == dataSet_)
        return;
    // A data set that follows (through its master chain) a data set linked to
    // this source would become its own master.
    if (dataSet) {
        std::vector<const TDataSet*> seen;
        for (const TDataSet* d = dataSet; d; d = d->Master()) {
            if (std::find(seen.begin(), seen.end(), d) != seen.end())
                break;
            seen.push_back(d);
            for (TDataLink* link : links_)
                if (link->Detail() == d)
                    throw EDatabaseError(QStringLiteral("Circular datalinks are not allowed"));
        }
    }
    if (dataSet_) {
        auto& list = dataSet_->dataSources_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        RemoveFreeNotification(dataSet_);
    }
    dataSet_ = dataSet;
    if (dataSet) {
        dataSet->dataSources_.push_back(this);
        // The free notification lets Notification drop dataSet_ when that data set is freed.
        FreeNotification(dataSet);
    }
    DataEvent(TDataEvent::ActiveChanged);
}

void TDataSource::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    enabled_ = enabled;
    DataEvent(TDataEvent::ActiveChanged);
}

void TDataSource::Notification(TComponent* component, TOperation operation)
{
    TComponent::Notification(component, operation);
    // A freed data set is removed from the link, and the links are told that the source is now
    // inactive.
    if (operation == opRemove && component && component == dataSet_) {
        auto& list = dataSet_->dataSources_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        dataSet_ = nullptr;
        DataEvent(TDataEvent::ActiveChanged);
    }
}

void TDataSource::DataEvent(TDataEvent event)
{
    // A link may leave while it is told; walk a copy and skip the departed.
    const auto links = links_;
    for (TDataLink* link : links)
        if (std::find(links_.begin(), links_.end(), link) != links_.end())
            link->Notify(event);
}

}  // namespace lum
