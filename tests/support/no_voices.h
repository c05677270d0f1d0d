#pragma once
// Points the game's voices folder at an empty scratch folder, so that tests never read or write a real home's
// kept takes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

/// Sets POMVILLA_VOICES to a folder of this process under the system's temporary folder that holds no takes.
inline void useNoVoices() {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("pomvilla-no-voices-" + std::to_string(getpid()))).string();
    setenv("POMVILLA_VOICES", folder.c_str(), 1);
}

}  // namespace testsupport
