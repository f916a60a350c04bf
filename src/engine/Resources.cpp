/*
 * Finds asset files by resource path in a list of roots and turns them into asset objects.
 * LoadKind gets the file from FindFile and hands it to Read, which builds the asset for its kind;
 * LoadAllKind gathers the paths under a folder and sends each through LoadKind. FindFile remembers
 * what it found, and otherwise probes the disk or, with fixed roots, a listing made once. A
 * missing file gives null without a report, while an unreadable sound or template gives null and
 * is logged once per file.
 */
#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/FileBytes.h"
#include "engine/FilePath.h"
#include "engine/LoadError.h"
#include "engine/Log.h"
#include "engine/ObjectFactory.h"
#include "engine/SoundLength.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The order within a list is the order of preference: where one root holds both Dot.svg and
// Dot.png, FindFile takes the SVG.
std::span<const std::string_view> ExtensionsOf(AssetKind kind) {
    static constexpr std::string_view kTemplate[] = {".json"};
    static constexpr std::string_view kSprite[] = {".svg", ".png"};
    // The web build ships its sounds as MP3.
    static constexpr std::string_view kAudioClip[] = {".wav", ".mp3"};
    switch (kind) {
        case AssetKind::Template: return kTemplate;
        case AssetKind::Sprite: return kSprite;
        case AssetKind::AudioClip: return kAudioClip;
    }
    return {};
}

// A resource path that names its file as a listing of its folder would: no empty or "." part
// ("UI//Dot", "UI/./Dot" name it too, but only once made plain).
bool IsPlain(std::string_view path) {
    // Checks one part between slashes per turn. "UI//Dot" gives "UI" and then an empty part, so it
    // is refused; a slash at the end leaves an empty last part and is refused too.
    for (std::size_t start = 0;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view part =
            path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == ".") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

}  // namespace

Resources& Resources::Current() {
    return Engine::Current().GetResources();
}

// The order of the roots is kept, and it decides which root wins when several hold the same
// resource.
Resources::Resources(const std::vector<fs::path>& roots) {
    for (const fs::path& root : roots) m_roots.push_back(root.native());
}

std::optional<std::string> Resources::FindFile(AssetKind kind, std::string_view path) const {
    // Resource paths are names inside the asset roots: no way out of them.
    if (path.empty() || path.front() == '/' || path.find("..") != std::string_view::npos ||
        path.find('\\') != std::string_view::npos) {
        return std::nullopt;
    }
    // The game asks for the same pictures and templates again and again (every copy of a
    // prefab names them); a file found once stays where it is.
    auto& found = m_found[static_cast<std::size_t>(kind)];
    // PathHash and equal_to<> are transparent, so a path already known is found without building a
    // std::string for it.
    if (auto known = found.find(path); known != found.end()) return known->second;
    // Roots come before extensions: a Dot.png in the first root wins over a Dot.svg in the second.
    for (std::size_t root = 0; root < m_roots.size(); ++root) {
        for (std::string_view extension : ExtensionsOf(kind)) {
            if (m_fixed ? IsListed(root, path, extension) : IsFile(root, path, extension)) {
                return found.emplace(std::string(path), FileAt(root, path, extension))
                    .first->second;
            }
        }
    }
    return std::nullopt;
}

std::string Resources::FileAt(std::size_t root, std::string_view path,
                              std::string_view extension) const {
    std::string file = FilePath::Join(FilePath::Join(m_roots[root], "Resources"), path);
    // The extension is appended, not replaced, so a dot in the resource path survives: "Level.1"
    // becomes "Level.1.json".
    file += extension;
    return file;
}

bool Resources::IsFile(std::size_t root, std::string_view path, std::string_view extension) const {
    // With an error code the check does not throw on a file system error; it answers false, and
    // the search goes on to the next candidate.
    std::error_code error;
    return fs::is_regular_file(fs::path(FileAt(root, path, extension)), error);
}

const std::unordered_set<std::string>& Resources::Listing() const {
    // Made once and then kept, so a file written later is not seen through it. Folders are added
    // in the order of m_roots, which lets IsListed use the same root index for both.
    if (!m_listed) {
        std::vector<std::string> files;
        for (const std::string& each : m_roots) {
            // What is listed under a plain folder is plain too: only the folder is made so.
            m_listedFolders.push_back(FilePath::Normal(FilePath::Join(each, "Resources")));
            FilePath::AddFilesUnder(m_listedFolders.back(), files);
        }
        m_listed.emplace(std::make_move_iterator(files.begin()),
                         std::make_move_iterator(files.end()));
    }
    return *m_listed;
}

// Uses the listing whether or not the roots are set as fixed.
std::vector<std::string> Resources::ListedFiles(AssetKind kind) const {
    const std::span<const std::string_view> extensions = ExtensionsOf(kind);
    std::vector<std::string> files;
    for (const std::string& name : Listing()) {
        const std::string_view extension = FilePath::Extension(name);
        if (std::find(extensions.begin(), extensions.end(), extension) != extensions.end())
            files.push_back(name);
    }
    // The listing is a hash set without a useful order; sorting makes the result the same from run
    // to run.
    std::sort(files.begin(), files.end(), FilePath::Before);
    return files;
}

// Calls Listing() for its effect alone: it fills m_listed and m_listedFolders, which are then read
// directly.
bool Resources::IsListed(std::size_t root, std::string_view path,
                         std::string_view extension) const {
    // Looking a file up costs the browser's file system more than listing a few dozen.
    Listing();
    // The name as the listing has it, made as text: a plain resource path needs no more.
    std::string name = m_listedFolders[root];
    name += '/';
    name += path;
    name += extension;
    if (!IsPlain(path)) name = FilePath::Normal(name);
    return m_listed->contains(name);
}

std::optional<std::string> Resources::SceneFile(int index) const {
    for (const std::string& root : m_roots) {
        std::string candidate =
            FilePath::Join(root, "Scenes/Scene" + std::to_string(index) + ".json");
        std::error_code error;
        if (fs::is_regular_file(candidate, error)) return candidate;
    }
    return std::nullopt;
}

// Counts up from 0 and stops at the first gap: with scenes 0, 1 and 3 the count is 2.
int Resources::SceneCount() const {
    int count = 0;
    while (SceneFile(count)) ++count;
    return count;
}

void Resources::ReportOnce(const std::string& key, const std::string& message) {
    // insert() says whether the key is new, so only the first message for a key reaches the log,
    // even if a later one differs.
    if (m_reported.insert(key).second) Log::Problem(message);
}

std::shared_ptr<Asset> Resources::LoadKind(AssetKind kind, std::string_view path) {
    std::optional<std::string> file = FindFile(kind, path);
    if (!file) return nullptr;
    return Read(kind, std::string(path), *file);
}

std::shared_ptr<Asset> Resources::Read(AssetKind kind, const std::string& path,
                                       const std::string& file) {
    // Counted before anything is checked, so a load that fails below counts as well.
    ++m_readCount;
    switch (kind) {
        case AssetKind::Sprite: return std::make_shared<Sprite>(path, file);
        case AssetKind::AudioClip: {
            const float length = SoundLength::Of(file);
            // A negative length marks a sound that could not be read; a length of zero is
            // accepted.
            if (length < 0) {
                ReportOnce(file, file + ": not a readable WAV or MP3 sound; skipped");
                return nullptr;
            }
            return std::make_shared<AudioClip>(path, file, length);
        }
        case AssetKind::Template: {
            // A template that names itself, directly or not, would never finish building.
            if (m_templateDepth > 16) {
                ReportOnce(file, file + ": templates nest too deep (a cycle?)");
                return nullptr;
            }
            const std::optional<std::string> text = FileBytes::Read(file);
            // With exceptions turned off, bad JSON comes back as a discarded value. A file that
            // cannot be read is given the same value, so one check covers both.
            nlohmann::json root = text ? nlohmann::json::parse(*text, nullptr, false)
                                       : nlohmann::json(nlohmann::json::value_t::discarded);
            if (root.is_discarded()) {
                ReportOnce(file, file + ": not valid JSON; template not loaded");
                return nullptr;
            }
            // Counts the template reads that are inside Validate right now; a template loaded from
            // there comes back to Read one level deeper. Depths 0 to 16 pass the check above, so
            // 17 templates can nest and the 18th is refused.
            ++m_templateDepth;
            std::shared_ptr<GameObject> checked;
            try {
                checked = ObjectFactory::Validate(root, file);
            } catch (const LoadError& error) {
                // The depth must drop on failure too. Otherwise 17 broken templates, even
                // unrelated ones, would leave it at 17 and every later template would be refused
                // as a cycle.
                --m_templateDepth;
                ReportOnce(file, std::string(error.what()) + "; template not loaded");
                return nullptr;
            }
            --m_templateDepth;
            // The JSON is moved only now, after Validate has read it.
            return std::make_shared<ObjectTemplate>(path, file, std::move(root), std::move(checked),
                                                    &Engine::Current());
        }
    }
    return nullptr;
}

// Collects resource paths rather than files, so that LoadKind picks the root and extension by the
// same rules as for a single load.
std::vector<std::shared_ptr<Asset>> Resources::LoadAllKind(AssetKind kind,
                                                           std::string_view folder) {
    std::vector<std::string> paths;
    const std::span<const std::string_view> extensions = ExtensionsOf(kind);
    for (const std::string& root : m_roots) {
        const fs::path base = fs::path(root) / "Resources";
        std::error_code error;
        const fs::path directory = base / std::string(folder);
        // A root without the folder is passed over; the others still add their files.
        if (folder.find("..") != std::string_view::npos || !fs::is_directory(directory, error)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(directory, error)) {
            if (!entry.is_regular_file()) continue;
            const std::string extension = entry.path().extension().string();
            if (std::find(extensions.begin(), extensions.end(), extension) == extensions.end())
                continue;
            // Taken relative to Resources, not to the folder asked for, because LoadKind expects
            // the full resource path: Resources/UI/Dot.png becomes "UI/Dot".
            fs::path relative = fs::relative(entry.path(), base, error);
            relative.replace_extension();
            paths.push_back(relative.generic_string());
        }
    }
    // Sorting fixes the order of the result and puts equal paths side by side, which std::unique
    // needs. Dot.svg and Dot.png, or the same file in two roots, thus load as one asset.
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
    std::vector<std::shared_ptr<Asset>> assets;
    for (const std::string& path : paths) {
        // An asset that fails to load is left out, so the result holds no null pointers.
        if (auto asset = LoadKind(kind, path)) assets.push_back(std::move(asset));
    }
    return assets;
}

// Nothing is read here. At frame 100 with 3 request frames, the request counts as done from frame
// 103.
std::shared_ptr<ResourceRequest> Resources::LoadAsyncKind(AssetKind kind, std::string_view path) {
    return std::make_shared<ResourceRequest>(kind, std::string(path),
                                             Engine::Current().frameCount + m_requestFrames);
}

}  // namespace engine
