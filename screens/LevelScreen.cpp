// The level map's construction, scrolling, greeting, tap handling and the hand-offs to its popups.
#include "screens/LevelScreen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/random.h"
#include "screens/ParentalControl.h"
#include "screens/SettingPopup.h"
#include "screens/SubLevelScreen.h"
#include "shell/asset_names.h"
#include "shell/button_press.h"
#include "shell/input_gate.h"
#include "shell/preload_plan.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace {

/// The background's tag once the settings button has been pressed: it records what the parental gate was
/// opened for (the gate's own hand-back says whether to open it).
constexpr int kSettingsRequest = 1;
/// Tag of the plane's waving mascot.
constexpr int kHelloTag = 111;
/// Widening of the map on phones, in units of phonePosChange.
constexpr float kWideningFactor = 3.25F;
/// Gap between neighbouring items on the map, design units.
constexpr float kItemGap = 30.0F;
constexpr float kLevelScale = 0.75F;
constexpr int kLevelZOrder = 1;
/// Ropes are drawn behind the plane and levels: the all-ones value is z-order -1.
constexpr std::uint32_t kRopeZOrder = std::numeric_limits<std::uint32_t>::max();
constexpr float kRopeOverlap = 30.0F;
constexpr float kRopeFrameSeconds = 0.2F;
constexpr float kFrameSeconds = 0.1F;

constexpr float kPlaneRockSeconds = 2.0F;
constexpr float kLevelRockSeconds = 1.0F;
constexpr float kLevelRockDegrees = 2.0F;

constexpr float kScrollSeconds = 0.3F;
constexpr float kGateOpenSeconds = 0.33F;
constexpr float kAfterPopupGateSeconds = 1.0F;
constexpr float kChooserDelaySeconds = 0.31F;
/// A closing popup removes itself 0.5 s after it tells the map; a little later it is surely gone.
constexpr float kPopupGoneSeconds = 0.55F;
constexpr float kListenerDelaySeconds = 1.0F;
constexpr float kHelloDelaySeconds = 1.0F;
/// A touch that moved this far in x or more is a scroll, not a tap (design units).
constexpr float kTapSlop = 15.0F;

engine::Animation animation(std::vector<std::string> names, float secondsPerFrame) {
    engine::Animation a;
    a.frames = std::move(names);
    a.delayPerFrame = secondsPerFrame;
    return a;
}

std::string ropeFrame(int frame) {
    return "LevelRope_" + std::to_string(frame) + ".png";
}
std::string planeHelloFrame(int frame) {
    return "LS_Plane_Hello_" + std::to_string(frame) + ".png";
}

/// A rope swings through its frames forever; neighbouring ropes swing in opposite phase.
engine::Animation ropeSwing(bool evenRope) {
    const std::vector<int> order =
        evenRope ? std::vector<int>{1, 2, 3, 4, 5, 4, 3, 2} : std::vector<int>{5, 4, 3, 2, 1, 2, 3, 4};
    std::vector<std::string> names;
    names.reserve(order.size());
    for (int f : order) {
        names.push_back(ropeFrame(f));
    }
    return animation(std::move(names), kRopeFrameSeconds);
}

/// Frame 1, twice the frames 2, 3, 4, 3, 2, 1, then frame 0 (14 frames, 1.4 s).
engine::Animation planeWave() {
    std::vector<std::string> names{planeHelloFrame(1)};
    for (int round = 0; round < 2; ++round) {
        for (int f : {2, 3, 4, 3, 2, 1}) {
            names.push_back(planeHelloFrame(f));
        }
    }
    names.push_back(planeHelloFrame(0));
    return animation(std::move(names), kFrameSeconds);
}

engine::Ref<engine::Action> rockForever(float seconds, float firstDegrees, float secondDegrees) {
    return engine::RepeatForever::create(engine::Sequence::create({
        engine::RotateTo::create(seconds, firstDegrees),
        engine::RotateTo::create(seconds, secondDegrees),
    }));
}

}  // namespace

engine::Ref<engine::Scene> LevelScreen::createScene() {
    return createSceneWith<LevelScreen>();
}

bool LevelScreen::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    screenlayout::applyPhoneScale(*this);
    addBackgroundAndSettingsButton();
    engine::Ref<engine::Layer> container = engine::Layer::create();
    container_ = container.get();
    buildMap();
    addScrollView(container);

    if (rebuiltAt_ >= 0) {  // the same visit, built again for a new window shape: no second greeting
        setLevel(rebuiltAt_, true);
    } else {
        if (whichLevel == 0) {  // first visit since launch
            scheduleOnce([this] { sayHello(); }, kHelloDelaySeconds, "sayHello");
        }
        setLevel(whichLevel, true);
    }
    scheduleOnce([this] { registerTouch(); }, kListenerDelaySeconds, "registerTouch");
    preloadplan::whileMapWaits();
    return true;
}

void LevelScreen::addBackgroundAndSettingsButton() {
    using screenlayout::pick;
    background_ = createSprite(this, "Level_BG.jpg", screenlayout::designCentre(), 0, 1.0F, 1.0F);
    gate_ = InputGate(background_);
    gate_.close();

    // The button belongs in the top right corner: on phones it moves outwards along the long axis, which the
    // screen's phone scaling shrinks (x in landscape, y in portrait).
    const bool landscape = screenlayout::isLandscape();
    const float x = pick(969.0F, 713.0F) + (landscape ? phonePosChange : 0.0F);
    const float y = pick(713.0F, 969.0F) + (landscape ? 0.0F : phonePosChange);
    settingsButton_ = createSprite(this, "Button_Settings.png", {x, y}, 0, 1.0F, 1.0F);
}

void LevelScreen::buildMap() {
    widening_ = kWideningFactor * phonePosChange;
    addPlane();
    addLevels();
    addRopes();

    const engine::Sprite& lastLevel = *items_.back();
    container_->setContentSize({lastLevel.position().x + screenlayout::designCentre().x + widening_ * 0.5F,
                                screenlayout::pick(768.0F, 1024.0F)});
}

void LevelScreen::addPlane() {
    const engine::Vec2 centre = screenlayout::designCentre();
    engine::Sprite* plane =
        createSprite(container_, "LS_Plane.png", {centre.x + widening_ * 0.5F, centre.y}, 0, 1.0F, 1.0F);
    items_.emplace_back(plane);

    // Children in the plane's own coordinates (origin at its bottom left).
    engine::Sprite* hello = createSprite(plane, planeHelloFrame(0), {197.01F, 307.09F}, 0, 1.0F, 1.0F);
    hello->setTag(kHelloTag);
    engine::Sprite* fan = createSprite(plane, "LS_Plane_Fan_1.png", {13.71F, 181.14F}, 0, 1.0F, 1.0F);
    fan->runAction(engine::RepeatForever::create(engine::Animate::create(
        animation({"LS_Plane_Fan_2.png", "LS_Plane_Fan_3.png", "LS_Plane_Fan_1.png"}, kFrameSeconds))));

    plane->runAction(rockForever(kPlaneRockSeconds, -5.0F, 2.5F));
}

void LevelScreen::addLevels() {
    for (int n = 1; n <= kLevelCount; ++n) {
        const engine::Sprite& previous = *items_.back();
        const engine::Vec2 at{previous.position().x + previous.contentSize().width + kItemGap, previous.position().y};
        engine::Sprite* level =
            createSprite(container_, assetname::levelPicture(n), at, kLevelZOrder, kLevelScale, kLevelScale);
        items_.emplace_back(level);
        const float first = (n % 2 == 1) ? kLevelRockDegrees : -kLevelRockDegrees;
        level->runAction(rockForever(kLevelRockSeconds, first, -first));
    }
}

void LevelScreen::addRopes() {
    for (int k = 0; k < kLevelCount; ++k) {
        const engine::Sprite& from = *items_[static_cast<std::size_t>(k)];
        const float x = from.position().x + from.contentSize().width * 0.5F * from.scaleX() - kRopeOverlap;
        engine::Sprite* rope = createSprite(container_, ropeFrame(1), {x, from.position().y}, kRopeZOrder, 1.0F, 1.0F);
        rope->setAnchorPoint({0.0F, 0.5F});
        if (k == 0) {  // the plane's rope hangs a little lower and tilts up towards it
            rope->setPosition(rope->position() + engine::Vec2{-10.0F, -10.0F});
            rope->setRotation(rope->rotation() - 10.0F);
        }
        const bool even = k % 2 == 0;
        if (!even) {
            rope->setTexture(ropeFrame(5));
        }
        rope->runAction(engine::RepeatForever::create(engine::Animate::create(ropeSwing(even))));
    }
}

void LevelScreen::addScrollView(const engine::Ref<engine::Layer>& container) {
    using screenlayout::pick;
    const engine::Size viewSize{pick(1024.0F, 768.0F) + widening_, pick(768.0F, 1024.0F)};
    engine::Ref<engine::ScrollView> view = engine::ScrollView::create(viewSize, container);
    view->setPosition(-widening_ * 0.5F, 0.0F);
    view->setDirection(engine::ScrollDirection::Horizontal);
    view->setBounceable(false);
    addChild(view, 0);  // added last, so drawn above the background and the settings button
    scrollView_ = view.get();
}

void LevelScreen::setLevel(int level, bool jump) {
    scrollTo(level, jump);
    gate_.openAfter(kGateOpenSeconds);  // also for a level the map does not have, or the map stays shut
}

void LevelScreen::scrollTo(int level, bool jump) {
    if (level < 0 || level >= static_cast<int>(items_.size())) {
        return;
    }
    const float x =
        widening_ * 0.5F + screenlayout::designCentre().x - items_[static_cast<std::size_t>(level)]->position().x;
    if (jump) {
        container_->setPosition(x, 0.0F);
    } else {
        container_->runAction(engine::MoveTo::create(kScrollSeconds, {x, 0.0F}));
    }
}

void LevelScreen::endGreeting() {
    scrollTo(1, false);
    // A press during the greeting closed the gate for its popup, and a popup that closed started its own
    // opening: only a gate that is open already is renewed with the scroll.
    if (gate_.isOpen()) {
        gate_.openAfter(kGateOpenSeconds);
    }
}

void LevelScreen::sayHello() {
    engine::Node* hello = items_.front()->childByTag(kHelloTag);
    if (hello == nullptr || hello->numberOfRunningActions() > 0) {
        return;
    }
    hello->runAction(engine::Sequence::create({
        engine::CallFunc::create([] {
            const int variant = static_cast<int>(engine::random32() % 3U) + 1;
            playSound(assetname::helloVoice(variant));
        }),
        engine::Animate::create(planeWave()),
        engine::CallFunc::create([this] { endGreeting(); }),
    }));
}

void LevelScreen::registerTouch() {
    touchListener_ = engine::TouchListener::create();
    touchListener_->swallowTouches = false;  // the scroll view above needs the same touches
    touchListener_->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    touchListener_->onMoved = [this](const engine::Touch& t) { touchPoint_ = convertToNodeSpace(t.location); };
    touchListener_->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
    touchListener_->onCancelled = [this](const engine::Touch& t) { onTouchEnded(t); };
    engine::Director::instance().events().addListener(touchListener_, this);

    keyListener_ = engine::KeyListener::create();
    keyListener_->onReleased = [](engine::KeyCode) {};  // the back key does nothing on the map
    engine::Director::instance().events().addListener(keyListener_, this);

    scrollListener_ = engine::ScrollListener::create();
    scrollListener_->onScrolled = [this](engine::Vec2 amount) { return onScrolled(amount); };
    engine::Director::instance().events().addListener(scrollListener_, this);
}

bool LevelScreen::hasPopup() const {
    const auto& kids = children();
    return std::any_of(kids.begin(), kids.end(),
                       [](const engine::Ref<engine::Node>& child) { return child->localZOrder() == kPopupZOrder; });
}

bool LevelScreen::onScrolled(engine::Vec2 amount) {
    if (!gate_.isOpen() || hasPopup()) {
        return false;
    }
    // The amount in the strip's own units, axis by axis: the phone scaling makes a unit of the strip as long
    // across the window as up it, so a wheel turned some way moves the strip as a finger dragged that far across.
    const engine::Vec2 local = scrollView_->convertToNodeSpace(amount) - scrollView_->convertToNodeSpace({0.0F, 0.0F});
    // A horizontal strip: a vertical wheel scrolls it too, the wheel towards the player moving on to the right.
    const float forward = std::fabs(local.x) >= std::fabs(local.y) ? local.x : local.y;
    if (forward == 0.0F) {
        return false;
    }
    container_->stopAllActions();  // a scroll to a level under way gives way to the player's own
    // Scrolling forward shows what lies to the right: the strip moves left, as under a finger dragged left.
    const float drag = -forward;
    const float lo = scrollView_->minContainerOffset().x;
    const float hi = scrollView_->maxContainerOffset().x;
    const float x = std::clamp(container_->position().x + drag, std::min(lo, hi), hi);
    scrollView_->setContentOffset({x, container_->position().y});
    return true;
}

int LevelScreen::centredItem() const {
    const float middle = widening_ * 0.5F + screenlayout::designCentre().x - container_->position().x;
    int best = 0;
    for (std::size_t i = 1; i < items_.size(); ++i) {
        if (std::fabs(items_[i]->position().x - middle) <
            std::fabs(items_[static_cast<std::size_t>(best)]->position().x - middle)) {
            best = static_cast<int>(i);
        }
    }
    return best;
}

bool LevelScreen::canRebuildForNewShape() const {
    return !hasPopup();
}

engine::Ref<engine::Scene> LevelScreen::rebuildForNewShape() const {
    return createSceneWith<LevelScreen>(centredItem());
}

bool LevelScreen::onTouchBegan(const engine::Touch& touch) {
    const engine::Vec2 at = convertToNodeSpace(touch.location);
    touchPoint_ = at;
    if (!gate_.isOpen()) {
        return false;
    }
    if (settingsButton_->boundingBox().containsPoint(at)) {
        gate_.close();
        background_->setTag(kSettingsRequest);
        buttonpress::press(*settingsButton_, [this] { openParentalControl(); });
    } else {
        touchStart_ = at;
    }
    return true;
}

void LevelScreen::onTouchEnded(const engine::Touch& touch) {
    const engine::Vec2 at = convertToNodeSpace(touch.location);
    touchPoint_ = at;
    if (!gate_.isOpen() || std::fabs(touchStart_.x - at.x) >= kTapSlop) {
        return;
    }
    const int index = itemAt(at);
    if (index >= 0) {
        openItem(index);
    }
}

int LevelScreen::itemAt(engine::Vec2 layerPoint) const {
    const engine::Vec2 inContainer = container_->convertToNodeSpace(convertToWorldSpace(layerPoint));
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->boundingBox().containsPoint(inContainer)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void LevelScreen::openItem(int index) {
    gate_.close();
    TapItem();
    if (index >= 1) {
        whichLevel = index;
        playSound(assetname::levelNameVoice(whichLanguage, index));
        chooser_ = buildChooser();
        callAfter(*background_, kChooserDelaySeconds, [this] { openChooser(); });
    } else {
        sayHello();
    }
    setLevel(index, false);
}

engine::Ref<engine::Layer> LevelScreen::buildChooser() {
    engine::Ref<SubLevelScreen> chooser = engine::makeRef<SubLevelScreen>();
    chooser->onClosed = [this] { closeAnyPopup(); };
    return chooser->init() ? chooser : nullptr;
}

void LevelScreen::openChooser() {
    if (engine::Ref<engine::Layer> chooser = std::move(chooser_)) {
        addChild(chooser, kPopupZOrder);  // it sounds, fades in and takes input from here
    }
}

void LevelScreen::openParentalControl() {
    if (engine::Ref<ParentalControl> gate = ParentalControl::create()) {
        // The gate guards the settings popup, which opens only after a right answer.
        gate->onClosed = [this](bool passed) {
            closeAnyPopup();
            if (passed) {
                openSettingPopup();
            }
        };
        addChild(gate, kPopupZOrder);
    }
}

void LevelScreen::openSettingPopup() {
    if (engine::Ref<SettingPopup> popup = SettingPopup::create()) {
        popup->onClosed = [this] { closeAnyPopup(); };
        addChild(popup, kPopupZOrder);
    }
}

void LevelScreen::closeAnyPopup() {
    // After a settings press the gate opens when this fade ends; after the chooser it is already open.
    gate_.openAfter(kAfterPopupGateSeconds);
    // A window turned while the popup was open: once the popup has gone, the map is built for it.
    scheduleOnce([] { screenshape::followWindow(); }, kPopupGoneSeconds, "followWindow");
    if (isParentalControlPermitted) {
        // A passed parental gate: the popup it guarded follows, and the input stays closed until that closes.
        isParentalControlPermitted = false;
        background_->stopAllActions();
        gate_.close();
    }
}
