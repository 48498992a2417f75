package org.grelarcade.engine;

import android.app.Activity;

/** Stands in for the engine's player class: it holds the host activity and lets Java post a
 *  string to a method of a scene object (the game registers the native method). */
public final class GrelPlayer {
    public static Activity currentActivity;

    public static native void deliverToScene(String objectName, String methodName, String text);

    private GrelPlayer() {}
}
