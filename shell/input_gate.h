#pragma once
// The input gate of the interactive screens: input counts only while one chosen sprite is fully opaque.
// 254 looks the same as 255 but closes the gate; a fade back to 255 reopens it when the fade ends.

#include <cstdint>

#include "engine/actions.h"
#include "engine/node.h"

namespace inputgate {

constexpr std::uint8_t kOpen = 255;
constexpr std::uint8_t kClosed = 254;
constexpr std::uint8_t kHidden = 0;
/// Action tag of the fades that open a gate; closing a gate stops exactly these.
constexpr int kOpeningFadeTag = 0x6a7e;

inline bool isOpen(const engine::Node& gate) {
    return gate.opacity() == kOpen;
}
inline void close(engine::Node& gate) {
    gate.setOpacity(kClosed);
}

}  // namespace inputgate

/// One screen's input gate, kept in the opacity of a sprite the screen owns (non-owning pointer; the sprite
/// lives as long as the screen). Closing also stops the gate's own pending opening fade, so a fade started
/// before a press cannot reopen the gate under the popup or scene change that the press asked for.
class InputGate {
public:
    InputGate() = default;
    explicit InputGate(engine::Node* holder) : holder_(holder) {}

    [[nodiscard]] bool isOpen() const { return holder_ != nullptr && inputgate::isOpen(*holder_); }
    /// Closes the gate (254) and cancels any opening fade still running.
    void close() {
        cancelOpening();
        inputgate::close(*holder_);
    }
    /// Opens the gate when a fade to full opacity of `seconds` ends (at once for 0).
    void openAfter(float seconds) {
        engine::Ref<engine::Action> fade = engine::FadeIn::create(seconds);
        fade->setTag(inputgate::kOpeningFadeTag);
        holder_->runAction(fade);
    }
    /// Whether an opening fade is still running.
    [[nodiscard]] bool isOpening() const { return holder_->actionByTag(inputgate::kOpeningFadeTag) != nullptr; }
    /// Hides the holder (opacity 0, closed) after cancelling a pending opening.
    void hide() {
        cancelOpening();
        holder_->setOpacity(inputgate::kHidden);
    }
    [[nodiscard]] engine::Node* holder() const { return holder_; }

private:
    void cancelOpening() {
        while (holder_->actionByTag(inputgate::kOpeningFadeTag) != nullptr) {
            holder_->stopActionByTag(inputgate::kOpeningFadeTag);
        }
    }

    engine::Node* holder_ = nullptr;
};
