package android.os;

/** Test-only stand-in for Android's Bundle: the sample activity's onCreate takes one. */
public final class Bundle {}
