// A folder keeper hears of every change a file store makes, and only of those that happened; a keeper that
// refuses a folder makes a write there a sentence that leaves the old file as it was.
#include "engine/kept_folders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/file_store.h"
#include "tests/support/temp_folder.h"

namespace {

/// Notes the changes it is told of; refuses writes while `refuse` is set.
class NotingKeeper final : public engine::FolderKeeper {
public:
    [[nodiscard]] std::string refusal(const std::string& folder) const override {
        return refuse ? "Nothing can be kept in " + folder + "." : std::string();
    }
    void changed(const std::string& folder, const std::string& name) override { changes.emplace_back(folder, name); }

    bool refuse = false;
    std::vector<std::pair<std::string, std::string>> changes;
};

class KeptFoldersTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto keeper = std::make_unique<NotingKeeper>();
        keeper_ = keeper.get();
        (void)engine::setFolderKeeper(std::move(keeper));
    }
    void TearDown() override { (void)engine::setFolderKeeper(nullptr); }

    testsupport::TempFolder folder_;
    engine::FileStore store_{folder_.path() + "/kept"};
    NotingKeeper* keeper_ = nullptr;
};

TEST_F(KeptFoldersTest, HearsOfEachWriteAndRemovalThatHappened) {
    const std::vector<std::uint8_t> bytes{1, 2, 3};
    ASSERT_EQ(store_.writeWhole("a.wav", bytes), "");
    ASSERT_EQ(store_.remove("a.wav"), "");
    ASSERT_EQ(store_.remove("never.wav"), "");  // nothing there: nothing changed
    const std::string folder = store_.folder();
    EXPECT_EQ(keeper_->changes,
              (std::vector<std::pair<std::string, std::string>>{{folder, "a.wav"}, {folder, "a.wav"}}));
}

TEST_F(KeptFoldersTest, ARefusedFolderIsASentenceAndTheOldFileStays) {
    ASSERT_EQ(store_.writeWhole("a.wav", std::vector<std::uint8_t>{1, 2, 3}), "");
    keeper_->refuse = true;
    EXPECT_EQ(store_.writeWhole("a.wav", std::vector<std::uint8_t>{9}),
              "Nothing can be kept in " + store_.folder() + ".");
    EXPECT_EQ(store_.read("a.wav", 100).bytes, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_EQ(keeper_->changes.size(), 1U);
    EXPECT_TRUE(store_.list(".part").empty());
}

TEST(KeptFolders, TheKeeperOfADiskKeepsEverythingAndLosesNothing) {
    engine::FolderKeeper& keeper = engine::folderKeeper();
    EXPECT_EQ(keeper.refusal("/any"), "");
    keeper.changed("/any", "a.wav");
    EXPECT_EQ(keeper.takeLostChange("/any"), "");
}

}  // namespace
