#pragma once
// A subscription to a dataset's changes, held by whoever observes it (a widget, a grid model).
//
// It ends when it is destroyed or reset, and when the dataset is destroyed. Either side may go
// first: a window's datasets are often its members, destroyed before the widgets Qt deletes as
// the window's children, and a subscription that outlives its dataset ends without touching it.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace korva::data {

enum class DataSetChange;

// The observers of one dataset. The dataset owns it; its subscriptions hold it weakly, so they
// know when the dataset has gone.
struct ObserverList {
    using Observer = std::function<void(DataSetChange)>;
    std::vector<std::pair<int, std::shared_ptr<const Observer>>> entries;
    int nextId = 1;

    bool contains(int id) const;
};

class Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<ObserverList> observers, int id) : observers_(std::move(observers)), id_(id) {}
    ~Subscription() { reset(); }
    Subscription(Subscription&& other) noexcept;
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;

    // No more calls from now on. Nothing to undo when the dataset has gone.
    void reset() noexcept;
    // Subscribed to a dataset that still exists.
    bool active() const;

  private:
    std::weak_ptr<ObserverList> observers_;
    int id_ = 0;
};

}  // namespace korva::data
