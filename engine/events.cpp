// Touch, key and scroll listeners and their dispatch by scene-graph priority (the node drawn last is asked first).

#include "engine/events.h"

#include <algorithm>
#include <unordered_map>

#include "engine/director.h"
#include "engine/node.h"

namespace engine {

// Keeps input listeners in one list and passes touches, keys and scrolls to them from the topmost
// node down. An event first takes a snapshot of the eligible listeners, sorted by a fresh walk of
// the running scene, and callbacks run from that snapshot, so they may add or remove listeners
// freely. A touch's later phases skip the sorting and go to the listeners recorded as claiming it
// when it began. Changes made during delivery are settled when the outermost delivery ends, which
// a nesting counter detects.
Ref<TouchListener> TouchListener::create() {
    return makeRef<TouchListener>();
}

Ref<KeyListener> KeyListener::create() {
    return makeRef<KeyListener>();
}

Ref<ScrollListener> ScrollListener::create() {
    return makeRef<ScrollListener>();
}

namespace {

/// Drawing order of every node of the running scene: children with negative z before their parent.
void numberInDrawingOrder(const Node& node, std::unordered_map<const Node*, int>& order, int& next) {
    const auto& kids = node.children();
    std::size_t i = 0;
    for (; i < kids.size() && kids[i]->localZOrder() < 0; ++i) {
        numberInDrawingOrder(*kids[i], order, next);
    }
    order[&node] = next++;
    for (; i < kids.size(); ++i) {
        numberInDrawingOrder(*kids[i], order, next);
    }
}

}  // namespace

// Ignores a null listener, a null owner and a listener that already has an owner, so a listener
// sits in at most one place. Removal clears the owner, after which it can be added again.
void EventDispatcher::addListener(const Ref<EventListener>& listener, Node* owner) {
    if (!listener || owner == nullptr || listener->owner_ != nullptr) {
        return;
    }
    listener->owner_ = owner;
    listener->dispatcher_ = this;
    listener->removed_ = false;
    listener->ownerSlot_ = static_cast<std::uint32_t>(owner->ownListeners_.size());
    owner->ownListeners_.push_back(listener.get());
    listener->slot_ = static_cast<std::uint32_t>(listeners_.size());
    listener->pending_ = delivering_ > 0;
    if (listener->pending_) {
        pendingAdds_.push_back(listener.get());
    }
    listeners_.push_back(listener);
}

// Constant-time removal: the owner's last listener moves into the freed place and takes over its
// index. When the listener is itself the last, it is written onto itself and then popped.
void EventDispatcher::unlistFromOwner(EventListener& listener) {
    auto& own = listener.owner_->ownListeners_;
    EventListener* moved = own.back();
    own[listener.ownerSlot_] = moved;
    moved->ownerSlot_ = listener.ownerSlot_;
    own.pop_back();
    listener.owner_ = nullptr;
    listener.dispatcher_ = nullptr;
    listener.removed_ = true;
    listener.pending_ = false;
}

void EventDispatcher::removeListener(EventListener* listener) {
    if (listener == nullptr || listener->removed_ || listener->owner_ == nullptr || listener->dispatcher_ != this) {
        return;
    }
    if (listener->pending_) {
        // pendingAdds_ holds plain pointers, so the entry must go before the listener can be
        // destroyed.
        std::erase(pendingAdds_, listener);
    }
    unlistFromOwner(*listener);
    ++holes_;
    // Whoever is delivering an event holds the listeners it asks, so the place can be emptied at once (which
    // may destroy the listener: nothing of it is used after this).
    const Ref<EventListener> keep = std::move(listeners_[listener->slot_]);
    listeners_[listener->slot_].reset();
    if (delivering_ == 0) {
        applyPending();
    }
}

void EventDispatcher::removeListenersFor(const Node* node) {
    if (node->ownListeners_.size() == 1) {
        removeListener(node->ownListeners_.front());
        return;
    }
    // Works on a copy because each removal reorders and shortens the owner's own list.
    const std::vector<EventListener*> mine(node->ownListeners_.begin(), node->ownListeners_.end());
    for (EventListener* l : mine) {
        removeListener(l);
    }
}

void EventDispatcher::removeAll() {
    // Owners hold plain pointers to their listeners, so these are unlisted before the references
    // are dropped. The delivery and hold counters stay as they are, because calls still in
    // progress will count them down.
    for (const auto& l : listeners_) {
        if (l && l->owner_ != nullptr) {
            unlistFromOwner(*l);
        }
    }
    listeners_.clear();
    pendingAdds_.clear();
    claims_.clear();
    holes_ = 0;
}

// Closes up once holes make up at least half the places: with 10 places, 4 holes stay and 5 are
// removed. Survivors keep their order of addition, which breaks ties in ordered(), and get new
// slot numbers because removal finds them by slot.
void EventDispatcher::compactIfSparse() {
    if (holding_ > 0 || holes_ == 0 || holes_ * 2 < listeners_.size()) {
        return;
    }
    std::erase_if(listeners_, [](const Ref<EventListener>& l) { return !l; });
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
        listeners_[i]->slot_ = static_cast<std::uint32_t>(i);
    }
    holes_ = 0;
}

void EventDispatcher::applyPending() {
    for (EventListener* l : pendingAdds_) {
        l->pending_ = false;  // a removed one is no longer here but is kept alive by whoever removed it
    }
    pendingAdds_.clear();
    // A removed listener must not keep a claim, or the claim's reference would hold it until the
    // touch ended.
    for (auto& [id, claimers] : claims_) {
        std::erase_if(claimers, [](const Ref<TouchListener>& l) { return l->removed_; });
    }
    compactIfSparse();
}

template <class L>
std::vector<EventDispatcher::Delivery<L>> EventDispatcher::ordered() const {
    std::vector<Delivery<L>> out;
    for (const auto& l : listeners_) {
        if (!l || l->removed_ || l->pending_ || l->owner_ == nullptr || !l->owner_->isRunning()) {
            continue;
        }
        if (auto* typed = dynamic_cast<L*>(l.get())) {
            out.push_back(Delivery<L>{Ref<L>(typed), Ref<Node>(l->owner_), 0});
        }
    }
    if (out.empty()) {
        return out;
    }
    std::unordered_map<const Node*, int> order;
    if (Scene* scene = Director::instance().runningScene()) {
        int next = 0;
        numberInDrawingOrder(*scene, order, next);
    }
    for (auto& d : out) {
        const auto it = order.find(d.owner.get());
        // A running owner that the walk did not reach gets -1 and is asked after all numbered
        // ones.
        d.order = it != order.end() ? it->second : -1;
    }
    // Stable, so listeners with the same owner are asked in the order they were added.
    std::stable_sort(out.begin(), out.end(), [](const auto& x, const auto& y) { return x.order > y.order; });
    return out;
}

std::vector<Ref<TouchListener>>* EventDispatcher::claimersOf(int id) {
    for (auto& [touchId, claimers] : claims_) {
        if (touchId == id) {
            return &claimers;
        }
    }
    return nullptr;
}

void EventDispatcher::touchBegan(const Touch& t) {
    ++delivering_;
    std::vector<Ref<TouchListener>>* existing = claimersOf(t.id);
    if (existing != nullptr) {
        existing->clear();  // a new touch with the id of one that never ended replaces it
    }
    std::vector<Ref<TouchListener>> claimed;
    for (const auto& d : ordered<TouchListener>()) {
        // Checked again here because an earlier callback in this event may have disabled the
        // listener or taken its owner out of the scene.
        if (!d.listener->isEnabled() || !d.owner->isRunning() || !d.listener->onBegan) {
            continue;
        }
        if (d.listener->onBegan(t)) {
            claimed.push_back(d.listener);
            if (d.listener->swallowTouches) {
                break;
            }
        }
    }
    if (!claimed.empty()) {
        // Looked up afresh, since callbacks may have changed claims_ and left the earlier pointer
        // stale. Storing the claims before applyPending lets it drop claimers that were removed
        // meanwhile.
        if (auto* c = claimersOf(t.id)) {
            *c = std::move(claimed);
        } else {
            claims_.emplace_back(t.id, std::move(claimed));
        }
    }
    if (--delivering_ == 0) {
        applyPending();
    }
}

void EventDispatcher::deliverToClaimers(const Touch& t, Phase phase) {
    std::vector<Ref<TouchListener>>* list = claimersOf(t.id);
    if (list == nullptr) {
        return;
    }
    ++delivering_;
    // Copied before the entry is erased and before callbacks can alter claims_. For an end or
    // cancel the claim goes first, so a touch begun with the same id inside a callback keeps its
    // new claim.
    const std::vector<Ref<TouchListener>> claimers = *list;
    if (phase != Phase::Moved) {
        std::erase_if(claims_, [&t](const auto& entry) { return entry.first == t.id; });
    }
    for (const Ref<TouchListener>& l : claimers) {
        if (l->removed_ || l->owner_ == nullptr || !l->owner_->isRunning() || !l->isEnabled()) {
            continue;
        }
        const Ref<Node> owner(l->owner_);
        const auto& fn = phase == Phase::Moved ? l->onMoved : phase == Phase::Ended ? l->onEnded : l->onCancelled;
        if (fn) {
            fn(t);
        }
    }
    if (--delivering_ == 0) {
        applyPending();
    }
}

void EventDispatcher::touchMoved(const Touch& t) {
    deliverToClaimers(t, Phase::Moved);
}

void EventDispatcher::touchEnded(const Touch& t) {
    deliverToClaimers(t, Phase::Ended);
}

void EventDispatcher::touchCancelled(const Touch& t) {
    deliverToClaimers(t, Phase::Cancelled);
}

void EventDispatcher::keyReleased(KeyCode key) {
    ++delivering_;
    for (const auto& d : ordered<KeyListener>()) {
        if (d.listener->isEnabled() && d.owner->isRunning() && d.listener->onReleased) {
            d.listener->onReleased(key);
        }
    }
    if (--delivering_ == 0) {
        applyPending();
    }
}

// The enabled and running checks come before the call, and the first listener that answers true
// ends the search.
bool EventDispatcher::scrolled(Vec2 amount) {
    ++delivering_;
    bool taken = false;
    for (const auto& d : ordered<ScrollListener>()) {
        if (d.listener->isEnabled() && d.owner->isRunning() && d.listener->onScrolled &&
            d.listener->onScrolled(amount)) {
            taken = true;
            break;
        }
    }
    if (--delivering_ == 0) {
        applyPending();
    }
    return taken;
}

std::size_t EventDispatcher::listenerCount() const {
    // Counts disabled and pending listeners too; 10 places with 3 holes give 7.
    return listeners_.size() - holes_;
}

}  // namespace engine
