// The save file's reader: whatever bytes the progress file holds, the game starts, the bytes
// are never lost (read, or set aside untouched), and what was read, saved and read again is
// the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "FuzzCheck.h"
#include "engine/Log.h"
#include "platform/desktop/FilePreferenceStore.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kWritten = "fuzz.written";

// A folder of its own, in memory where there is one: every input is synced to disk twice.
// It goes when the run ends, so runs after runs leave nothing behind in /dev/shm.
class OwnFolder {
public:
    OwnFolder() {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        path_ = base / ("tapdash-fuzz-save-" + std::to_string(::getpid()));
        fs::create_directories(path_);
    }
    ~OwnFolder() {
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    OwnFolder(const OwnFolder&) = delete;
    OwnFolder& operator=(const OwnFolder&) = delete;

    const fs::path& Path() const { return path_; }

private:
    fs::path path_;
};

const fs::path& Folder() {
    static const OwnFolder folder;
    return folder.Path();
}

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

bool SomewhereIntact(const std::string& bytes) {
    for (const auto& entry : fs::directory_iterator(Folder())) {
        if (entry.is_regular_file() && ReadAll(entry.path()) == bytes) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static std::vector<std::string> problems;
    static const bool quiet = [] {
        engine::Log::SetProblemSink([](std::string_view line) { problems.emplace_back(line); });
        return true;
    }();
    (void)quiet;
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove_all(entry.path());
    problems.clear();

    const fs::path file = Folder() / "progress.json";
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << bytes;

    std::map<std::string, int> read;
    bool newer = false;
    {
        FilePreferenceStore store(file);
        read = store.All();
        newer = store.Status().readOnly;
        Require(problems.size() <= 1, "more than one line about one progress file");
        Require(SomewhereIntact(bytes), "the progress file's bytes are gone");
        for (const auto& [key, value] : read) store.SetInt(key, value);
        // Setting what is there writes nothing; one key more makes the save happen.
        store.SetInt(kWritten, 1);
        store.Flush();
    }
    if (newer) {
        // A newer game's progress is played with, never written over.
        Require(ReadAll(file) == bytes, "a newer game's progress was written over");
        return 0;
    }
    const std::size_t saidAtFirst = problems.size();
    std::map<std::string, int> again = FilePreferenceStore(file).All();
    Require(again.erase(kWritten) == 1, "the save was not written");
    read.erase(kWritten);
    Require(problems.size() == saidAtFirst, "the saved file does not read back cleanly");
    Require(again == read, "read, saved and read again differs");
    return 0;
}
