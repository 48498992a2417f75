package android.content;

import java.util.LinkedHashMap;
import java.util.Map;
import org.grelarcade.standin.CallLog;

/** Stands in for the platform's intent: what the share sheet sets on it, and the chooser. */
public class Intent {
    public static final String ACTION_SEND = "android.intent.action.SEND";
    public static final String ACTION_CHOOSER = "android.intent.action.CHOOSER";
    public static final String EXTRA_SUBJECT = "android.intent.extra.SUBJECT";
    public static final String EXTRA_TEXT = "android.intent.extra.TEXT";

    private final int id;
    private String action;
    private String type;
    private final Map<String, String> extras = new LinkedHashMap<>();
    private Intent target;
    private CharSequence title;

    public Intent() {
        id = CallLog.nextId();
        CallLog.record("new Intent", name());
    }

    private Intent(Intent target, CharSequence title) {
        id = CallLog.nextId();
        action = ACTION_CHOOSER;
        this.target = target;
        this.title = title;
    }

    public Intent setAction(String action) {
        CallLog.record(name() + ".setAction", action);
        this.action = action;
        return this;
    }

    public Intent setType(String type) {
        CallLog.record(name() + ".setType", type);
        this.type = type;
        return this;
    }

    public Intent putExtra(String name, String value) {
        CallLog.record(name() + ".putExtra", name, value);
        extras.put(name, value);
        return this;
    }

    public static Intent createChooser(Intent target, CharSequence title) {
        CallLog.record("Intent.createChooser", target == null ? "null" : target.name(), String.valueOf(title));
        return new Intent(target, title);
    }

    /** What the intent holds, for the call log: "Intent#1{action=..., type=..., extras}". */
    public String describe() {
        if (ACTION_CHOOSER.equals(action))
            return "chooser \"" + title + "\" of " + (target == null ? "null" : target.describe());
        return name() + "{action=" + action + ", type=" + type + ", extras=" + extras + "}";
    }

    private String name() {
        return "Intent#" + id;
    }
}
