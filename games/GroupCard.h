#pragma once
// Group the cards: sort the tray cards into the groups of two head cards, four places each, two objects a turn.

#include <array>
#include <vector>

#include "engine/ref.h"
#include "engine/sprite.h"
#include "games/DragGame.h"

/// The third game (game number 3). Three turns of two objects: two heads drop in and turn up, four faded places
/// around each, and eight tray cards in two batches of four to be dragged onto the places of their object.
class GroupCard : public DragGame {
public:
    /// Group cards per turn: head A, its four places, head B, its four places.
    static constexpr int kGroupCardCount = 10;
    /// Tray cards per turn: two batches of four.
    static constexpr int kTrayCardCount = 8;
    /// Tag of a filled place.
    static constexpr int kFilledTag = 111;
    /// A head's tag is its object number plus this.
    static constexpr int kHeadTagOffset = 200;

    /// A scene holding one new grouping game (the chooser, the pair game's Next, RePlay).
    static engine::Ref<engine::Scene> createScene();

    GroupCard();  // use createScene(); public for makeRef

    /// With false: the next turn, or the card review when no objects are left. With true: the turn's second batch
    /// rises into the tray.
    void openCard(bool secondBatch);
    /// Slides each finished group into its head, turns the heads away and schedules the next turn.
    void closeCard();

    /// Where group card `index` stands in a turn (0 head A, 1-4 its places, 5 head B, 6-9 its places).
    [[nodiscard]] engine::Vec2 groupSlot(int index) const { return groupSlots_.at(static_cast<std::size_t>(index)); }
    /// Object numbers still to be dealt, two per turn.
    [[nodiscard]] const std::vector<int>& gameObjects() const { return gameObjects_; }
    /// Index in the tray of the card being dragged, -1 when none.
    [[nodiscard]] int heldCard() const;

protected:
    void buildGame() override;
    /// The first turn, a second after construction, and each next turn.
    void beginTurn() override { openCard(false); }
    bool gameTouchBegan(const GameTouch& touch) override;
    void showHint() override;
    [[nodiscard]] const std::vector<engine::Ref<engine::Sprite>>& dragTargets() const override { return groupCards_; }
    void rightMove(engine::Sprite& held, engine::Sprite& place) override;
    [[nodiscard]] engine::Vec2 homeOf(const engine::Sprite& held) const override;
    [[nodiscard]] std::optional<int> releasedZOrder() const override;

private:
    void dealGroups(int objectA, int objectB);
    void dealTray(const std::vector<int>& objects, int firstCard, bool rise);
    /// A turned-up head under the point speaks its object (at most once a second); true when it spoke.
    bool headSpeaks(engine::Vec2 point);
    /// Tray position `slot` (0-3), where a card of either batch rests.
    [[nodiscard]] engine::Vec2 trayPosition(int slot) const;
    /// Where tray cards wait before they rise: below the visible bottom of the window.
    [[nodiscard]] float riseStartY() const;
    [[nodiscard]] int filledPlaceCount() const;

    /// Positions of the ten group cards (see groupSlot).
    std::array<engine::Vec2, kGroupCardCount> groupSlots_{};
    std::vector<int> gameObjects_;
    /// Scale of the places and the tray cards.
    float cardScale_ = 0.7F;
    /// One card per group slot, same index (retained).
    std::vector<engine::Ref<engine::Sprite>> groupCards_;
    /// 0-3 the first batch of a turn, 4-7 the second (retained).
    std::vector<engine::Ref<engine::Sprite>> trayCards_;
};
