#pragma once

// The one way a test gets a place on disk: a fresh folder of its own under the system temp folder,
// named after the process, a counter and a random number so parallel runs never share it, removed
// with everything in it when the test ends.

#include <atomic>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <system_error>

#include <gtest/gtest.h>
#include <unistd.h>

namespace testing_support {

class TempDir {
public:
    TempDir() {
        static std::atomic<int> counter{0};
        std::random_device random;
        path_ = std::filesystem::temp_directory_path() /
                ("starboard-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++) + "-" +
                 std::to_string(random()));
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // A path inside the folder (nothing is created there).
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// For helpers that have no place to keep a folder of their own: the folder of the test running now, the
// same one however often it is asked for during that test and a fresh one for the next. It is removed
// when the next test asks for its own, or when the program ends.
inline const TempDir& CurrentTestFolder() {
    static std::unique_ptr<TempDir> folder;
    static const ::testing::TestInfo* owner = nullptr;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    if (!folder || test != owner) {
        folder.reset();
        folder = std::make_unique<TempDir>();
        owner = test;
    }
    return *folder;
}

}  // namespace testing_support
