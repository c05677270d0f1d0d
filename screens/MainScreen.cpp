// The title screen's construction: every step of the title sequence is an action started here.
#include "screens/MainScreen.h"

#include <utility>
#include <vector>

#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/random.h"
#include "shell/asset_names.h"
#include "shell/preload_plan.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/scene_routes.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace {

constexpr float kIntroDelaySeconds = 1.0F;  // voice, first letter and mascot all start after this
constexpr float kLetterStepSeconds = 0.15F;
constexpr float kPopHalfSeconds = 0.3F;
constexpr float kPopScale = 1.1F;
constexpr float kLargeFontSize = 100.0F;
constexpr float kSmallFontSize = 50.0F;
constexpr float kTitleY = 575.0F;
/// In portrait the outer words stand 20 units further in than 114 and 654, where their outlines touched the
/// 768-wide screen's edges.
constexpr float kPortraitFirstWordX = 134.0F;
constexpr float kPortraitThirdWordX = 634.0F;
constexpr int kTitleZOrder = 2;
constexpr engine::Rgba kOutlineColor{50, 0, 10, 255};
constexpr int kOutlineWidth = 3;

constexpr float kMascotStartX = -185.0F;
constexpr float kMascotFeetY = 50.0F;
constexpr float kMascotRunSeconds = 3.6F;
constexpr float kFrameSeconds = 0.1F;
constexpr int kRunCycles = 3;
constexpr float kAfterHelloSeconds = 2.0F;

const engine::Vec2 kBottomCentre{0.5F, 0.0F};

/// Scale to 1.1 over 0.3 s, then back to 1.0 over 0.3 s, after `delay` seconds.
engine::Ref<engine::Action> letterPop(float delay) {
    return engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::ScaleTo::create(kPopHalfSeconds, kPopScale),
        engine::ScaleTo::create(kPopHalfSeconds, 1.0F),
    });
}

/// Shrinks letter i to nothing, stands it on its bottom centre and pops it in after `delay` seconds.
void popLetter(engine::Sprite& letter, float delay) {
    letter.setScale(0.0F);
    letter.setAnchorPoint(kBottomCentre);
    letter.runAction(letterPop(delay));
}

engine::Ref<engine::Label> makeTitleLabel(const std::string& word, float fontSize) {
    return engine::Label::create(word, "SplashFont.ttf", fontSize);
}

engine::Animation frames(std::vector<std::string> names) {
    engine::Animation a;
    a.frames = std::move(names);
    a.delayPerFrame = kFrameSeconds;
    a.restoreOriginalFrame = false;
    return a;
}

/// "Splash_Run_1.png" to "Splash_Run_11.png" (1.1 s).
engine::Animation runCycle() {
    std::vector<std::string> names;
    for (int i = 1; i <= 11; ++i) {
        names.push_back(assetname::splashRunFrame(i));
    }
    return frames(std::move(names));
}

/// The stride that stops the run: frames 11, 1, 2 (0.3 s).
engine::Animation runStop() {
    return frames({assetname::splashRunFrame(11), assetname::splashRunFrame(1), assetname::splashRunFrame(2)});
}

/// The wave: frames 1 to 9, then 8, 7, 8, 9, 8, 7, 8, 9, then 9 down to 1 (26 frames, 2.6 s).
engine::Animation helloWave() {
    std::vector<int> order;
    for (int i = 1; i <= 9; ++i) {
        order.push_back(i);
    }
    for (int i : {8, 7, 8, 9, 8, 7, 8, 9}) {
        order.push_back(i);
    }
    for (int i = 9; i >= 1; --i) {
        order.push_back(i);
    }
    std::vector<std::string> names;
    names.reserve(order.size());
    for (int i : order) {
        names.push_back(assetname::splashHelloFrame(i));
    }
    return frames(std::move(names));
}

}  // namespace

const MainScreen::TitleWords MainScreen::kProductTitle{"Pom", "and", "Villa"};

engine::Ref<engine::Scene> MainScreen::createScene() {
    return createScene(kProductTitle);
}

engine::Ref<engine::Scene> MainScreen::createScene(const TitleWords& words) {
    return createSceneWith<MainScreen>(words);
}

MainScreen::MainScreen(TitleWords words) : words_(std::move(words)) {}

bool MainScreen::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    screenlayout::applyPhoneScale(*this);
    preloadplan::whileTitlePlays();
    engine::audio().playMusic(assetname::kTitleMusic, true);
    addBackground();
    addTitle();
    addMascot();
    return true;
}

void MainScreen::addBackground() {
    background_ = createSprite(this, "SplashBG.jpg", screenlayout::designCentre(), 0, 1.0F, 1.0F);
    callAfter(*background_, kIntroDelaySeconds, [] { playSound(assetname::splashVoice(whichLanguage)); });
}

void MainScreen::addTitle() {
    using screenlayout::pick;

    // Word 1: letters pop 0.15 s apart from 1.0 s; t1 is the last delay used.
    engine::Ref<engine::Label> first = makeTitleLabel(words_[0], kLargeFontSize);
    addChild(first, kTitleZOrder);
    first->setPosition(pick(242.0F, kPortraitFirstWordX), kTitleY);
    first->enableOutline(kOutlineColor, kOutlineWidth);
    float t1 = kIntroDelaySeconds;
    for (int i = 0; i < first->letterCount(); ++i) {
        t1 = kIntroDelaySeconds + kLetterStepSeconds * static_cast<float>(i);
        if (engine::Sprite* letter = first->letter(i)) {
            popLetter(*letter, t1);
        }
    }
    titles_[0] = first.get();

    // Word 2 pops as a whole, 0.15 s after the last letter of word 1, and ends 10 % taller.
    const float t2 = t1 + kLetterStepSeconds;
    engine::Ref<engine::Label> second = makeTitleLabel(words_[1], kSmallFontSize);
    addChild(second, kTitleZOrder);
    second->setPosition(screenlayout::designCentre().x, kTitleY);
    second->enableOutline(kOutlineColor, kOutlineWidth);
    second->setAnchorPoint(kBottomCentre);
    second->setScale(0.0F);
    second->runAction(engine::Sequence::create({
        engine::DelayTime::create(t2),
        engine::ScaleTo::create(kPopHalfSeconds, kPopScale, 1.0F),
        engine::ScaleTo::create(kPopHalfSeconds, 1.0F, kPopScale),
    }));
    titles_[1] = second.get();

    // Word 3: the running delay grows by 0.15 s before each letter.
    engine::Ref<engine::Label> third = makeTitleLabel(words_[2], kLargeFontSize);
    addChild(third, kTitleZOrder);
    third->setPosition(pick(782.0F, kPortraitThirdWordX), kTitleY);
    third->enableOutline(kOutlineColor, kOutlineWidth);
    float delay = t2;
    for (int i = 0; i < third->letterCount(); ++i) {
        delay += kLetterStepSeconds;
        if (engine::Sprite* letter = third->letter(i)) {
            popLetter(*letter, delay);
        }
    }
    titles_[2] = third.get();
}

void MainScreen::addMascot() {
    // Starts off the left edge (further out on phones, whose bands widen the screen) with its feet on y = 50.
    const float startX = kMascotStartX - 2.0F * phonePosChange;
    mascot_ = createSprite(this, assetname::splashRunFrame(1), {startX, kMascotFeetY}, 0, 1.0F, 1.0F);
    mascot_->setAnchorPoint(kBottomCentre);

    mascot_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kIntroDelaySeconds),
        engine::MoveTo::create(kMascotRunSeconds, {screenlayout::designCentre().x, kMascotFeetY}),
    }));
    // The run ends exactly when the mascot reaches the centre (1.0 + 3 x 1.1 + 0.3 = 4.6 s).
    mascot_->runAction(engine::Sequence::create({
        engine::DelayTime::create(kIntroDelaySeconds),
        engine::Repeat::create(engine::Animate::create(runCycle()), kRunCycles),
        engine::Animate::create(runStop()),
        engine::CallFunc::create([] {
            const int variant = static_cast<int>(engine::random32() % 3U) + 1;
            playSound(assetname::helloVoice(variant));
            preloadplan::whileTitleWaves();
        }),
        engine::Animate::create(helloWave()),
        // Nothing on the title moves from here on: the map is built now, and the change only swaps it in.
        engine::CallFunc::create([this] { levelMap_.build(); }),
        engine::DelayTime::create(kAfterHelloSeconds),
        engine::CallFunc::create([this] { goToLevelScreen(); }),
    }));
}

void MainScreen::goToLevelScreen() {
    engine::audio().playMusic(assetname::kMapMusic, true);
    engine::Director::instance().replaceScene(levelMap_.take());
}
