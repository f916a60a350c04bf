package com.tapdash.player;

/**
 * The way back into the game. The native library binds {@link #sendMessage} when it is loaded
 * (the activity calls System.loadLibrary before anything else).
 */
public final class TapdashNative {
    /**
     * Sends one message to a scene object of the game: the object's name, the name of one of
     * its operations and one string. Safe from any thread; the game takes the message on its
     * own thread at the start of its next frame. A null string arrives as an empty one.
     *
     * <p>The ad host object is called "AdEmpty"; it answers rewarded ads through the operation
     * "ReceiveRewardFromAndroid" with "Reward" (watched to the end) or a text containing "fail".
     */
    public static native void sendMessage(String objectName, String operation, String text);

    private TapdashNative() {}
}
