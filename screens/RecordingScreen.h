#pragma once
// The recording screen, for grown-ups: every recordable word, page by page (one page per level with its twelve
// objects and its name, then a page of the five instructions and the title voice). For the chosen word a
// grown-up records (tap to start and tap to stop, or hold), hears it back, keeps it or records again, or
// removes the kept take; a switch chooses between "our voices" and "the game's voices"; all takes can be
// removed after a confirmation; all takes can be exported to a folder and imported back from it, or, where the
// platform hands files over (the page), downloaded as one file and imported from a file the grown-up picks. Text is
// used freely: children do not come here.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/mono_sound.h"
#include "screens/RecordingLayout.h"
#include "shell/voice_words.h"

/// The screen's root layer; one scene holds one. Its parts are children it keeps non-owning pointers to.
class RecordingScreen : public engine::Layer {
public:
    /// Pages: one per level, then the instructions and the title voice.
    static constexpr int kPageCount = levels::kLevelCount + 1;

    static engine::Ref<engine::Scene> createScene();

    RecordingScreen() = default;  // use createScene(); public for makeRef
    ~RecordingScreen() override;
    RecordingScreen(const RecordingScreen&) = delete;
    RecordingScreen& operator=(const RecordingScreen&) = delete;
    bool init() override;
    /// Each frame: takes in a change the platform's storage lost, a microphone that stopped by itself, and a
    /// file chosen for import.
    void update(float dt) override;

    /// Shows page `page` (0-based) with its first word chosen.
    void showPage(int page);
    [[nodiscard]] int page() const { return page_; }
    /// The chosen word.
    [[nodiscard]] const VoiceWord& chosen() const { return *pageWords_.at(static_cast<std::size_t>(chosen_)); }
    /// The words on the current page, in tile order.
    [[nodiscard]] const std::vector<const VoiceWord*>& pageWords() const { return pageWords_; }
    /// The node of a button, or of tile `index`, for tests and the layout check.
    [[nodiscard]] engine::Node* button(recordinglayout::Button b) const { return buttons_.at(b); }
    [[nodiscard]] engine::Node* tile(int index) const { return tiles_.at(static_cast<std::size_t>(index)); }
    /// The sentence shown to the grown-up, and the count line.
    [[nodiscard]] const std::string& message() const { return said_; }
    [[nodiscard]] std::string countText() const { return count_->string(); }
    [[nodiscard]] bool recording() const;

private:
    bool onTouchBegan(const engine::Touch& touch);
    void onTouchEnded(const engine::Touch& touch);
    void onKeyReleased(engine::KeyCode key);
    void pressButton(recordinglayout::Button b);
    void choose(int index);
    void startOrStopRecording();
    void stopRecording();
    void hearBack();
    void keepTake();
    void removeTake();
    void switchVoices();
    void removeAll();
    /// Export and Import: to and from the export folder, or as one file handed over where the platform can.
    void exportAll();
    void importAll();
    void leave();
    void say(const std::string& sentence);
    void setButtonText(recordinglayout::Button b, const std::string& text);
    /// Brings every label and tile colour up to date with the kept takes.
    void refresh();

    recordinglayout::Layout layout_;
    std::vector<VoiceWord> words_;
    std::vector<const VoiceWord*> pageWords_;
    int page_ = 0;
    int chosen_ = 0;
    /// A recording made ready and not yet kept, for the chosen word.
    std::optional<engine::MonoSound> pending_;
    double recordingStarted_ = 0.0;
    /// The touch being handled, and the one that started the recording (only its release ends a held one).
    int touchNow_ = -1;
    int recordingTouch_ = -1;
    bool confirmingRemoveAll_ = false;
    /// True from a recording's start until it is stopped, by the grown-up or by the microphone itself.
    bool listening_ = false;
    bool leaving_ = false;
    /// The sentence shown, as said (the label may break it in two).
    std::string said_;

    engine::Ref<engine::TouchListener> touchListener_;
    engine::Ref<engine::KeyListener> keyListener_;
    // Non-owning references to children of this layer.
    std::array<engine::Node*, recordinglayout::kButtonCount> buttons_{};
    std::array<engine::Label*, recordinglayout::kButtonCount> buttonLabels_{};
    std::array<engine::Node*, recordinglayout::kTilesPerPage> tiles_{};
    std::array<engine::Label*, recordinglayout::kTilesPerPage> tileNames_{};
    std::array<engine::Label*, recordinglayout::kTilesPerPage> tileStates_{};
    std::array<engine::Node*, recordinglayout::kTilesPerPage> tilePictures_{};
    engine::Label* title_ = nullptr;
    engine::Label* count_ = nullptr;
    engine::Label* message_ = nullptr;
};
