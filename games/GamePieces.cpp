// Shared game pieces: colour backdrops, object pictures and names.
#include "games/GamePieces.h"

#include <algorithm>

#include "shell/asset_names.h"
#include "shell/scene_helpers.h"
#include "shell/screen_layout.h"
#include "shell/settings.h"

namespace games {

engine::ColorLayer* addColourBackdrop(engine::Node& game) {
    engine::ColorLayer* backdrop = createColorLayer(&game);
    backdrop->setScale(2.0F);
    backdrop->setFillsVisibleArea(true);  // fills the bands of a window turned while the game is under way
    return backdrop;
}

engine::ColorLayer* addTwoColourBackdrop(engine::Node& game, float panelScale, float panelY) {
    const engine::ColorLayer* backdrop = addColourBackdrop(game);
    engine::ColorLayer* panel = createColorLayer(&game);
    // The tag lets the redraw loop find and remove a rejected panel; the backdrop is left untagged
    // here, so it stays.
    panel->setTag(kBackdropPanelTag);
    // Drawn again until it differs from the backdrop, so the panel always shows.
    while (panel->color() == backdrop->color()) {
        // After this loop `panel` points at a removed layer and must not be used until it is
        // reassigned below.
        while (engine::Node* old = game.childByTag(kBackdropPanelTag)) {
            game.removeChild(old);
        }
        panel = createColorLayer(&game);
        panel->setTag(kBackdropPanelTag);
    }
    // Scaled and moved only after the loop, since each redraw starts with a new layer.
    panel->setScale(panelScale);
    panel->setPositionY(panelY);
    return panel;
}

void widenPanelToHold(engine::ColorLayer& panel, float minX, float maxX) {
    constexpr float kMargin = 8.0F;  // design units of panel beyond the outer cards
    if (screenlayout::isLandscape()) {
        return;
    }
    const float centre = screenlayout::designCentre().x;
    const float halfSpan = std::max(centre - minX, maxX - centre) + kMargin;
    const float width = panel.contentSize().width;
    if (width > 0.0F) {
        panel.setScaleX(std::max(panel.scaleX(), 2.0F * halfSpan / width));
    }
}

engine::Sprite* addObjectPicture(engine::Sprite& card, int level, int object, std::uint8_t opacity) {
    const engine::Size size = card.contentSize();
    // Half the card's content size: a 200 by 300 card puts it at (100, 150).
    engine::Sprite* picture = createSprite(&card, assetname::objectPicture(level, object),
                                           {size.width * 0.5F, size.height * 0.5F}, 0, 1.0F, 1.0F);
    picture->setOpacity(opacity);
    return picture;
}

// Relies on the picture being the front child; nothing checks what that child is.
engine::Node* objectPictureOf(const engine::Node& card) {
    return card.children().empty() ? nullptr : card.children().front().get();
}

void sayObjectName(int level, int object) {
    playSound(assetname::objectVoice(whichLanguage, level, object));
}

}  // namespace games
