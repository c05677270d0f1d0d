// The shared game frame: construction order, buttons, input gate, touch dispatch, back key and the hand-off to
// the card review.
#include "games/GameFrame.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "games/CardFly.h"
#include "games/CardMoves.h"
#include "shell/asset_names.h"
#include "shell/button_press.h"
#include "shell/preload_plan.h"
#include "shell/scene_helpers.h"
#include "shell/scene_routes.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace {

constexpr std::uint8_t kGateOpen = 255;
constexpr std::uint8_t kHidden = 0;
constexpr std::uint32_t kButtonZOrder = 100;
constexpr int kReviewZOrder = 10;
/// Seconds from construction to the first turn and to the listeners.
constexpr float kStartDelay = 1.0F;
/// Home fade-in at the end of a game: RePlay and Next answer this long after the hand-off.
constexpr float kEndGateSeconds = 0.5F;

// Button places. On phones the four corners move out by phonePosChange along the long axis, the one the phone
// scaling shrinks: the columns apart in landscape, the rows apart in portrait.
constexpr float kLeftButtonX = 55.0F;
constexpr float kBottomButtonY = 60.0F;

engine::Ref<engine::Scene> sameGame(int number) {
    return routes::createGameScene(number);
}
engine::Ref<engine::Scene> nextGame(int number) {
    return routes::createNextScene(number);
}
engine::Ref<engine::Scene> levelMap(int /*number*/) {
    return routes::createLevelScene();
}

}  // namespace

bool GameFrame::init() {
    if (!Layer::init()) {
        return false;
    }
    screenlayout::applyPhoneScale(*this);  // on phones the long axis shrinks about the centre
    playSound(assetname::gameIntroVoice(whichLanguage, traits_.number));
    if (traits_.levelBackground) {
        background =
            createSprite(this, assetname::levelBackground(whichLevel), screenlayout::designCentre(), 0, 1.0F, 1.0F);
    }
    buildGame();
    preloadplan::whileGamePlays(whichLevel);
    createButtons();
    resetPlayState();
    // Nothing reaches the game before its first turn: both start a second after construction.
    scheduleOnce([this] { beginTurn(); }, kStartDelay, "openCard");
    scheduleOnce([this] { registerTouch(); }, kStartDelay, "registerTouch");
    return true;
}

void GameFrame::createButtons() {
    const bool landscape = screenlayout::isLandscape();
    const float shiftX = landscape ? phonePosChange : 0.0F;
    const float shiftY = landscape ? 0.0F : phonePosChange;
    const float top = screenlayout::pick(708.0F, 964.0F) + shiftY;
    const float bottom = kBottomButtonY - shiftY;
    const float rightX = screenlayout::pick(969.0F, 713.0F) + shiftX;
    const float leftX = kLeftButtonX - shiftX;
    homeButton = createSprite(this, "Button_Home.png", {leftX, top}, kButtonZOrder, 1.0F, 1.0F);
    gate_ = InputGate(homeButton);
    gate_.close();
    hintButton = createSprite(this, "Button_Hint.png", {rightX, top}, kButtonZOrder, 1.0F, 1.0F);
    replayButton = createSprite(this, "Button_RePlay.png", {leftX, bottom}, kButtonZOrder, 1.0F, 1.0F);
    nextButton = createSprite(this, "Button_Next.png", {rightX, bottom}, kButtonZOrder, 1.0F, 1.0F);
    // Shown only when the game is over.
    replayButton->setOpacity(kHidden);
    nextButton->setOpacity(kHidden);
}

void GameFrame::registerTouch() {
    engine::EventDispatcher& events = engine::Director::instance().events();
    touchListener = engine::TouchListener::create();
    touchListener->swallowTouches = false;
    touchListener->onBegan = [this](const engine::Touch& t) { return onTouchBegan(t); };
    touchListener->onMoved = [this](const engine::Touch& t) { onTouchMoved(t); };
    touchListener->onEnded = [this](const engine::Touch& t) { onTouchEnded(t); };
    touchListener->onCancelled = [this](const engine::Touch& t) { onTouchEnded(t); };
    events.addListener(touchListener, this);
    keyListener = engine::KeyListener::create();
    keyListener->onReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
    events.addListener(keyListener, this);
}

bool GameFrame::isActive(const engine::Node* button) {
    return button->opacity() == kGateOpen;
}

bool GameFrame::isInputOpen() const {
    return gate_.isOpen();
}

void GameFrame::closeInputGate() {
    gate_.close();
}

void GameFrame::openInputGateAfter(float seconds) {
    gate_.openAfter(seconds);
}

void GameFrame::beginTurnAfter(float seconds) {
    callAfter(*this, seconds, [this] { beginTurn(); });
}

void GameFrame::callOnHomeAfter(float seconds, std::function<void()> then) {
    callAfter(*homeButton, seconds, std::move(then));
}

GameTouch GameFrame::gameTouch(const engine::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.location);
    return {touch.id, touchPoint_};
}

bool GameFrame::onTouchBegan(const engine::Touch& touch) {
    const GameTouch at = gameTouch(touch);
    if (!isInputOpen()) {
        return true;  // dropped without feedback
    }
    if (homeButton->boundingBox().containsPoint(at.point)) {
        pressSceneButton(homeButton, &levelMap);
        return traits_.buttonPressesClaimTouch;
    }
    if (isActive(replayButton) && replayButton->boundingBox().containsPoint(at.point)) {
        pressSceneButton(replayButton, &sameGame);
        return traits_.buttonPressesClaimTouch;
    }
    if (isActive(nextButton) && nextButton->boundingBox().containsPoint(at.point)) {
        pressSceneButton(nextButton, &nextGame);
        return traits_.buttonPressesClaimTouch;
    }
    if (isActive(hintButton) && hintButton->boundingBox().containsPoint(at.point)) {
        pressHint();
        showHint();
        return traits_.buttonPressesClaimTouch;
    }
    // Buttons that are hidden or still fading fall through, like a touch anywhere else.
    return gameTouchBegan(at);
}

void GameFrame::onTouchMoved(const engine::Touch& touch) {
    gameTouchMoved(gameTouch(touch));
}

void GameFrame::onTouchEnded(const engine::Touch& touch) {
    gameTouchEnded(gameTouch(touch));
}

void GameFrame::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back || !isInputOpen()) {
        return;
    }
    closeInputGate();
    engine::Director::instance().replaceScene(routes::createLevelScene());
}

void GameFrame::pressSceneButton(engine::Sprite* button, engine::Ref<engine::Scene> (*target)(int gameNumber)) {
    closeInputGate();  // stays closed: the scene is about to be replaced
    const int number = traits_.number;
    buttonpress::press(*button, [target, number] { engine::Director::instance().replaceScene(target(number)); });
}

void GameFrame::pressHint() {
    TapButton();
    hintButton->setOpacity(inputgate::kClosed);  // the Hint acts again when its fade-in ends, 1.02 s from now
    games::Steps steps = games::pulseSteps(0.25F, buttonpress::kPressedScale, 1.0F);
    steps.emplace_back(engine::FadeIn::create(0.52F));
    hintButton->runAction(engine::Sequence::create(steps));
}

void GameFrame::handOffToReview() {
    // A Hint pressed just before the end is still in its press sequence, whose fade-in would bring it back.
    hintButton->stopAllActions();
    hintButton->setScale(1.0F);
    hintButton->setOpacity(kHidden);
    replayButton->setOpacity(kGateOpen);
    nextButton->setOpacity(kGateOpen);
    openInputGateAfter(kEndGateSeconds);
    fadeOutPiecesAtEnd();
    setParticle(this, screenlayout::designCentre(), true);
    engine::Ref<CardFly> review = CardFly::create();
    if (review) {
        addChild(review, kReviewZOrder);  // above the board, below the buttons
    }
}
