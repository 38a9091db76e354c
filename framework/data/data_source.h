// TDataSource joins a data set to the things that follow it (master-detail
// links, data-aware controls) through TDataLink objects.
#pragma once

#include "framework/core/component.h"

#include <functional>
#include <vector>

namespace lum {

class TDataSet;
class TDataSource;

enum class TDataEvent { ActiveChanged, Scrolled, DataSetChanged };

// Follows the data set of one data source. The link tells its owner when the
// data set opens, closes, moves or is read again.
class TDataLink {
public:
    TDataLink() = default;
    TDataLink(const TDataLink&) = delete;
    TDataLink& operator=(const TDataLink&) = delete;
    virtual ~TDataLink();

    TDataSource* DataSource() const { return dataSource_; }
    void SetDataSource(TDataSource* source);
    TDataSet* DataSet() const;
    // A source that is enabled, with a data set that is open.
    bool Active() const;
    // The data set this link drives as a detail; nullptr for other links.
    virtual TDataSet* Detail() const { return nullptr; }

protected:
    virtual void ActiveChanged() {}
    virtual void RecordChanged() {}  // the data set moved or was read again

private:
    friend class TDataSource;
    void Notify(TDataEvent event);

    TDataSource* dataSource_ = nullptr;
};

class TDataSource : public TComponent {
    LUM_OBJECT(TDataSource, TComponent)
public:
    explicit TDataSource(TComponent* owner);
    ~TDataSource() override;

    TDataSet* DataSet() const { return dataSet_; }
    // EDatabaseError when a master chain through this source would close a circle.
    void SetDataSet(TDataSet* dataSet);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    void Notification(TComponent* component, TOperation operation) override;

private:
    friend class TDataLink;
    friend class TDataSet;
    void DataEvent(TDataEvent event);

    TDataSet* dataSet_ = nullptr;
    bool enabled_ = true;
    std::vector<TDataLink*> links_;
};

// The link of a detail data set to its master: every change of the master's
// state or row calls the detail's handler.
class TMasterDataLink : public TDataLink {
public:
    TMasterDataLink(TDataSet* detail, std::function<void()> masterChanged)
        : detail_(detail), masterChanged_(std::move(masterChanged))
    {
    }
    TDataSet* Detail() const override { return detail_; }

protected:
    void ActiveChanged() override { masterChanged_(); }
    void RecordChanged() override { masterChanged_(); }

private:
    TDataSet* detail_;
    std::function<void()> masterChanged_;
};

}  // namespace lum
