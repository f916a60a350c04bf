#pragma once

// A stand-in for the browser's localStorage on node's global object (node has none), and the
// calls the tests use to look into it. JavaScript in EM_JS bodies is left as written.
// clang-format off
#include <emscripten.h>

// A Map behind the Storage calls the game uses. MODE: "ok", "full" (setItem throws
// QuotaExceededError: full once something is stored, a quota of 0 while it is empty), "refused" (reading localStorage itself throws SecurityError, as in
// a sandboxed frame or with site data blocked) or "write-refused" (it reads, and setItem
// throws SecurityError, as a browser set to keep no site data may). Every setItem is counted.
EM_JS(void, install_storage, (const char* mode), {
    const behaviour = UTF8ToString(mode);
    const items = new Map();
    const failure = function (name) {
        const error = new Error("the stand-in says no");
        error.name = name;
        return error;
    };
    const storage = {
        setItemCalls: 0,
        getItem: function (key) { return items.has(key) ? items.get(key) : null; },
        setItem: function (key, value) {
            this.setItemCalls++;
            if (behaviour === "full") throw failure("QuotaExceededError");
            if (behaviour === "write-refused") throw failure("SecurityError");
            items.set(key, String(value));
        },
        removeItem: function (key) { items.delete(key); },
        get length() { return items.size; },
        rawSet: function (key, value) { items.set(key, value); },
        keys: function () { return Array.from(items.keys()); },
    };
    globalThis.testStorage = storage;
    Object.defineProperty(globalThis, "localStorage", {
        configurable: true,
        get: function () {
            if (behaviour === "refused") throw failure("SecurityError");
            return storage;
        },
    });
});

// What an earlier visit left, put there without counting as the game's setItem.
EM_JS(void, store_raw, (const char* key, const char* value), {
    globalThis.testStorage.rawSet(UTF8ToString(key), UTF8ToString(value));
});

EM_JS(char*, read_raw, (const char* key), {
    const value = globalThis.testStorage.getItem(UTF8ToString(key));
    const text = value === null ? "(nothing)" : value;
    return allocateUTF8(text);
});

EM_JS(int, set_item_calls, (), { return globalThis.testStorage.setItemCalls; });

// What the page would be told: the number of times storage was said to be refused, and of
// changes of the failed-save banner.
EM_JS(void, listen_as_page, (), {
    globalThis.pageTold = { refused: 0, banner: 0 };
    Module.onStorageRefused = function () { globalThis.pageTold.refused++; };
    Module.onSavesFailing = function () { globalThis.pageTold.banner++; };
});
EM_JS(int, page_told_refused, (), { return globalThis.pageTold.refused; });
EM_JS(int, page_told_banner, (), { return globalThis.pageTold.banner; });

// The keys whose names start with PREFIX, joined by spaces.
EM_JS(char*, keys_starting, (const char* prefix), {
    const start = UTF8ToString(prefix);
    const text = globalThis.testStorage.keys()
        .filter(function (key) { return key.startsWith(start); }).join(" ");
    return allocateUTF8(text);
});
