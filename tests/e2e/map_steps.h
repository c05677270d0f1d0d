#pragma once
// The steps on the map that every path through the game takes: launching to it, opening a level's chooser and
// picking a game there, and coming back to the map centred on a level.

#include <gtest/gtest.h>

#include <string>

#include "app/app_entry.h"
#include "e2e_support.h"
#include "engine/assets.h"
#include "engine/headless/headless_host.h"

namespace e2e {

/// Starts the application on the real assets and waits through the title until the map's greeting is over and
/// the map shows level 1. Call inside ASSERT_NO_FATAL_FAILURE.
inline void launchToMap(engine::HeadlessHost& host) {
    engine::setAssetRoot(POMVILLA_ASSET_DIR);
    pomvilla::startApplication();
    ASSERT_TRUE(host.launch());
    ASSERT_TRUE(waitForScreen(host, "LevelScreen", 12.0)) << "the title hands over to the map";
    host.advance(3.5);  // the mascot's greeting ends with the map on level 1
}

/// Taps level `level`'s picture on the map. Call inside ASSERT_NO_FATAL_FAILURE.
inline void tapLevelOnMap(engine::HeadlessHost& host, int level) {
    engine::Node* picture = findPicture(layer(), "Level_" + std::to_string(level) + ".png");
    ASSERT_NE(picture, nullptr);
    host.tap(worldPosition(*picture));
}

/// After a level's tap: waits for its chooser (open 0.31 s later, answering 0.55 s after that) and taps the
/// game picture `choice` in it. Call inside ASSERT_NO_FATAL_FAILURE.
inline void pickGameInChooser(engine::HeadlessHost& host, const std::string& choice) {
    host.advance(0.35);
    engine::Node* picture = findPicture(layer(), choice);
    ASSERT_NE(picture, nullptr) << "the game chooser is open";
    host.advance(0.6);
    host.tap(worldPosition(*picture));
}

/// On a map just opened again: one frame on, level `level`'s picture stands in the middle of the view.
inline void expectMapCentredOn(engine::HeadlessHost& host, int level) {
    host.stepFrame();
    engine::Node* picture = findPicture(layer(), "Level_" + std::to_string(level) + ".png");
    ASSERT_NE(picture, nullptr);
    EXPECT_NEAR(worldPosition(*picture).x, 512.0F, 0.5F) << "level " << level << " is in the middle of the view";
}

}  // namespace e2e
