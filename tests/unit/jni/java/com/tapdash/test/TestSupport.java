package com.tapdash.test;

import com.tapdash.player.TapdashNative;
import com.tapdash.player.TapdashPlayer;

/** What the C++ test asks of the Java side, in a few static calls. */
public final class TestSupport {
    private TestSupport() {}

    public static void useTestActivity() { TapdashPlayer.currentActivity = new TestActivity(); }

    public static void useBareActivity() { TapdashPlayer.currentActivity = new BareActivity(); }

    public static void useNoActivity() { TapdashPlayer.currentActivity = null; }

    /** Sends a message from a Java thread of its own, as an ad SDK's callback would. */
    public static void sendFromJavaThread(final String objectName, final String operation,
            final String text) throws Throwable {
        final Throwable[] failure = new Throwable[1];
        Thread thread = new Thread(new Runnable() {
            @Override
            public void run() {
                try {
                    TapdashNative.sendMessage(objectName, operation, text);
                } catch (Throwable t) {
                    failure[0] = t;
                }
            }
        }, "ad-callback");
        thread.start();
        thread.join();
        if (failure[0] != null) throw failure[0];
    }

    /** Live Java threads of the given name (a native thread attached to the VM is one). */
    public static int countThreadsNamed(String name) {
        int count = 0;
        for (Thread thread : Thread.getAllStackTraces().keySet()) {
            if (thread.getName().equals(name)) count++;
        }
        return count;
    }

    public static void load(String path) { System.load(path); }
}
