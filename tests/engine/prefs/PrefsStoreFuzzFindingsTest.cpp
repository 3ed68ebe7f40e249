// The files the profile fuzzer (fuzz/PrefsStoreFuzzer.cpp) found wanting, kept as
// tests/fuzz/corpus/prefs/found-*: each must open, save and read back what it saved, as any file must.

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/prefs/PrefsStore.hpp"

#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

TEST(PrefsStore, EveryFileTheFuzzerFoundKeepsWhatIsSaved) {
    const fs::path corpus = fs::path(STARBOARD_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "prefs";
    int found = 0;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().filename().string().rfind("found-", 0) != 0) continue;
        ++found;
        SCOPED_TRACE(entry.path().filename().string());
        testing_support::TempDir dir;
        const fs::path file = dir / "prefs.sqlite3";
        fs::copy_file(entry.path(), file);
        {
            engine::PrefsStore store(file);
            store.SetInt("Money", 12345);
            store.SetFloat("MaxHealth", 2.5f);
            ASSERT_TRUE(store.Save());
        }
        engine::PrefsStore again(file);
        EXPECT_EQ(again.GetInt("Money"), 12345);
        EXPECT_EQ(again.GetFloat("MaxHealth"), 2.5f);
    }
    EXPECT_GT(found, 0) << "no found-* files in " << corpus;
}

// The first of them: the key index names "Money" where the table row says "Monei". quick_check passes
// such a file; the store must treat it as damage rather than save into the wrong row.
TEST(PrefsStore, AnIndexThatDisagreesWithItsTableIsDamage) {
    testing_support::TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    fs::copy_file(fs::path(STARBOARD_SOURCE_DIR) / "tests" / "fuzz" / "corpus" / "prefs" /
                      "found-index-disagrees-with-table.sqlite3",
                  file);
    engine::PrefsStore store(file);
    EXPECT_TRUE(store.recoveredFromCorruption());
}
