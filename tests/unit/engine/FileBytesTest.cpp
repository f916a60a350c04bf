#include "engine/FileBytes.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "TestAssets.h"

namespace {

// A file comes back byte for byte however long it is (longer than one block read, with NULs
// and a last partial block); what is not a readable file comes back as nothing.
TEST(FileBytesTest, AWholeFileComesBackByteForByteAndAnythingElseAsNothing) {
    TestAssets assets;
    std::string longBytes;
    for (int i = 0; i < 40000; ++i) longBytes.push_back(static_cast<char>(i * 7 % 256));
    struct Case {
        const char* name;
        std::optional<std::string> written;
    };
    const Case cases[] = {
        {"empty", std::string()},
        {"short", std::string("{\"a\": 1}\n\0x", 11)},
        {"long", longBytes},
        {"missing", std::nullopt},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const auto file = assets.Root() / test.name;
        if (test.written) {
            std::ofstream(file, std::ios::binary) << *test.written;
        }
        EXPECT_EQ(engine::FileBytes::Read(file), test.written);
    }
    EXPECT_EQ(engine::FileBytes::Read(assets.Root() / "Resources"), std::nullopt) << "a folder";
}

}  // namespace
