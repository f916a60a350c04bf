#include "engine/PreferenceStore.h"

namespace engine {

int MemoryPreferenceStore::GetInt(const std::string& key, int defaultValue) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? defaultValue : it->second;
}

void MemoryPreferenceStore::SetInt(const std::string& key, int value) {
    m_values[key] = value;
}

}  // namespace engine
