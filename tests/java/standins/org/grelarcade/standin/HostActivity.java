package org.grelarcade.standin;

import android.app.Activity;
import org.grelarcade.engine.GrelPlayer;

/** Stands in for the host activity with the ad and analytics plugins' methods. */
public class HostActivity extends Activity {
    /** Makes a new one the player's current activity. */
    public static void install() {
        GrelPlayer.currentActivity = new HostActivity();
    }

    public static void uninstall() {
        GrelPlayer.currentActivity = null;
    }

    public void initToutiao(String appId, String appKey, String interstitialEntry, String fullScreenEntry) {
        CallLog.record("initToutiao", appId, appKey, interstitialEntry, fullScreenEntry);
    }

    public void showBannerAd(String objectName, String callbackMethod, String placementId) {
        CallLog.record("showBannerAd", objectName, callbackMethod, placementId);
        CallLog.answer(objectName, callbackMethod);
    }

    public void showInterstitialAd(String objectName, String callbackMethod) {
        request("showInterstitialAd", objectName, callbackMethod);
    }

    public void showInterstitialRAd(String objectName, String callbackMethod) {
        request("showInterstitialRAd", objectName, callbackMethod);
    }

    public void showRewardVideoAd(String objectName, String callbackMethod) {
        request("showRewardVideoAd", objectName, callbackMethod);
    }

    public void showInterstitialAdb(String objectName, String callbackMethod) {
        request("showInterstitialAdb", objectName, callbackMethod);
    }

    public void showInterstitialRAdb(String objectName, String callbackMethod) {
        request("showInterstitialRAdb", objectName, callbackMethod);
    }

    public void showRewardVideoAdb(String objectName, String callbackMethod) {
        request("showRewardVideoAdb", objectName, callbackMethod);
    }

    public void tdinit(String appId, String channel) {
        CallLog.record("tdinit", appId, channel);
    }

    /** Echoes a text back, to check that strings cross both ways unchanged. */
    public String echo(String text) {
        CallLog.record("echo", text);
        return text;
    }

    private void request(String method, String objectName, String callbackMethod) {
        CallLog.record(method, objectName, callbackMethod);
        CallLog.answer(objectName, callbackMethod);
    }
}
