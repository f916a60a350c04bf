/*
 * Puts a load off until the asset is first read; the ready frame only decides when the request
 * counts as done.
 */
#include "engine/ResourceRequest.h"

#include "engine/Engine.h"
#include "engine/Resources.h"

namespace engine {

ResourceRequest::ResourceRequest(AssetKind kind, std::string path, std::int64_t readyFrame)
    : m_kind(kind), m_path(std::move(path)), m_readyFrame(readyFrame) {}

bool ResourceRequest::IsDone() const {
    return m_loaded || Engine::Current().frameCount >= m_readyFrame;
}

std::shared_ptr<Asset> ResourceRequest::GetAsset() {
    // The flag, not the pointer, marks a finished load, so a null result is kept and not tried
    // again.
    if (!m_loaded) {
        m_asset = Resources::Current().LoadKind(m_kind, m_path);
        m_loaded = true;
    }
    return m_asset;
}

}  // namespace engine
