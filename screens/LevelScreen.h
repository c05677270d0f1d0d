#pragma once
// The level map: the mascot's plane and thirteen rocking level pictures joined by ropes on a horizontally
// scrolling strip, over a fixed background, with the settings button in the top right corner.

#include <vector>

#include "engine/events.h"
#include "engine/layer.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "shell/input_gate.h"
#include "shell/levels.h"
#include "shell/screen_shape.h"

/// The level map screen. Its background's opacity is the input gate (taps count only at 255) and its tag
/// records what the parental gate was opened for (1 = settings). Popups are added to it at z-order 50; the
/// parental gate's hand-back says whether to open the settings popup. The wheel, a sideways swipe and the arrow
/// keys scroll the map as a drag of the same length would.
class LevelScreen : public engine::Layer, public screenshape::Reshapeable {
public:
    /// Number of level pictures on the map; item 0 is the plane, items 1 to 13 the levels.
    static constexpr int kLevelCount = levels::kLevelCount;
    /// Z-order of the popups this screen opens (chooser, parental gate, settings popup).
    static constexpr int kPopupZOrder = 50;

    /// A scene holding one LevelScreen (left empty if the layer cannot be built).
    static engine::Ref<engine::Scene> createScene();

    LevelScreen() = default;  // use createScene(); public for makeRef
    /// A map that opens centred on item `centredItem` (0 = plane, 1 to 13 = a level) with no greeting: the
    /// map built again in place for a new window shape.
    explicit LevelScreen(int centredItem) : rebuiltAt_(centredItem) {}
    bool init() override;

    /// Whenever no popup is open: the map is built again at the item now nearest the middle of the view.
    [[nodiscard]] bool canRebuildForNewShape() const override;
    [[nodiscard]] engine::Ref<engine::Scene> rebuildForNewShape() const override;

    /// Centres item `level` (0 = plane, 1 to 13 = a level) in the view, at once when `jump` is true, else by a
    /// 0.3 s scroll; then fades the background to full opacity, which opens the input gate (for a level outside
    /// 0 to 13 only the gate opens).
    void setLevel(int level, bool jump);
    /// The plane's mascot waves with a random greeting and the map then scrolls to level 1; nothing if the
    /// mascot is already waving.
    void sayHello();
    /// Creates and registers the (non-swallowing) touch listener and the key listener.
    void registerTouch();
    /// Called by a popup of this screen when it closes: the input opens 1.0 s later, unless a parental gate has
    /// just passed (read from and cleared in isParentalControlPermitted), whose guarded popup follows.
    void closeAnyPopup();

private:
    void addBackgroundAndSettingsButton();
    /// Plane, levels and ropes in the container; the map's width follows the pictures' widths.
    void buildMap();
    void addPlane();
    void addLevels();
    void addRopes();
    /// The horizontal scroll view over the container, added last so that it is drawn on top.
    void addScrollView(const engine::Ref<engine::Layer>& container);

    /// Centres item `level` at once or by a 0.3 s scroll; nothing for an item the map does not have.
    void scrollTo(int level, bool jump);
    /// The greeting's end: the scroll to level 1, leaving a gate that a press closed alone.
    void endGreeting();
    /// Moves the map as a drag of `amount` would (the larger of its two axes, forwards to the right); taken
    /// only while the input gate is open and no popup covers the map.
    bool onScrolled(engine::Vec2 amount);
    /// Index of the item nearest the middle of the view.
    [[nodiscard]] int centredItem() const;
    [[nodiscard]] bool hasPopup() const;
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    /// Index of the first item (0 to 13) whose box contains the layer point, or -1.
    [[nodiscard]] int itemAt(engine::Vec2 layerPoint) const;
    void openItem(int index);
    /// The chooser of the level just tapped, built at the tap so that the frame that shows it only adds it.
    [[nodiscard]] engine::Ref<engine::Layer> buildChooser();
    /// Shows the chooser built at the tap.
    void openChooser();
    void openParentalControl();
    void openSettingPopup();

    // Non-owning references to nodes of this layer's tree.
    engine::Sprite* background_ = nullptr;
    /// Kept in the background's opacity.
    InputGate gate_;
    engine::Sprite* settingsButton_ = nullptr;
    engine::ScrollView* scrollView_ = nullptr;
    engine::Layer* container_ = nullptr;
    /// Index 0 the plane, 1 to 13 the levels; retained here as well as by the container.
    std::vector<engine::Ref<engine::Sprite>> items_;
    /// How much wider than the design width the view and the map are on phones (design units; 0 on tablets).
    float widening_ = 0.0F;
    /// Where the current touch began, in this layer's coordinates (tells a tap from a scroll).
    engine::Vec2 touchStart_;
    /// The latest touch point, in this layer's coordinates.
    engine::Vec2 touchPoint_;
    engine::Ref<engine::TouchListener> touchListener_;
    engine::Ref<engine::KeyListener> keyListener_;
    engine::Ref<engine::ScrollListener> scrollListener_;
    /// The item a map built again for a new window shape opens at, or -1 for a map opened as usual.
    int rebuiltAt_ = -1;
    /// The chooser built at a tap on a level, until it is shown 0.31 s later.
    engine::Ref<engine::Layer> chooser_;
};
