#pragma once
// The title screen: title music and voice, the title popping in letter by letter, the mascot running in and
// waving, then the game music and the level map, 9.2 s after it was built. It takes no input.

#include <array>
#include <string>

#include "engine/label.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "shell/scene_ahead.h"
#include "shell/scene_routes.h"

/// The first scene of every launch; hands over to the level screen by itself.
class MainScreen : public engine::Layer {
public:
    /// The three title words, drawn large, small and large.
    using TitleWords = std::array<std::string, 3>;
    /// The product's name in three words.
    static const TitleWords kProductTitle;

    /// A scene holding one MainScreen with the product's title (left empty if the layer cannot be built).
    static engine::Ref<engine::Scene> createScene();
    /// The same screen with other title words (tests check the letter timing with words of other lengths).
    static engine::Ref<engine::Scene> createScene(const TitleWords& words);

    explicit MainScreen(TitleWords words = kProductTitle);  // use createScene(); public for makeRef
    bool init() override;

private:
    void addBackground();
    /// Adds the three title labels and starts their pops; letters start 1.0 s after the screen is shown.
    void addTitle();
    void addMascot();
    /// Starts the game music and replaces this screen with the level map (built ahead when it could be).
    void goToLevelScreen();

    TitleWords words_;
    // Non-owning references to children of this layer.
    engine::Sprite* background_ = nullptr;
    std::array<engine::Label*, 3> titles_{};
    engine::Sprite* mascot_ = nullptr;
    routes::SceneAhead levelMap_{routes::createLevelScene};  // built while the title waits after the wave
};
