package android.app;

import android.content.Intent;
import org.grelarcade.standin.CallLog;

/** Stands in for the platform's activity: the one method the share sheet needs. */
public class Activity {
    public void startActivity(Intent intent) {
        CallLog.record("startActivity", intent == null ? "null" : intent.describe());
    }
}
