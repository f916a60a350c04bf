package android.app;

import android.os.Bundle;

/**
 * Test-only stand-in for Android's Activity, so that the bridge's Java side and the sample
 * activity compile and run on a desktop JVM. It has the few members the sample uses; the game
 * itself only ever holds an activity and calls its methods by name.
 */
public class Activity {
    protected void onCreate(Bundle savedInstanceState) {}

    protected void onDestroy() {}

    /** Runs the action at once: the desktop has no separate UI thread. */
    public final void runOnUiThread(Runnable action) {
        action.run();
    }

    public void finish() {}
}
