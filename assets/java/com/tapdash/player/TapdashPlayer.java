package com.tapdash.player;

import android.app.Activity;

/**
 * Where the game finds the running activity. The activity stores itself here when it is
 * created and clears the field when it is destroyed; the game reads the field afresh on every
 * call, so a recreated activity (rotation, return from the background) is picked up at once.
 */
public final class TapdashPlayer {
    /** The activity whose public void methods the game calls by name. */
    public static volatile Activity currentActivity;

    private TapdashPlayer() {}
}
