package android.app;

/**
 * Test-only stand-in for Android's Activity, so that the bridge's Java side compiles and runs on
 * a desktop JVM. The game only ever holds an activity and calls its methods by name.
 */
public class Activity {}
