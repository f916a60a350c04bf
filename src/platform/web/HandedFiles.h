#pragma once

#include <string>
#include <unordered_map>

namespace web {

// Files of the data package handed to the page once each. The page keeps what it makes of a
// file (a picture to decode, a sound to decode) under a handle, and the backend asks it by
// that handle from then on, so no file is read or copied to the page twice. A file of the
// package that comes later is handed over as its stand-in (an empty picture, a sound's first
// frame): the page takes the file itself from that package (site/tapdash-loading.js).
class HandedFiles {
public:
    // Gives the page a file's bytes; answers the page's handle for them.
    using Hand = int (*)(const unsigned char* bytes, int length, const char* file);
    static constexpr int kUnreadable = -1;

    // `what` names the files in the one line said about a file that cannot be read.
    HandedFiles(Hand hand, std::string what) : m_hand(hand), m_what(std::move(what)) {}

    // The page's handle for the file, handing it over the first time; kUnreadable when the
    // file cannot be read (said once).
    int HandleOf(const std::string& file);

private:
    Hand m_hand;
    std::string m_what;
    std::unordered_map<std::string, int> m_handles;
};

}  // namespace web
