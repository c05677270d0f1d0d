// The one place that knows both the screens and the games: it hands their factories to the shell's routes.
#include "app/game_routes.h"

#include "games/FindItems.h"
#include "games/GroupCard.h"
#include "games/MatchCard.h"
#include "games/OddItems.h"
#include "games/PairCard.h"
#include "screens/LevelScreen.h"
#include "screens/MainScreen.h"
#include "shell/scene_routes.h"

namespace pomvilla {

void fillSceneRoutes() {
    routes::SceneTable table;
    table.title = &MainScreen::createScene;
    table.level = &LevelScreen::createScene;
    table.games = {{
        &MatchCard::createScene,
        &PairCard::createScene,
        &GroupCard::createScene,
        &FindItems::createScene,
        &OddItems::createScene,
    }};
    routes::setSceneTable(table);
}

}  // namespace pomvilla
