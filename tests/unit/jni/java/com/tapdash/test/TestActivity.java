package com.tapdash.test;

import android.app.Activity;
import com.tapdash.player.TapdashNative;
import java.util.ArrayList;
import java.util.List;

/**
 * An activity with every method the game calls. Each call is recorded as its method name
 * followed by its arguments, for the C++ test to read back through {@link #takeCalls}.
 */
public class TestActivity extends Activity {
    private static final List<String[]> calls = new ArrayList<>();

    static void record(String... call) {
        synchronized (calls) {
            calls.add(call);
        }
    }

    /** Every call since the last take, oldest first. */
    public static String[][] takeCalls() {
        synchronized (calls) {
            String[][] taken = calls.toArray(new String[0][]);
            calls.clear();
            return taken;
        }
    }

    public void ADShowKaiPing() { record("ADShowKaiPing"); }

    public void ADShowBanner() { record("ADShowBanner"); }

    /** Answers at once with the award it was given, so the test sees the text come back. */
    public void ADShowReward(String award) {
        record("ADShowReward", award);
        TapdashNative.sendMessage("AdEmpty", "ReceiveRewardFromAndroid", award);
    }

    public void ADShowNative() { record("ADShowNative"); }

    public void ADShowNative_IntervalTime() { record("ADShowNative_IntervalTime"); }

    public void ADShowNative_IntervalNumber() { record("ADShowNative_IntervalNumber"); }

    public void ADShowChaPing() { record("ADShowChaPing"); }

    public void ADShowQuit() { record("ADShowQuit"); }

    public void MoreExciting() { record("MoreExciting"); }

    public void ADShowMobileType() { record("ADShowMobileType"); }

    public void YinSiZhengCe() { record("YinSiZhengCe"); }

    public void DisableShowBanner() { record("DisableShowBanner"); }

    public void EnableShowBanner() { record("EnableShowBanner"); }

    public void DestroyNativeAd() { record("DestroyNativeAd"); }

    /** More than one string, as the bridge allows. */
    public void TwoStrings(String first, String second) { record("TwoStrings", first, second); }

    /** An ad SDK that blows up inside the call. */
    public void Explode() {
        record("Explode");
        throw new IllegalStateException("广告 SDK 坏了");
    }
}
