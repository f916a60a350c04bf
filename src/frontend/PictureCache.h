#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Asset.h"
#include "frontend/VideoSystem.h"

namespace frontend {

// Pictures as textures, rasterised for the pixel size they are drawn at (an SVG drawn at
// 300x120 on screen becomes a 300x120 texture, so nothing is blurred by scaling). Each (file,
// pixel size) is made once and kept while it is drawn, or while a screen not shown yet is
// expected to draw it (Warm); sizes that stop being drawn (after a window resize, say) are let
// go after a while. A picture that cannot be drawn is remembered, so it is reported once and
// not tried again every frame; one that is not ready yet is asked for again next frame.
class PictureCache {
public:
    explicit PictureCache(VideoSystem& video) : m_video(video) {}
    ~PictureCache();
    PictureCache(const PictureCache&) = delete;
    PictureCache& operator=(const PictureCache&) = delete;

    // The texture made for width x height output pixels.
    TextureAnswer Get(const engine::Sprite& picture, int width, int height);
    // The same, only if it is made already (or known not to be drawable).
    std::optional<TextureAnswer> Find(const engine::Sprite& picture, int width, int height);
    // The same for a picture that is not on screen yet but soon may be: the backend may make it
    // in the background (Pending meanwhile; ask again). Once made it is kept like a picture on
    // screen, as long as it is warmed now and then. Failed: it cannot be drawn, or not ahead of
    // time, as the memory budget would be spent on it.
    Readiness Warm(const engine::Sprite& picture, int width, int height);
    // The picture's own size, for drawing it in its own proportions.
    SizeAnswer NaturalSize(const engine::Sprite& picture);

    // Lets go of textures not drawn for a while; call once per frame.
    void EndFrame();
    // A picture (or its size) asked for this frame is still being made: the next frame draws
    // it, so it will differ from this one.
    bool Waiting() const { return m_waiting; }

    std::size_t TextureCount() const { return m_textures.size(); }
    // How many textures have been made so far.
    std::size_t TexturesMade() const { return m_made; }

private:
    struct Entry {
        TextureAnswer texture;
        std::int64_t lastUsed = 0;
    };
    // A picture at one size (a bitmap at any: 0 x 0), looked up by a view of the file's name,
    // so that finding a picture drawn every frame builds no string.
    struct KeyView {
        std::string_view file;
        int width = 0, height = 0;
    };
    struct Key {
        std::string file;
        int width = 0, height = 0;
        operator KeyView() const { return KeyView{file, width, height}; }
    };
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(const KeyView& key) const;
        std::size_t operator()(const Key& key) const { return (*this)(KeyView(key)); }
    };
    struct KeyEqual {
        using is_transparent = void;
        bool operator()(const KeyView& a, const KeyView& b) const {
            return a.width == b.width && a.height == b.height && a.file == b.file;
        }
    };
    struct FileHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view file) const {
            return std::hash<std::string_view>{}(file);
        }
    };
    using Textures = std::unordered_map<Key, Entry, KeyHash, KeyEqual>;

    // Where the picture at that size is kept; false when it cannot be drawn at all.
    bool KeyOf(const engine::Sprite& picture, int& width, int& height, KeyView& key) const;
    TextureAnswer Keep(const KeyView& key, const TextureAnswer& made);
    void Forget(Textures::iterator entry);

    VideoSystem& m_video;
    std::unordered_map<std::string, SizeAnswer, FileHash, std::equal_to<>> m_sizes;
    Textures m_textures;
    std::int64_t m_frame = 0;
    bool m_waiting = false;
    std::size_t m_bytes = 0;
    std::size_t m_made = 0;
};

}  // namespace frontend
