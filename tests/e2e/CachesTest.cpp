// The front end's caches over the desktop backend without a window (SDL's software renderer
// draws into memory): a picture or a label is made once and reused until it changes, and what
// is no longer drawn is let go; the sound follows the audio sources.
#include <SDL.h>
#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Asset.h"
#include "engine/AudioSource.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "frontend/PictureCache.h"
#include "frontend/SoundSync.h"
#include "frontend/TextCache.h"
#include "platform/sdl/FontFinder.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/SdlVideo.h"

namespace {

class SoftwareRenderer : public testing::Test {
protected:
    SoftwareRenderer() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    ~SoftwareRenderer() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};

engine::Sprite Picture(const std::string& path) {
    return engine::Sprite(path, std::string(TAPDASH_ASSET_DIR) + "/Resources/" + path + ".svg");
}

TEST_F(SoftwareRenderer, APictureIsReadOnceAndRasterisedOncePerSizeAtExactlyThatSize) {
    ASSERT_TRUE(renderer);
    sdl::SdlVideo video(renderer, nullptr, std::nullopt);
    frontend::PictureCache pictures(video);
    const engine::Sprite button = Picture("UI/ButtonGreen");  // 240x96
    // Its own size is read from the file, not learned by rasterising it.
    const frontend::SizeAnswer natural = pictures.NaturalSize(button);
    EXPECT_EQ(natural.width, 240);
    EXPECT_EQ(natural.height, 96);
    EXPECT_EQ(video.PictureRasterisations(), 0u);

    const frontend::TextureAnswer first = pictures.Get(button, 240, 96);
    ASSERT_EQ(first.state, frontend::Readiness::Ready);
    EXPECT_EQ(first.width, 240);
    EXPECT_EQ(first.height, 96);
    EXPECT_EQ(pictures.Get(button, 240, 96).texture, first.texture);
    // Other proportions: made for exactly the pixels it covers, so nothing squeezes it.
    const frontend::TextureAnswer wide = pictures.Get(button, 480, 96);
    ASSERT_EQ(wide.state, frontend::Readiness::Ready);
    EXPECT_EQ(wide.width, 480);
    EXPECT_EQ(wide.height, 96);
    EXPECT_EQ(pictures.TextureCount(), 2u);
    EXPECT_EQ(video.FilesRead(), 1u);
    EXPECT_EQ(video.PictureRasterisations(), 2u);

    // Sizes no longer drawn go after a while; the file is not read again.
    for (int frame = 0; frame < 700; ++frame) {
        pictures.Get(button, 240, 96);
        pictures.EndFrame();
    }
    EXPECT_EQ(pictures.TextureCount(), 1u);
    EXPECT_EQ(video.FilesRead(), 1u);
    EXPECT_EQ(video.PictureRasterisations(), 2u);

    const engine::Sprite missing("UI/Nothing", "/nonexistent/Nothing.svg");
    EXPECT_EQ(pictures.Get(missing, 10, 10).state, frontend::Readiness::Failed);
}

TEST_F(SoftwareRenderer, APictureKnowsWhetherItCoversWhatIsUnderIt) {
    sdl::SdlVideo video(renderer, nullptr, std::nullopt);
    frontend::PictureCache pictures(video);
    EXPECT_TRUE(pictures.Get(Picture("UI/MainBG"), 360, 640).opaque);
    EXPECT_FALSE(pictures.Get(Picture("UI/ButtonGreen"), 240, 96).opaque);
}

// A screen not shown yet has its pictures made in the background; showing it then takes the
// finished texture instead of rasterising.
TEST_F(SoftwareRenderer, APictureWarmedAheadIsMadeInTheBackgroundAndThenKept) {
    sdl::SdlVideo video(renderer, nullptr, std::nullopt);
    frontend::PictureCache pictures(video);
    const engine::Sprite background = Picture("UI/RunBG");
    frontend::Readiness warmed = pictures.Warm(background, 450, 800);
    EXPECT_EQ(warmed, frontend::Readiness::Pending);
    for (int frame = 0; frame < 500 && warmed == frontend::Readiness::Pending; ++frame) {
        SDL_Delay(10);
        warmed = pictures.Warm(background, 450, 800);
    }
    ASSERT_EQ(warmed, frontend::Readiness::Ready);
    const frontend::TextureAnswer shown = pictures.Get(background, 450, 800);
    EXPECT_EQ(shown.width, 450);
    EXPECT_EQ(shown.height, 800);
    EXPECT_EQ(video.PictureRasterisations(), 1u);
    // Kept while it is warmed now and then, though not drawn.
    for (int frame = 0; frame < 2000; ++frame) {
        if (frame % 300 == 0) pictures.Warm(background, 450, 800);
        pictures.EndFrame();
    }
    EXPECT_EQ(pictures.Get(background, 450, 800).texture, shown.texture);

    // Asked for before the background is done with it: made there or here, once either way.
    const engine::Sprite other = Picture("UI/LoadingBG");
    EXPECT_EQ(pictures.Warm(other, 450, 800), frontend::Readiness::Pending);
    EXPECT_EQ(pictures.Get(other, 450, 800).state, frontend::Readiness::Ready);
    EXPECT_EQ(pictures.Warm(other, 450, 800), frontend::Readiness::Ready);
    EXPECT_EQ(video.PictureRasterisations(), 2u);
}

// Labels in a Chinese font, where one is installed.
class Labels : public SoftwareRenderer {
protected:
    void SetUp() override {
        const std::optional<sdl::FontFile> font = sdl::FontFinder::FindChineseFont();
        if (!font) GTEST_SKIP() << "no Chinese font installed (fonts-wqy-microhei)";
        video = std::make_unique<sdl::SdlVideo>(renderer, nullptr, font);
        texts = std::make_unique<frontend::TextCache>(*video);
    }
    void TearDown() override {
        texts.reset();
        video.reset();
    }

    std::unique_ptr<sdl::SdlVideo> video;
    std::unique_ptr<frontend::TextCache> texts;
};

TEST_F(Labels, ALabelIsRasterisedOncePerChange) {
    frontend::TextCache& texts = *this->texts;
    frontend::TextStyle style;
    style.pixelSize = 32;
    style.wrapWidth = 600;
    const int owner = 0;

    const frontend::TextureAnswer label = texts.Get(&owner, 1, "金币 120", style);
    ASSERT_EQ(label.state, frontend::Readiness::Ready);
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_EQ(texts.Get(&owner, 1, "金币 120", style).texture, label.texture);
        texts.EndFrame();
    }
    EXPECT_EQ(texts.Rasterisations(), 1u);
    texts.Get(&owner, 2, "金币 125", style);
    EXPECT_EQ(texts.Rasterisations(), 2u);
    style.wrapWidth = 300;
    texts.Get(&owner, 2, "金币 125", style);
    EXPECT_EQ(texts.Rasterisations(), 3u);
    EXPECT_EQ(texts.LabelCount(), 1u);

    // Chinese wraps between any two characters; narrower means more lines.
    const std::string longText = "这是一段很长很长的中文说明文字，它必须在标签的宽度处自动换行";
    const int wideOwner = 0, narrowOwner = 0;
    style.wrapWidth = 2000;
    const int oneLine = texts.Get(&wideOwner, 1, longText, style).height;
    style.wrapWidth = 300;
    const frontend::TextureAnswer wrapped = texts.Get(&narrowOwner, 1, longText, style);
    EXPECT_GE(wrapped.height, 3 * oneLine);
    EXPECT_LE(wrapped.width, 300);

    // Labels no longer drawn are let go.
    for (int frame = 0; frame < 200; ++frame) texts.EndFrame();
    EXPECT_EQ(texts.LabelCount(), 0u);

    // Every size and style comes from one copy of its file, opened once for fills and once
    // for outlines.
    for (const int size : {20, 32, 48}) {
        style.pixelSize = size;
        style.bold = size == 48;
        style.outline = size == 20 ? engine::Color{0, 0, 0, 255} : engine::Color{0, 0, 0, 0};
        texts.Get(&owner, static_cast<std::uint64_t>(size), "金币 120", style);
    }
    EXPECT_EQ(video->Text().FontFileReads(), 1);
    EXPECT_EQ(video->Text().FontsOpened(), 2);
}

// The coin count changes on every tap: its fill and outline are drawn with fonts that keep
// their glyphs from one count to the next, so only a new digit is ever rasterised.
TEST_F(Labels, AnOutlinedLabelThatChangesKeepsItsFontsGlyphs) {
    frontend::TextCache& texts = *this->texts;
    frontend::TextStyle style;
    style.pixelSize = 30;
    style.color = engine::Color{255, 255, 255, 255};
    style.outline = engine::Color{0, 0, 0, 255};
    const int owner = 0;
    for (std::uint64_t coins = 1; coins <= 20; ++coins) {
        const frontend::TextureAnswer label =
            texts.Get(&owner, coins, std::to_string(coins), style);
        ASSERT_EQ(label.state, frontend::Readiness::Ready);
        texts.EndFrame();
    }
    EXPECT_EQ(texts.Rasterisations(), 20u);
    EXPECT_EQ(video->Text().GlyphsDropped(), 0) << "neither font was set anew";
    EXPECT_EQ(video->Text().FontsOpened(), 2);
}

TEST(SoundSync, SourcesPlayOnTheirOwnChannelAndOneShotsOverlap) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Engine engine{engine::EngineOptions{}};
    std::unique_ptr<sdl::SdlAudio> audio = sdl::SdlAudio::Open();
    ASSERT_NE(audio, nullptr);
    auto sound = std::make_unique<frontend::SoundSync>(*audio);
    const std::string clips = std::string(TAPDASH_GENERATED_ASSET_DIR) + "/Resources/AudioClip/";
    auto music = std::make_shared<engine::AudioClip>("AudioClip/BG", clips + "BG.wav", 16.0f);
    // One-shots of a long sound, so they are still playing when counted.
    auto shot = std::make_shared<engine::AudioClip>("AudioClip/BG", clips + "BG.wav", 16.0f);

    engine::Ref<engine::GameObject> object = engine::GameObject::Create("Audio");
    auto& source = object->AddComponent<engine::AudioSource>();
    source.clip = music;
    source.loop = true;
    sound->Sync(engine.GetWorld());
    EXPECT_EQ(Mix_Playing(-1), 0);
    source.Play();
    sound->Sync(engine.GetWorld());
    EXPECT_EQ(Mix_Playing(-1), 1);
    sound->Sync(engine.GetWorld());
    EXPECT_EQ(Mix_Playing(-1), 1) << "a sound that goes on is not started again";
    source.PlayOneShot(shot);
    source.PlayOneShot(shot);
    sound->Sync(engine.GetWorld());
    EXPECT_EQ(Mix_Playing(-1), 3);
    source.Stop();
    sound->Sync(engine.GetWorld());
    EXPECT_EQ(Mix_Playing(-1), 2);
    source.Play();
    sound->Sync(engine.GetWorld());
    EXPECT_EQ(Mix_Playing(-1), 3);
    engine::World::Destroy(object.Get());
    engine.GetWorld().FlushDestroyed();
    sound->Sync(engine.GetWorld());
    EXPECT_EQ(Mix_Playing(-1), 2) << "a source that is gone falls silent";
}

// SDL_mixer is loaded, not linked: a machine without it (or with a library of that name that
// is not it) has a silent game and one line saying what to install, never a crash.
TEST(SoundSync, WithoutTheMixerLibraryTheGameIsSilentAndSaysSo) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<std::string> problems;
    engine::Log::SetProblemSink([&](std::string_view line) { problems.emplace_back(line); });
    for (const char* file : {"libtapdash-no-such-mixer.so.0", "libSDL2-2.0.so.0"}) {
        problems.clear();
        EXPECT_EQ(sdl::SdlAudio::Open(file), nullptr) << file;
        ASSERT_EQ(problems.size(), 1u) << file;
        EXPECT_NE(problems[0].find("no sound: SDL_mixer cannot be loaded"), std::string::npos)
            << problems[0];
        EXPECT_NE(problems[0].find("libsdl2-mixer-2.0-0"), std::string::npos) << problems[0];
    }
    engine::Log::SetProblemSink(nullptr);
    EXPECT_NE(sdl::SdlAudio::Open(), nullptr) << "the installed mixer still opens afterwards";
}

}  // namespace
