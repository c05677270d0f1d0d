#pragma once
// Touch, key and scroll input: listeners attached to nodes, asked in drawing order from the top.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/ref.h"
#include "engine/types.h"

namespace engine {

class Node;
class EventDispatcher;

/// One finger's touch, in design (world) coordinates, y up.
struct Touch {
    int id = 0;
    Vec2 location;
    Vec2 previousLocation;
    Vec2 startLocation;
};

/// Key codes the game cares about; the Android back key has its own code.
enum class KeyCode : std::uint8_t { Back, Escape, Other };

/// Base of listeners: attached to one node and active while that node is in the running scene.
class EventListener : public RefCounted {
public:
    [[nodiscard]] Node* owner() const { return owner_; }
    void setEnabled(bool e) { enabled_ = e; }
    [[nodiscard]] bool isEnabled() const { return enabled_; }

private:
    friend class EventDispatcher;
    Node* owner_ = nullptr;  // non-owning; the dispatcher drops the listener when the owner leaves the scene
    EventDispatcher* dispatcher_ = nullptr;  // the dispatcher holding it, while it is added
    std::uint32_t slot_ = 0;                 // its place in the dispatcher's list
    std::uint32_t ownerSlot_ = 0;            // its place in the owner's list of listeners
    bool enabled_ = true;
    bool removed_ = false;
    bool pending_ = false;  // added while an event was being delivered: asked from the next event on
};

/// A one-by-one touch listener. onBegan answers whether it claims the touch; only a claiming listener gets that
/// touch's moves, end or cancel. A claiming listener that swallows stops the touch from reaching lower listeners.
class TouchListener : public EventListener {
public:
    static Ref<TouchListener> create();
    std::function<bool(const Touch&)> onBegan;
    std::function<void(const Touch&)> onMoved;
    std::function<void(const Touch&)> onEnded;
    std::function<void(const Touch&)> onCancelled;
    bool swallowTouches = false;
};

/// Receives every key release.
class KeyListener : public EventListener {
public:
    static Ref<KeyListener> create();
    std::function<void(KeyCode)> onReleased;
};

/// Receives wheel, trackpad and arrow-key scrolls, in design units: x positive towards the right end of the
/// content, y positive towards its bottom. Listeners are asked from the top, as touches are; the first that
/// answers true takes the scroll and no listener below sees it.
class ScrollListener : public EventListener {
public:
    static Ref<ScrollListener> create();
    std::function<bool(Vec2 amount)> onScrolled;
};

/// Delivers touches, keys and scrolls to listeners by scene-graph priority: the owner drawn last is asked first.
/// Listeners added or removed while an event is being delivered take effect after that event. Each node lists
/// its own listeners, so removing one, or all of a node's, takes constant time per listener; a removed
/// listener leaves a hole in the dispatcher's list that is closed up once holes outnumber listeners.
class EventDispatcher {
public:
    void addListener(const Ref<EventListener>& listener, Node* owner);
    void removeListener(EventListener* listener);
    /// Drops every listener owned by `node` (called when it leaves the running scene).
    void removeListenersFor(const Node* node);
    void removeAll();

    void touchBegan(const Touch& t);
    void touchMoved(const Touch& t);
    void touchEnded(const Touch& t);
    void touchCancelled(const Touch& t);
    void keyReleased(KeyCode key);
    /// Offers a scroll to the scroll listeners from the top until one takes it; true when one did.
    bool scrolled(Vec2 amount);

    [[nodiscard]] std::size_t listenerCount() const;

    /// While a subtree leaves the scene the holes of its listeners are closed up once at the end. Calls nest.
    void holdCompaction() { ++holding_; }
    void releaseCompaction() {
        --holding_;
        compactIfSparse();
    }

private:
    enum class Phase : std::uint8_t { Moved, Ended, Cancelled };
    /// A listener about to be asked, with its owner kept alive and the owner's drawing order.
    template <class L>
    struct Delivery {
        Ref<L> listener;
        Ref<Node> owner;
        int order = 0;
    };
    template <class L>
    [[nodiscard]] std::vector<Delivery<L>> ordered() const;
    std::vector<Ref<TouchListener>>* claimersOf(int id);
    void deliverToClaimers(const Touch& t, Phase phase);
    void applyPending();
    /// Takes the listener off its owner's list and marks it removed; its place here is emptied by the caller.
    static void unlistFromOwner(EventListener& listener);
    void compactIfSparse();

    std::vector<Ref<EventListener>> listeners_;  // in order of addition; null where one was removed
    std::vector<std::pair<int, std::vector<Ref<TouchListener>>>> claims_;  // touch id -> claiming listeners
    int delivering_ = 0;
    int holding_ = 0;  // holdCompaction calls not yet released
    std::size_t holes_ = 0;
    std::vector<EventListener*> pendingAdds_;  // added during the event being delivered (also in listeners_)
};

}  // namespace engine
