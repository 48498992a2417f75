package org.grelarcade.standin;

import java.util.ArrayList;
import java.util.List;
import org.grelarcade.engine.GrelPlayer;

/** Every call the game makes into the stand-ins, with its arguments, in order; and what the
 *  stand-ins are told to do next: throw from a method, or answer an ad request from a thread. */
public final class CallLog {
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> replies = new ArrayList<>();
    private static String failing;
    private static String reply;
    private static int ids;

    private CallLog() {}

    /** Records one call; throws if the test asked this method to fail. */
    public static synchronized void record(String method, String... args) {
        calls.add(method + "(" + String.join(", ", args) + ")");
        if (method.equals(failing)) {
            failing = null;
            throw new IllegalStateException("stand-in " + method + " was told to fail");
        }
    }

    /** The calls recorded since the last take. */
    public static synchronized String[] take() {
        String[] out = calls.toArray(new String[0]);
        calls.clear();
        return out;
    }

    public static synchronized void reset() throws InterruptedException {
        joinReplies();
        calls.clear();
        failing = null;
        reply = null;
        ids = 0;
    }

    public static synchronized int nextId() {
        return ++ids;
    }

    /** The next call of this method throws an IllegalStateException. */
    public static synchronized void failNext(String method) {
        failing = method;
    }

    /** From now on every ad request is answered with this text, from a new thread. */
    public static synchronized void replyWith(String text) {
        reply = text;
    }

    static synchronized void answer(String objectName, String callbackMethod) {
        if (reply == null) return;
        final String text = reply;
        Thread t = new Thread(() -> GrelPlayer.deliverToScene(objectName, callbackMethod, text), "ad-reply");
        replies.add(t);
        t.start();
    }

    /** How many live threads have this name (threads the game attached are named by it). */
    public static int threadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet())
            if (t.getName().equals(name)) ++n;
        return n;
    }

    /** Waits until every answer sent so far has reached the game. */
    public static void joinReplies() throws InterruptedException {
        List<Thread> pending;
        synchronized (CallLog.class) {
            pending = new ArrayList<>(replies);
            replies.clear();
        }
        for (Thread t : pending) t.join();
    }
}
