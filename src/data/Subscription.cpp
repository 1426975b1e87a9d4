/*
 * Ends or transfers an observer's registration through a weak pointer to the dataset's list, which
 * is locked before each use so that a destroyed dataset is simply skipped.
 */
#include "Subscription.h"

#include <algorithm>

namespace korva::data {

bool ObserverList::contains(int id) const {
    return std::any_of(entries.begin(), entries.end(), [id](const auto& entry) { return entry.first == id; });
}

Subscription::Subscription(Subscription&& other) noexcept
    : observers_(std::move(other.observers_)), id_(std::exchange(other.id_, 0)) {}

Subscription& Subscription::operator=(Subscription&& other) noexcept {
    if (this != &other) {
        // The present registration is removed first; otherwise its entry would stay in the list
        // with no handle left to remove it.
        reset();
        observers_ = std::move(other.observers_);
        id_ = std::exchange(other.id_, 0);
    }
    return *this;
}

void Subscription::reset() noexcept {
    if (const auto observers = observers_.lock())
        std::erase_if(observers->entries, [id = id_](const auto& entry) { return entry.first == id; });
    observers_.reset();
    id_ = 0;
}

bool Subscription::active() const {
    const auto observers = observers_.lock();
    return observers && observers->contains(id_);
}

}  // namespace korva::data
