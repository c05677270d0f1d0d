#!/usr/bin/env python3
"""The include checker on small made-up trees: each forbidden include is reported, allowed ones are not."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../tools/check-includes.py")

# A tree that follows the layers; each case adds one file to it.
CLEAN = {
    "engine/node.h": "",
    "engine/backends/gl.h": '#include "engine/node.h"\n',
    "engine/headless/host.h": '#include "engine/node.h"\n',
    "engine/headless/host.cpp": '#include "engine/headless/host.h"\n',
    "CMakeLists.txt": "add_library(pomvilla_game INTERFACE)\ntarget_link_libraries(pomvilla_game INTERFACE pomvilla_app)\n",
    "engine/CMakeLists.txt": "target_link_libraries(pomvilla_engine PRIVATE pomvilla_warnings m)\n",
    "engine/headless/CMakeLists.txt": "target_link_libraries(pomvilla_headless PUBLIC pomvilla_engine)\n",
    "shell/CMakeLists.txt": "target_link_libraries(pomvilla_shell PUBLIC pomvilla_engine PRIVATE pomvilla_warnings)\n",
    "screens/CMakeLists.txt": "target_link_libraries(pomvilla_screens PUBLIC pomvilla_shell)\n",
    "games/CMakeLists.txt": "target_link_libraries(pomvilla_games PUBLIC pomvilla_shell)\n",
    "app/CMakeLists.txt": "target_link_libraries(pomvilla_app\n  PUBLIC pomvilla_screens pomvilla_games\n  PRIVATE pomvilla_warnings)\n",
    "desktop/CMakeLists.txt": "target_link_libraries(pomvilla PRIVATE pomvilla_game pomvilla_headless)\n",
    "shell/settings.h": '#include "engine/node.h"\n',
    "shell/settings.cpp": '#include "shell/settings.h"\n',
    "shell/scene_routes.h": '#include "engine/node.h"\n',
    "screens/Map.h": '#include "shell/settings.h"\n#include "shell/scene_routes.h"\n',
    "games/Match.h": '#include "shell/settings.h"\n',
    "app/app_entry.h": "",
    "app/routes.cpp": '#include "games/Match.h"\n#include "screens/Map.h"\n#include "shell/scene_routes.h"\n',
    "desktop/main.cpp": '#include "app/app_entry.h"\n#include "engine/backends/gl.h"\n',
    "tests/anything.cpp": '#include "app/routes.cpp"\n#include "desktop/main.cpp"\n',
}

FAULTS = [
    ("engine_includes_the_game", {"engine/bad.h": '#include "shell/settings.h"\n'}),
    ("game_includes_a_host", {"games/bad.cpp": '#include "desktop/main.cpp"\n'}),
    ("game_includes_a_backend", {"screens/bad.cpp": '#include "engine/backends/gl.h"\n'}),
    ("host_includes_more_than_the_entry", {"android/entry.cpp": '#include "games/Match.h"\n'}),
    ("screen_includes_a_game", {"screens/bad.cpp": '#include "games/Match.h"\n'}),
    ("game_includes_a_screen", {"games/bad.cpp": '#include "screens/Map.h"\n'}),
    ("screen_includes_app", {"screens/bad.cpp": '#include "app/app_entry.h"\n'}),
    ("shell_includes_a_screen", {"shell/bad.h": '#include "screens/Map.h"\n'}),
    ("source_defines_another_folders_header", {"app/settings.cpp": '#include "shell/settings.h"\n'}),
    ("engine_includes_the_headless_host", {"engine/director.cpp": '#include "engine/headless/host.h"\n'}),
    ("engine_includes_a_backend", {"engine/renderer.h": '#include "engine/backends/gl.h"\n'}),
    ("headless_host_includes_a_backend", {"engine/headless/audio.cpp": '#include "engine/backends/gl.h"\n'}),
    ("layer_links_a_layer_above", {"games/CMakeLists.txt": "target_link_libraries(pomvilla_games PUBLIC pomvilla_app)\n"}),
    ("layer_links_its_side_neighbour",
     {"screens/CMakeLists.txt": "target_link_libraries(pomvilla_screens\n  PUBLIC pomvilla_shell pomvilla_games)\n"}),
    ("shell_links_the_headless_host",
     {"shell/CMakeLists.txt": "target_link_libraries(pomvilla_shell PUBLIC pomvilla_engine pomvilla_headless)\n"}),
    ("engine_links_the_game", {"engine/CMakeLists.txt": "target_link_libraries(pomvilla_engine PUBLIC pomvilla_shell)\n"}),
    ("headers_in_a_loop", {"games/A.h": '#include "games/B.h"\n', "games/B.h": '#include "games/A.h"\n'}),
]


def run(files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in files.items():
            full = os.path.join(root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as f:
                f.write(text)
        return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True, check=False)


class CheckIncludesTest(unittest.TestCase):
    def test_clean_tree_passes(self):
        result = run(CLEAN)
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_each_fault_is_reported(self):
        for name, extra in FAULTS:
            with self.subTest(name):
                result = run({**CLEAN, **extra})
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertIn(next(iter(extra)), result.stdout)


if __name__ == "__main__":
    unittest.main()
