#include "platform/web/LocalStoragePreferenceStore.h"

#include <emscripten.h>

#include <cstdlib>
#include <memory>
#include <optional>

#include "engine/Log.h"
#include "engine/ProgressDocument.h"

namespace {

// Each storage call answers with a string made by malloc: its first letter says what follows.
// The operations: get, set, remove (of KEY) and count (how many keys the storage holds).
//   'v' the stored value   'n' nothing stored   'o' done   'e' the browser's error
// Storage itself may be missing or throw on access, so every call looks it up inside try.
// clang-format off
EM_JS(char*, tapdash_storage_call, (const char* operation, const char* key, const char* value), {
    let answer;
    try {
        const storage = globalThis.localStorage;
        if (!storage) throw new Error("this browser gives the page no localStorage");
        const name = UTF8ToString(key);
        switch (UTF8ToString(operation)) {
            case "get": {
                const stored = storage.getItem(name);
                answer = stored === null ? "n" : "v" + stored;
                break;
            }
            case "set": storage.setItem(name, UTF8ToString(value)); answer = "o"; break;
            case "remove": storage.removeItem(name); answer = "o"; break;
            case "count": answer = "v" + storage.length; break;
        }
    } catch (error) {
        answer = "e" + (error && error.name ? error.name + ": " + error.message : String(error));
    }
    return allocateUTF8(answer);
});

// The page shows a banner while saves fail (site/tapdash-page.js); without a page (the tests
// under node) nobody is told.
EM_JS(void, tapdash_saves_failing, (int failing), {
    if (typeof Module !== "undefined" && Module.onSavesFailing) Module.onSavesFailing(failing !== 0);
});

// Storage is refused for good (a sandboxed frame, site data blocked): the page says once that
// the progress lasts only while it is open.
EM_JS(void, tapdash_storage_refused, (const char* reason), {
    if (typeof Module !== "undefined" && Module.onStorageRefused) Module.onStorageRefused(UTF8ToString(reason));
});

// A key no earlier damaged value has, from the time (with milliseconds) it was found.
EM_JS(char*, tapdash_aside_key, (const char* key), {
    const answer = UTF8ToString(key) + ".damaged-" + new Date().toISOString();
    return allocateUTF8(answer);
});
// clang-format on

struct StorageAnswer {
    char kind;
    std::string text;
};

StorageAnswer Call(const char* operation, const std::string& key, const std::string& value = {}) {
    std::unique_ptr<char, decltype(&std::free)> answer(
        tapdash_storage_call(operation, key.c_str(), value.c_str()), &std::free);
    return {answer.get()[0], answer.get() + 1};
}

// The browser refuses this page storage as such, not for want of space: SecurityError, or no
// room in a storage that holds nothing at all (a quota of 0). Asking again at the next save
// would be refused again.
bool Refusal(const std::string& error) {
    if (error.rfind("SecurityError", 0) == 0) return true;
    if (error.rfind("QuotaExceededError", 0) != 0) return false;
    const StorageAnswer count = Call("count", "");
    return count.kind == 'v' && count.text == "0";
}

}  // namespace

LocalStoragePreferenceStore::LocalStoragePreferenceStore(std::string storageKey)
    : m_storageKey(std::move(storageKey)) {
    Read();
}

void LocalStoragePreferenceStore::SetInt(const std::string& key, int value) {
    MemoryPreferenceStore::SetInt(key, value);
    m_dirty = true;
}

void LocalStoragePreferenceStore::Read() {
    const StorageAnswer stored = Call("get", m_storageKey);
    if (stored.kind == 'e') return PlayInMemory(stored.text);
    if (stored.kind != 'v') return;  // a first visit
    std::optional<engine::ProgressDocument> document = engine::ProgressDocument::Parse(stored.text);
    if (!document) return SetAside(stored.text, "cannot be read");
    if (document->Newer()) {
        // Played with as far as this game understands it, and left for the newer game.
        m_values = std::move(document->values);
        m_newer = true;
        engine::Log::Problem("the progress in localStorage \"" + m_storageKey +
                             "\" was saved by a newer version of the game; it is left as it is "
                             "and this play is not saved");
        return;
    }
    if (std::string why = document->Damage(); !why.empty()) return SetAside(stored.text, why);
    m_values = std::move(document->values);
}

void LocalStoragePreferenceStore::SetAside(const std::string& damaged, const std::string& why) {
    std::unique_ptr<char, decltype(&std::free)> asideKey(tapdash_aside_key(m_storageKey.c_str()),
                                                         &std::free);
    const StorageAnswer kept = Call("set", asideKey.get(), damaged);
    if (kept.kind == 'o') Call("remove", m_storageKey);
    engine::Log::Problem("the progress in localStorage \"" + m_storageKey + "\" " + why + "; " +
                         (kept.kind == 'o' ? "kept as \"" + std::string(asideKey.get()) + "\""
                                           : "it could not be kept aside (" + kept.text + ")") +
                         "; starting from a fresh progress");
}

void LocalStoragePreferenceStore::PlayInMemory(const std::string& error) {
    engine::Log::Problem("the progress cannot be kept in this browser (" + error +
                         "); the game goes on, and its progress lasts until the page closes");
    m_inMemory = true;
    m_saveError = error;
    tapdash_storage_refused(error.c_str());
}

engine::SaveStatus LocalStoragePreferenceStore::Status() const {
    engine::SaveStatus status;
    if (m_newer) {
        status.readOnly = true;
        status.reason = "the progress is from a newer version of the game";
    } else if (m_inMemory || m_saveFailureSaid) {
        status.failing = true;
        status.reason = m_saveError;
    }
    return status;
}

void LocalStoragePreferenceStore::Flush() {
    if (!m_dirty || m_newer || m_inMemory) return;
    const StorageAnswer saved =
        Call("set", m_storageKey, engine::ProgressDocument::Write(m_values));
    if (saved.kind == 'o') {
        m_dirty = false;
        m_saveFailureSaid = false;
        TellSavesFailing(false);
        return;
    }
    // Refused outright: said once, and no banner for every save after it.
    if (Refusal(saved.text)) {
        TellSavesFailing(false);
        return PlayInMemory(saved.text);
    }
    m_saveError = saved.text;
    TellSavesFailing(true);
    if (!m_saveFailureSaid) {
        engine::Log::Problem("the progress cannot be saved in this browser (" + saved.text +
                             "); it stays in memory and is tried again at the next save");
    }
    m_saveFailureSaid = true;
}

void LocalStoragePreferenceStore::TellSavesFailing(bool failing) {
    if (failing == m_savesFailing) return;
    m_savesFailing = failing;
    tapdash_saves_failing(failing ? 1 : 0);
}
