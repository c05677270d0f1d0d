// The parental gate's question, digit buttons, answer check and closing.
#include "screens/ParentalControl.h"

#include <array>
#include <string>

#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/random.h"
#include "screens/PopupParts.h"
#include "shell/button_press.h"
#include "shell/input_gate.h"
#include "shell/scene_factory.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace {

constexpr float kFadeSeconds = 0.5F;
constexpr float kCloseAfterAnswerSeconds = 0.5F;
constexpr float kNumberFontSize = 120.0F;
constexpr engine::Rgba kDigitColor{130, 66, 20, 255};
constexpr int kDigitCount = 10;

/// Where each digit's button sits in landscape, indexed by digit: 1 to 5 in the upper row, 6 to 9 and 0 in the
/// lower one.
constexpr std::array<engine::Vec2, kDigitCount> kDigitPositions{{
    {836.6F, 121.86F},   // 0
    {189.44F, 268.29F},  // 1
    {351.23F, 268.29F},  // 2
    {513.02F, 268.29F},  // 3
    {674.81F, 268.29F},  // 4
    {836.6F, 268.29F},   // 5
    {189.44F, 121.86F},  // 6
    {351.23F, 121.86F},  // 7
    {513.02F, 121.86F},  // 8
    {674.81F, 121.86F},  // 9
}};
/// Where the question starts (its left edge's middle) in landscape.
constexpr engine::Vec2 kQuestionPosition{217.0F, 435.0F};

/// 10, 20, 30 or 40 from a fresh system random number.
std::int32_t randomAddend() {
    return 10 * static_cast<std::int32_t>(engine::random32() % 4U + 1U);
}

/// "a + b =": the question as first shown.
std::string questionText(int a, int b) {
    return std::to_string(a) + " + " + std::to_string(b) + " =";
}

}  // namespace

engine::Ref<ParentalControl> ParentalControl::create() {
    return createLayer<ParentalControl>();
}

engine::Ref<engine::Scene> ParentalControl::createScene() {
    return createSceneWith<ParentalControl>();
}

bool ParentalControl::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    popupparts::openWithDimmer(*this);
    isParentalControlPermitted = false;
    panel_ = popupparts::addPanel(*this, "ParentalControl.png");
    closeButton_ = popupparts::addCloseButton(*this, *panel_, screenlayout::pick(694.0F, 822.0F));
    gate_ = InputGate(closeButton_);
    addQuestion();
    addDigitButtons();
    digitsEntered_ = 0;
    popupparts::fitToScreen(*this, *panel_, *closeButton_);  // the 900-wide panel on a 768-wide portrait screen
    registerTouch();
    return true;
}

void ParentalControl::addQuestion() {
    firstNumber_ = randomAddend();
    secondNumber_ = randomAddend();
    engine::Ref<engine::Label> question =
        engine::Label::create(questionText(firstNumber_, secondNumber_), "NumberFont.ttf", kNumberFontSize,
                              engine::Size{}, engine::TextAlign::Center);
    addChild(question);
    question->setAnchorPoint({0.0F, 0.5F});
    // In portrait the question keeps its place on the panel (x 89 as given, y 435 + 128): left at y 435 it sat
    // over the upper row of digits.
    question->setPosition(popupparts::onPanel(kQuestionPosition));
    question->setTextColor(kDigitColor);  // the engine's default white is unreadable on the light panel
    popupparts::fadeInFromClear(*question, kFadeSeconds);
    question_ = question.get();
}

void ParentalControl::addDigitButtons() {
    digitButtons_.reserve(kDigitCount);
    for (int digit = 0; digit < kDigitCount; ++digit) {
        engine::Sprite* button =
            createSprite(this, "ParentalControlBtn.png", screenlayout::designCentre(), 0, 1.0F, 1.0F);
        digitButtons_.emplace_back(button);
        popupparts::fadeInFromClear(*button, kFadeSeconds);
        button->setTag(digit);

        engine::Ref<engine::Label> number =
            engine::Label::create(std::to_string(digit), "NumberFont.ttf", kNumberFontSize);
        button->addChild(number);
        const engine::Size size = button->contentSize();
        number->setPosition(size.width * 0.5F, size.height * 0.5F);
        popupparts::fadeInFromClear(*number, kFadeSeconds);
        number->setTextColor(kDigitColor);
    }
    // In portrait the rows move with the panel, which sits at the design centre (512, 384 -> 384, 512): at the
    // landscape places the buttons for 5 and 0 lay beyond the 768-unit width and the lower row below the panel.
    for (int digit = 0; digit < kDigitCount; ++digit) {
        digitButtons_[static_cast<std::size_t>(digit)]->setPosition(
            popupparts::onPanel(kDigitPositions[static_cast<std::size_t>(digit)]));
    }
}

void ParentalControl::registerTouch() {
    listeners_ = popupparts::listen(
        *this, touchPoint_, [this](const engine::Touch& t) { return onTouchBegan(t); },
        [this](engine::KeyCode key) { onKeyReleased(key); });
}

bool ParentalControl::onTouchBegan(const engine::Touch& touch) {
    touchPoint_ = convertToNodeSpace(touch.location);
    if (!gate_.isOpen()) {
        return true;
    }
    if (closeButton_->boundingBox().containsPoint(touchPoint_)) {
        gate_.close();
        buttonpress::press(*closeButton_, [this] { closeParentalControl(); });
    } else if (engine::Sprite* button = digitButtonAt(touchPoint_)) {
        enterDigit(*button);
    } else if (!panel_->boundingBox().containsPoint(touchPoint_)) {
        gate_.close();
        closeParentalControl();
    }
    return true;
}

engine::Sprite* ParentalControl::digitButtonAt(engine::Vec2 layerPoint) const {
    for (const engine::Ref<engine::Sprite>& button : digitButtons_) {
        if (button->boundingBox().containsPoint(layerPoint)) {
            return button.get();
        }
    }
    return nullptr;
}

void ParentalControl::enterDigit(engine::Sprite& button) {
    buttonpress::press(button);
    ++digitsEntered_;
    if (digitsEntered_ == 1) {
        firstDigit_ = button.tag();
        question_->setString(questionText(firstNumber_, secondNumber_) + " " + std::to_string(firstDigit_));
        return;
    }
    // Second digit: the answer is complete; read it in tap order (tens first) and close either way.
    secondDigit_ = button.tag();
    question_->setString(questionText(firstNumber_, secondNumber_) + " " + std::to_string(firstDigit_) +
                         std::to_string(secondDigit_));
    gate_.close();
    const int answer = firstDigit_ * 10 + secondDigit_;
    engine::log(engine::LogPriority::Debug, "ParentalControl", "ANS " + std::to_string(answer));
    if (answer == firstNumber_ + secondNumber_) {
        passed_ = true;
        isParentalControlPermitted = true;
    }
    callAfter(*closeButton_, kCloseAfterAnswerSeconds, [this] { closeParentalControl(); });
}

void ParentalControl::onKeyReleased(engine::KeyCode key) {
    if (key == engine::KeyCode::Back && gate_.isOpen()) {
        gate_.close();
        closeParentalControl();
    }
}

void ParentalControl::closeParentalControl() {
    popupparts::closePopup(*this, [this] {
        if (onClosed) {
            onClosed(passed_);
        }
    });
}
