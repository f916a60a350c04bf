#pragma once

// Why the coins changed, kept by the character data while it tells DYNAMIC_COIN: a listener
// that treats a change differently by its cause (the autosave writes a tap's coins later than
// a purchase's) reads it there instead of guessing from the order of other events.
enum class CoinChange {
    SET,       // loaded, told again, or set by hand
    TAP,       // paid for a tap of the speed button
    PURCHASE,  // spent on a level or a car
    REWARD,    // paid for a watched advertisement
    PRIZE,     // won with a challenge
};
