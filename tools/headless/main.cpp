// pomvilla-headless: the real game on the null renderer and recording audio, driven by a script on the
// virtual clock; prints a JSON-lines trace.

#include <iostream>
#include <string>
#include <vector>

#include "app/app_entry.h"
#include "engine/headless/runner.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    engine::RunnerHooks hooks;
    hooks.startApplication = [] { pomvilla::startApplication(); };
    hooks.stopApplication = [] { pomvilla::stopApplication(); };
    hooks.defaultAssets = POMVILLA_ASSET_DIR;
    return engine::runHeadless(args, std::cin, std::cout, std::cerr, hooks);
}
