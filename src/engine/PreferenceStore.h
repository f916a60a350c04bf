#pragma once

#include <map>
#include <string>

namespace engine {

// How saving stands, for whatever tells the player: a line, a notice the front end draws, a
// banner in the page.
struct SaveStatus {
    // The progress was kept by a newer game: it is never written over, and this play is not
    // kept.
    bool readOnly = false;
    // The newest save failed: what changed since the last one that succeeded is only in
    // memory.
    bool failing = false;
    // Why, in a few words, when either holds.
    std::string reason;

    bool Saving() const { return !readOnly && !failing; }
};

// The device's key-value store for the player's progress: integers by key.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    virtual bool HasKey(const std::string& key) const = 0;
    // Makes what was set durable. The in-memory store has nothing to do.
    virtual void Flush() = 0;
    // Starts making what was set durable and returns at once, for saves during play that
    // must not hold up a frame; a later Flush waits for it. By default the same as Flush.
    virtual void StartFlush() { Flush(); }
    virtual std::map<std::string, int> All() const = 0;
    // Stores that cannot fail (the in-memory one) always save.
    virtual SaveStatus Status() const { return {}; }
};

class MemoryPreferenceStore : public PreferenceStore {
public:
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetInt(const std::string& key, int value) override;
    bool HasKey(const std::string& key) const override { return m_values.count(key) != 0; }
    void Flush() override {}
    std::map<std::string, int> All() const override { return m_values; }

protected:
    std::map<std::string, int> m_values;
};

}  // namespace engine
