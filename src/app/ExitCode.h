#pragma once

// How the game and tapdash-sim end, for whoever started them (a launcher, a script, a test).
// The numbers are in both programs' --help and in docs/desktop.md and docs/tapdash-sim.md.
namespace app::exit_code {

constexpr int kOk = 0;
// tapdash-sim: an `expect` failed.
constexpr int kExpectationFailed = 1;
// Cannot start: a bad option, no game data, no window, or a progress file that exists but
// cannot be read (left as it is).
constexpr int kCannotStart = 2;
// Another game or tapdash-sim holds the progress; nothing was read or written.
constexpr int kProgressInUse = 3;
// The game played, but the progress of this play could not be saved.
constexpr int kNotSaved = 4;
// tapdash-sim: its output was closed; the progress was saved first.
constexpr int kOutputClosed = 5;

}  // namespace app::exit_code
