#include "engine/FilePath.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

namespace engine {

std::string FilePath::Join(std::string_view folder, std::string_view name) {
    std::string joined(folder);
    if (!joined.empty() && joined.back() != '/') joined += '/';
    joined += name;
    return joined;
}

std::string FilePath::Normal(std::string_view name) {
    if (name.empty()) return {};
    const bool absolute = name.front() == '/';
    std::vector<std::string_view> parts;
    // Whether the name ends on a folder ("a/", "a/.", "a/b/.."), which keeps its final '/'.
    bool endsOnFolder = false;
    for (std::size_t start = 0; start <= name.size();) {
        const std::size_t slash = std::min(name.find('/', start), name.size());
        const std::string_view part = name.substr(start, slash - start);
        endsOnFolder = part.empty() || part == "." || part == "..";
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..") {
                parts.pop_back();
            } else if (!absolute) {
                parts.push_back(part);
            }
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string normal = absolute ? "/" : "";
    for (std::size_t at = 0; at < parts.size(); ++at) {
        if (at > 0) normal += '/';
        normal += parts[at];
    }
    if (parts.empty()) return absolute ? normal : ".";
    if (endsOnFolder && parts.back() != "..") normal += '/';
    return normal;
}

std::string_view FilePath::Extension(std::string_view name) {
    const std::string_view file = name.substr(name.rfind('/') + 1);
    if (file == "..") return {};
    const std::size_t dot = file.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return {};
    return file.substr(dot);
}

bool FilePath::Before(std::string_view first, std::string_view second) {
    // A '/' ends a folder's name, so it comes before any letter that would go on with it.
    const auto rank = [](char c) {
        return c == '/' ? 0 : static_cast<int>(static_cast<unsigned char>(c)) + 1;
    };
    return std::lexicographical_compare(first.begin(), first.end(), second.begin(), second.end(),
                                        [&](char a, char b) { return rank(a) < rank(b); });
}

void FilePath::AddFilesUnder(const std::string& folder, std::vector<std::string>& files) {
    DIR* listing = opendir(folder.c_str());
    if (!listing) return;
    std::vector<std::string> folders;
    while (const dirent* entry = readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string file = Join(folder, name);
        // The listing says what most entries are; each one looked up costs the browser's file
        // system a call into the page.
        if (entry->d_type == DT_DIR) {
            folders.push_back(std::move(file));
            continue;
        }
        if (entry->d_type == DT_REG) {
            files.push_back(std::move(file));
            continue;
        }
        struct stat info {};
        if (lstat(file.c_str(), &info) != 0) continue;
        if (S_ISDIR(info.st_mode)) {
            folders.push_back(std::move(file));
        } else if (S_ISREG(info.st_mode) ||
                   (S_ISLNK(info.st_mode) && stat(file.c_str(), &info) == 0 &&
                    S_ISREG(info.st_mode))) {
            files.push_back(std::move(file));
        }
    }
    // Closed before going down, so a deep tree does not hold a folder open at every level.
    closedir(listing);
    for (const std::string& inner : folders) AddFilesUnder(inner, files);
}

}  // namespace engine
