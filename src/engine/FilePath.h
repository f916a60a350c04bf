#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// File names as text, joined, split and ordered with '/' between folders, as std::filesystem
// would on the desktop. Resource paths, picture keys and the browser's data package only ever
// join and compare names; std::filesystem would bring a hundred functions more to the
// browser's start, which compiles each one the first time it is called.
class FilePath {
public:
    // `name` inside `folder` (no separator added after an empty folder or a final '/').
    static std::string Join(std::string_view folder, std::string_view name);
    // The name without empty and "." parts, each ".." taking the part before it with it.
    static std::string Normal(std::string_view name);
    // From the file name's last '.', as ".svg"; nothing for ".svg" itself, "." or "..".
    static std::string_view Extension(std::string_view name);
    // Folder by folder, as paths are ordered: "UI/Dot.svg" comes before "UI.svg".
    static bool Before(std::string_view first, std::string_view second);

    // Every regular file under a folder and its subfolders, each named as folder + '/' + its
    // names inside. A folder that cannot be read holds nothing; links to folders are not
    // followed, as they could lead round in a circle.
    static void AddFilesUnder(const std::string& folder, std::vector<std::string>& files);
};

}  // namespace engine
