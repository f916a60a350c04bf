package com.tapdash.test;

import android.app.Activity;

/**
 * An activity of another app build: none of the game's methods with the signature the game
 * calls. The near misses record themselves, so a test notices if the bridge took one.
 */
public class BareActivity extends Activity {
    /** Takes no award, so the game's ADShowReward(String) is not this one. */
    public void ADShowReward() { TestActivity.record("BareActivity.ADShowReward"); }

    /** Takes a string the game never passes. */
    public void ADShowBanner(String where) { TestActivity.record("BareActivity.ADShowBanner", where); }
}
