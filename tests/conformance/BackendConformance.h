#pragma once

// What the front end relies on from every backend, written once: textures from pictures and
// texts (ready, or pending then ready; a missing picture failed, never a crash), a frame drawn
// and presented, the device's own events arriving as InputEvents, sound accepted without a
// device, and progress kept across a reopen of the store. A backend's test program gives the
// suite a BackendKit and instantiates it:
//
//     INSTANTIATE_TEST_SUITE_P(Mine, BackendConformance, testing::Values(&MakeMyKit));
//
// (and discovers them with NO_PRETTY_VALUES: a kit maker's address is no name for a test).

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/Asset.h"
#include "frontend/Backend.h"

namespace conformance {

// One backend under test, with what the suite cannot know by itself: where its pictures and
// sounds are, and how to make its device say something.
class BackendKit {
public:
    virtual ~BackendKit() = default;

    virtual frontend::Backend& Backend() = 0;

    // A picture that can be read, and one whose file is not there.
    virtual engine::Sprite Picture() = 0;
    virtual engine::Sprite MissingPicture() = 0;
    // A sound that can be played.
    virtual engine::AudioClip Clip() = 0;

    // The device's own event source says (through whatever the device really uses, so the
    // translation is tested): the primary pointer pressed or let go at (x, y) in output
    // pixels, the key that means the primary action pressed or let go, the window closed
    // (false where there is no window the game is told of closing: a page).
    virtual void PressPointer(bool down, float x, float y) = 0;
    virtual void PressPrimaryKey(bool down) = 0;
    virtual bool CloseWindow() = 0;

    // What this device can take part in. A page under node has no canvas to draw on and no
    // sound; a backend without a sound device returns null from Audio() and plays silently.
    virtual bool HasVideo() const { return true; }
    virtual bool HasSound() const { return true; }
    // Whether a screenshot is a PNG file on disk (a recording backend only notes the request;
    // a page cannot write one and says why).
    virtual bool WritesScreenshots() const { return true; }
    // A folder the cases may write their files in.
    virtual std::filesystem::path Scratch() const = 0;
};

// A folder of this test process's own for a kit's files, removed with it (the cases run in
// parallel, one process each).
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& backend);
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

using KitMaker = std::unique_ptr<BackendKit> (*)();

class BackendConformance : public testing::TestWithParam<KitMaker> {
protected:
    void SetUp() override;
    void TearDown() override { kit.reset(); }

    frontend::Backend& Backend() { return kit->Backend(); }
    frontend::VideoSystem& Video() { return kit->Backend().Video(); }

    std::unique_ptr<BackendKit> kit;
};

}  // namespace conformance
