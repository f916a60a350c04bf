package com.tapdash.test;

import java.lang.reflect.Method;
import java.lang.reflect.Modifier;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;
import java.util.Map;
import java.util.TreeMap;

/**
 * Checks that an activity class offers exactly the methods the game calls on it: every one
 * public, not static, returning void and taking the given number of strings, and no other
 * public method of its own. The list comes from the game's C++ side, one method a line: its
 * name and how many strings it takes.
 *
 * <p>Usage: ActivityContract CLASS METHODS_FILE. Exits 0 when the two agree, 1 with one line
 * per difference otherwise. The class is not initialised (a real activity loads the game's
 * native library when it is).
 */
public final class ActivityContract {
    private ActivityContract() {}

    public static void main(String[] args) throws Exception {
        Class<?> activity = Class.forName(args[0], false, ActivityContract.class.getClassLoader());
        Map<String, Integer> called = new TreeMap<>();
        for (String line : Files.readAllLines(Paths.get(args[1]), StandardCharsets.UTF_8)) {
            if (line.isBlank()) continue;
            String[] fields = line.trim().split(" ");
            called.put(fields[0], Integer.valueOf(fields[1]));
        }

        List<String> problems = new ArrayList<>();
        if (!android.app.Activity.class.isAssignableFrom(activity)) {
            problems.add(activity.getName() + " is not an android.app.Activity");
        }
        Map<String, Integer> offered = new TreeMap<>();
        for (Method method : activity.getDeclaredMethods()) {
            if (method.isSynthetic() || !Modifier.isPublic(method.getModifiers())) continue;
            Integer strings = called.get(method.getName());
            if (strings == null || !takes(method, strings)) {
                problems.add("the game calls no " + describe(method));
            } else {
                offered.put(method.getName(), strings);
            }
        }
        for (Map.Entry<String, Integer> method : called.entrySet()) {
            if (!offered.containsKey(method.getKey())) {
                List<String> strings = Collections.nCopies(method.getValue(), "String");
                problems.add("missing: public void " + method.getKey() + "("
                        + String.join(", ", strings) + ")");
            }
        }
        for (String problem : problems) System.out.println(problem);
        if (!problems.isEmpty()) System.exit(1);
        System.out.println(activity.getName() + " offers the " + called.size()
                + " methods the game calls");
    }

    private static boolean takes(Method method, int strings) {
        if (Modifier.isStatic(method.getModifiers()) || method.getReturnType() != void.class) {
            return false;
        }
        if (method.getParameterCount() != strings) return false;
        for (Class<?> parameter : method.getParameterTypes()) {
            if (parameter != String.class) return false;
        }
        return true;
    }

    private static String describe(Method method) {
        List<String> parameters = new ArrayList<>();
        for (Class<?> parameter : method.getParameterTypes()) {
            parameters.add(parameter.getSimpleName());
        }
        return (Modifier.isStatic(method.getModifiers()) ? "static " : "")
                + method.getReturnType().getSimpleName() + " " + method.getName() + "("
                + String.join(", ", parameters) + ")";
    }
}
