#pragma once

#include <string>

#include "engine/PreferenceStore.h"

// The player's progress in the browser's localStorage: every key in one JSON document (the
// desktop save file's format) under one storage key, written with one setItem, so a page that
// is killed while hidden leaves the old progress or the new, never half of each.
//
// A stored value that cannot be read is kept aside under a key of its own (never deleted:
// someone may want to recover it) and the game starts from its defaults. Storage that is
// missing or refused (a sandboxed frame, site data blocked: SecurityError on reading or on
// writing) costs one console line and one note on the page; the game goes on with its progress
// in memory until the page closes, and asks no more. Full storage (QuotaExceededError) costs
// one console line and a banner on the page while saves fail; every save tries again.
// In memory between saves, as the in-memory store is.
class LocalStoragePreferenceStore final : public engine::MemoryPreferenceStore {
public:
    static constexpr const char* kDefaultKey = "tapdash.progress";

    explicit LocalStoragePreferenceStore(std::string storageKey = kDefaultKey);

    void SetInt(const std::string& key, int value) override;
    void Flush() override;
    // Failing while saves fail (storage refused or full), gone once one succeeds; read-only
    // for a progress kept by a newer game.
    engine::SaveStatus Status() const override;

private:
    void Read();
    // Keeps the stored text under a key of its own and says `why` in one line; the game then
    // starts from defaults.
    void SetAside(const std::string& damaged, const std::string& why);
    // From now on the progress lives in memory only: said in one line, and to the page once.
    void PlayInMemory(const std::string& error);
    // Tells the page when saves start failing and when one succeeds again: the player sees it.
    void TellSavesFailing(bool failing);

    std::string m_storageKey;
    bool m_dirty = false;
    // A failed save is said once, not at every save after it.
    bool m_saveFailureSaid = false;
    std::string m_saveError;
    // Storage is refused: nothing is read or written any more.
    bool m_inMemory = false;
    // Kept by a newer game: never written over.
    bool m_newer = false;
    bool m_savesFailing = false;
};
