#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/Asset.h"

namespace engine {

// An asynchronous load. Reading the asset of a request that is not done yet finishes the
// load first.
class ResourceRequest {
public:
    ResourceRequest(AssetKind kind, std::string path, std::int64_t readyFrame);
    bool IsDone() const;
    std::shared_ptr<Asset> GetAsset();

private:
    AssetKind m_kind;
    std::string m_path;
    std::int64_t m_readyFrame;
    bool m_loaded = false;
    std::shared_ptr<Asset> m_asset;
};

}  // namespace engine
