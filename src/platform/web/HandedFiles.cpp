#include "platform/web/HandedFiles.h"

#include "engine/FileBytes.h"
#include "engine/Log.h"

namespace web {

int HandedFiles::HandleOf(const std::string& file) {
    const std::string& name = file;
    if (auto found = m_handles.find(name); found != m_handles.end()) return found->second;
    const std::optional<std::string> bytes = engine::FileBytes::Read(file);
    int handle = kUnreadable;
    // An empty file is handed over too: it stands in for a picture of the package that comes
    // after the first screen, which the page fetches and answers for.
    if (bytes) {
        handle = m_hand(reinterpret_cast<const unsigned char*>(bytes->data()),
                        static_cast<int>(bytes->size()), name.c_str());
    } else {
        engine::Log::Problem(name + ": " + m_what + " cannot be read; left out");
    }
    // A failure is kept too: said once, not tried again every frame.
    m_handles[name] = handle;
    return handle;
}

}  // namespace web
