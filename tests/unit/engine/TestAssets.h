#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Engine.h"

// A throwaway asset root for one test: write the files it needs, build an engine on it.
class TestAssets {
public:
    TestAssets() {
        m_root = std::filesystem::temp_directory_path() /
                 ("tapdash-test-" + std::to_string(::getpid()) + "-" + std::to_string(s_counter++));
        std::filesystem::create_directories(m_root / "Resources");
        std::filesystem::create_directories(m_root / "Scenes");
    }
    ~TestAssets() {
        std::error_code error;
        std::filesystem::remove_all(m_root, error);
    }
    void Write(const std::string& relative, const std::string& text) const {
        const auto path = m_root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    engine::EngineOptions Options() const {
        engine::EngineOptions options;
        options.assetRoots = {m_root};
        return options;
    }
    const std::filesystem::path& Root() const { return m_root; }

private:
    static inline int s_counter = 0;
    std::filesystem::path m_root;
};
