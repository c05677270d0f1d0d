// The shared game frame: construction order, buttons, input gate, touch dispatch, back key and the hand-off to
// the card review.
#include "games/GameFrame.h"

#include "engine/actions.h"
#include "engine/director.h"
#include "games/CardFly.h"
#include "games/GameChain.h"
#include "shell/asset_names.h"
#include "shell/preload_plan.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace {

constexpr std::uint8_t kGateOpen = 255;
constexpr std::uint8_t kGateClosed = 254;
constexpr std::uint8_t kHidden = 0;
constexpr std::uint32_t kButtonZOrder = 100;
constexpr int kReviewZOrder = 10;
/// Seconds from construction to the first turn and to the listeners.
constexpr float kStartDelay = 1.0F;
/// Home fade-in at the end of a game: RePlay and Next answer this long after the hand-off.
constexpr float kEndGateSeconds = 0.5F;

// Button places: the left column moves out by phonePosChange on phones, the right one likewise.
constexpr float kLeftButtonX = 55.0F;
constexpr float kBottomButtonY = 60.0F;

engine::Ref<engine::Scene> sameGame(int number) {
    return games::createGameScene(number);
}
engine::Ref<engine::Scene> nextGame(int number) {
    return games::createNextScene(number);
}
engine::Ref<engine::Scene> levelMap(int /*number*/) {
    return games::createLevelScene();
}

}  // namespace

bool GameFrame::init() {
    if (!Layer::init()) {
        return false;
    }
    screenlayout::applyPhoneScale(*this);  // on phones the long axis shrinks about the centre
    playSound(assetname::gameIntroVoice(whichLanguage, gameNumber_));
    if (usesLevelBackground()) {
        background =
            createSprite(this, assetname::levelBackground(whichLevel), screenlayout::designCentre(), 0, 1.0F, 1.0F);
    }
    buildGame();
    preloadplan::whileGamePlays();
    createButtons();
    resetPlayState();
    // Nothing reaches the game before its first turn: both start a second after construction.
    scheduleOnce([this] { openCard(); }, kStartDelay, "openCard");
    scheduleOnce([this] { registerTouch(); }, kStartDelay, "registerTouch");
    return true;
}

void GameFrame::createButtons() {
    const float top = screenlayout::pick(708.0F, 964.0F);
    const float rightX = screenlayout::pick(969.0F, 713.0F) + phonePosChange;
    const float leftX = kLeftButtonX - phonePosChange;
    homeButton = createSprite(this, "Button_Home.png", {leftX, top}, kButtonZOrder, 1.0F, 1.0F);
    homeButton->setOpacity(kGateClosed);
    hintButton = createSprite(this, "Button_Hint.png", {rightX, top}, kButtonZOrder, 1.0F, 1.0F);
    replayButton = createSprite(this, "Button_RePlay.png", {leftX, kBottomButtonY}, kButtonZOrder, 1.0F, 1.0F);
    nextButton = createSprite(this, "Button_Next.png", {rightX, kBottomButtonY}, kButtonZOrder, 1.0F, 1.0F);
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
    return isActive(homeButton);
}

void GameFrame::closeInputGate() {
    homeButton->setOpacity(kGateClosed);
}

void GameFrame::openInputGateAfter(float seconds) {
    homeButton->runAction(engine::FadeIn::create(seconds));
}

bool GameFrame::onTouchBegan(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
    if (!isInputOpen()) {
        return true;  // dropped without feedback
    }
    if (homeButton->boundingBox().containsPoint(touchPoint)) {
        pressSceneButton(homeButton, &levelMap);
        return claimsButtonTouches();
    }
    if (isActive(replayButton) && replayButton->boundingBox().containsPoint(touchPoint)) {
        pressSceneButton(replayButton, &sameGame);
        return claimsButtonTouches();
    }
    if (isActive(nextButton) && nextButton->boundingBox().containsPoint(touchPoint)) {
        pressSceneButton(nextButton, &nextGame);
        return claimsButtonTouches();
    }
    if (isActive(hintButton) && hintButton->boundingBox().containsPoint(touchPoint)) {
        pressHint();
        showHint();
        return claimsButtonTouches();
    }
    // Buttons that are hidden or still fading fall through, like a touch anywhere else.
    return gameTouchBegan();
}

void GameFrame::onTouchMoved(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
    gameTouchMoved();
}

void GameFrame::onTouchEnded(const engine::Touch& touch) {
    touchPoint = convertToNodeSpace(touch.location);
    gameTouchEnded();
}

void GameFrame::onKeyReleased(engine::KeyCode key) {
    if (key != engine::KeyCode::Back || !isInputOpen()) {
        return;
    }
    closeInputGate();
    engine::Director::instance().replaceScene(games::createLevelScene());
}

void GameFrame::pressSceneButton(engine::Sprite* button, engine::Ref<engine::Scene> (*target)(int gameNumber)) {
    TapButton();
    closeInputGate();  // stays closed: the scene is about to be replaced
    const int number = gameNumber_;
    button->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.2F, 0.9F),
        engine::ScaleTo::create(0.2F, 1.0F),
        engine::CallFunc::create([target, number] { engine::Director::instance().replaceScene(target(number)); }),
    }));
}

void GameFrame::pressHint() {
    TapButton();
    hintButton->setOpacity(kGateClosed);  // the Hint acts again when its fade-in ends, 1.02 s from now
    hintButton->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.25F, 0.9F),
        engine::ScaleTo::create(0.25F, 1.0F),
        engine::FadeIn::create(0.52F),
    }));
}

void GameFrame::handOffToReview() {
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
