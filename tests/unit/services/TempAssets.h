/*
 * Builds a scratch directory with a Resources folder and writes small template and sprite files
 * into it. The constructor picks a path from the test name and process id, empties it and creates
 * Resources; the write methods add files beneath it, and the destructor deletes the whole tree.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

// An asset root of the test's own, so a test can make a template appear or vanish while it
// runs. Removed when the test ends.
class TempAssets {
public:
    TempAssets() {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_root = std::filesystem::temp_directory_path() /
                 ("tapdash-" + std::string(test ? test->name() : "test") + "-" +
                  std::to_string(::getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "Resources");
    }
    ~TempAssets() {
        // With an error_code remove_all reports a failure instead of throwing, which would end the
        // program from a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& Root() const { return m_root; }

    // Writes Resources/<path><extension>.
    void Write(const std::string& path, const std::string& extension, const std::string& text) {
        const auto file = m_root / "Resources" / (path + extension);
        std::filesystem::create_directories(file.parent_path());
        // The temporary stream closes at the end of this statement, so the file is complete when
        // Write returns.
        std::ofstream(file, std::ios::binary) << text;
    }
    void WriteTemplate(const std::string& path, const std::string& name) {
        Write(path, ".json", "{\"name\": \"" + name + "\"}");
    }
    void WriteSprite(const std::string& path) {
        Write(path, ".svg", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"/>");
    }

private:
    std::filesystem::path m_root;
};
