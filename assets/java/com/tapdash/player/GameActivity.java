package com.tapdash.player;

import android.app.Activity;
import android.os.Bundle;

/**
 * A sample of the activity the game expects: copy it into the Android app and fill in the
 * bodies with the app store's ad SDK. A test compiles it against stand-ins of the few Android
 * classes it uses and checks that its public methods are exactly the ones the game calls
 * (the game's list is src/engine/AndroidMethod.h), so keep it free of other public methods.
 *
 * <p>The game calls these methods by name, on its own thread, through JNI. Every one of them
 * is public, returns void and takes no argument, except ADShowReward, which takes the award
 * name. A missing method is not an error: the game's call then does nothing. Anything that
 * touches views must go to the UI thread (runOnUiThread), and no method should block: the
 * game's frame waits for the call to return.
 */
public class GameActivity extends Activity {
    static {
        // Binds TapdashNative.sendMessage and puts the game's Java bridge in place.
        System.loadLibrary("tapdash_android");
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        TapdashPlayer.currentActivity = this;
    }

    @Override
    protected void onDestroy() {
        if (TapdashPlayer.currentActivity == this) {
            TapdashPlayer.currentActivity = null;
        }
        super.onDestroy();
    }

    /** Splash-screen ad. */
    public void ADShowKaiPing() {}

    /** Banner ad. */
    public void ADShowBanner() {}

    /**
     * Rewarded ad. When the ad has been watched to the end, answer "Reward"; when it was closed
     * early or could not load, answer a text containing "fail". Only "Reward" pays.
     */
    public void ADShowReward(final String award) {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                // Show the rewarded ad here; in its completion callback:
                boolean watchedToTheEnd = true;
                TapdashNative.sendMessage("AdEmpty", "ReceiveRewardFromAndroid",
                        watchedToTheEnd ? "Reward" : "fail: closed early");
            }
        });
    }

    /** Native ad. */
    public void ADShowNative() {}

    /** Native ad, shown at most once per time interval. */
    public void ADShowNative_IntervalTime() {}

    /** Native ad, shown once per so many requests. */
    public void ADShowNative_IntervalNumber() {}

    /** Interstitial ad. */
    public void ADShowChaPing() {}

    /** The quit flow: a confirmation, then finish(). The game has saved its progress. */
    public void ADShowQuit() {
        runOnUiThread(new Runnable() {
            @Override
            public void run() {
                finish();
            }
        });
    }

    /** The "more games" page. */
    public void MoreExciting() {}

    public void ADShowMobileType() {}

    /** The privacy-policy page. */
    public void YinSiZhengCe() {}

    /** Hides the banner. */
    public void DisableShowBanner() {}

    /** Shows the banner again. */
    public void EnableShowBanner() {}

    /** Closes and releases the native ad on screen. */
    public void DestroyNativeAd() {}

    /**
     * The store this build is for, told to the game: "1" for MI, "2" for VIVO, any other text
     * (for example "0") for OPPO. Mind the order; it is the game's. Until told, the game runs
     * for VIVO. Call once the game is running, for example from onResume.
     */
    protected void tellStore(String store) {
        TapdashNative.sendMessage("AdEmpty", "ChangePlatform", store);
    }
}
