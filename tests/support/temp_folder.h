#pragma once
// A fresh scratch folder for one test, removed with everything in it when the test ends; tests that store
// takes use it so they never touch a real home folder.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace testsupport {

/// Owns a new empty folder under the system's temporary folder.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "pomvilla-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
        }
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] const std::string& path() const { return path_; }

private:
    std::string path_;
};

}  // namespace testsupport
