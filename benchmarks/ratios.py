#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

"""Prints a table of ratios from Google Benchmark JSON files, one column pair per run.

Benchmarks are named "Pair:Variant[/args]". In each pair the subject (a variant named
Marrow, Spindle or Basalt) is divided by every other variant of the same pair, using the
median of the repetitions of one run, so each ratio compares figures measured side by side.
Each argument is LABEL=RESULTS.json ("Qt 6=build/bench/results.json") or a file alone; the
goal column holds the ratio each pair is meant to stay within on each platform, and the rows
over their goals are listed after the table, with the floor of the free functions' readings
where it was measured (a "DefaultLocale" variant: the default QLocale built alone), and a
table of those floors. Benchmarks run on several threads ("/threads:N", real time per
iteration of all threads) get a further table per run: the throughput of N threads over that
of one.
"""
import json
import re
import sys

SUBJECTS = ("Marrow", "Spindle", "Basalt")
NAME = re.compile(r"^(?P<pair>[^:/]+):(?P<variant>[^/]+)(?P<args>/.*)?$")

# (pair, baseline, goals): the first row whose patterns match the whole pair name and the
# baseline applies. Goals are per label; "*" stands for every label not named. Windows, the
# shipping platform, is held to the goals of Qt 6 on Linux; the labels of UNJUDGED are shown
# beside the others with no goal of their own. A run built at -O2 ("Qt 5 -O2") has the goals of
# its platform.
READ_DIRECTLY = {"Qt 5": 0.5, "*": 0.1}
GOALS = [
    # One pass over four values (a text, an int with %L, a double, a text) against the chain.
    (r"ArgsMixed", r"QStringChain", {"*": 0.5}),
    (r"Arg.*|FormatById", r"QString|ByHand", {"*": 1.10}),
    (r"(UriToQUrl|QUrlToUri)/.*", r"Qt", {"*": 1.10}),
    (r"ConnectDisconnect", r"Qt", {"*": 1.0}),
    (r"Emit/0", r"QtSignal", {"*": 0.25}),
    (r"Emit/(1|10)", r"QtSignal", {"*": 0.5}),
    (r"Emit/(1|10)", r"VirtualLoop", {"*": 1.5}),
    (r"FilterMatching/10", r"QtSignalFilter", {"*": 0.6}),
    # Either: within 1.25 of no filter, or, where Qt's own cost of calling any filter (a bare
    # filter that returns false at once) is above that, within 1.05 of the bare filter.
    (r"FilterOtherType", r"NoFilter", {"*": 1.25}),
    (r"FilterOtherType", r"BareFilter", {"*": 1.05}),
    (r"To\w*Plain_\w+", r"QLocale", {"Qt 5": 0.5, "*": 0.05}),
    # Texts left to QLocale before those read directly: "LongDecimal" ends in "Decimal".
    # On Qt 5, 5 % of its 60 ns is less than any look at the text costs.
    (r"To\w*(Rejected|Indian|Exponent|LongDecimal)_\w+", r"QLocale", {"Qt 5": 1.15, "*": 1.05}),
    (r"To\w*(Grouped|Decimal|GroupedDecimal)_\w+", r"QLocale", READ_DIRECTLY),
    # A reader against std::from_chars on the same digits, for the texts it reads itself.
    (r"ReaderTo\w*(Rejected|Indian|Exponent|LongDecimal)_\w+", r"FromChars", {}),
    (r"ReaderTo\w*(Plain|Grouped|Decimal|GroupedDecimal)_\w+", r"FromChars", {"*": 2.0}),
]


def medians(path):
    with open(path) as f:
        data = json.load(f)
    result = {}
    for run in data["benchmarks"]:
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        if run.get("error_occurred"):
            continue
        m = NAME.match(run["run_name"])
        if not m:
            continue
        pair = m["pair"] + (m["args"] or "")
        time = run["real_time"]
        unit = run.get("time_unit", "ns")
        scale = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}[unit]
        result.setdefault(pair, {})[m["variant"]] = time * scale
    return data.get("context", {}), result


# Pairs whose goals are alternatives: the pair meets its goal where one of its rows does.
EITHER = {"FilterOtherType": ("NoFilter", "BareFilter")}


def goals_of(pair, baseline):
    for pair_pattern, baseline_pattern, goals in GOALS:
        if re.fullmatch(pair_pattern, pair) and re.fullmatch(baseline_pattern, baseline):
            return goals
    return {}


# Windows with Qt 5.15: its QLocale reads numbers several times faster than Qt 6's, so the
# ratios to it say little of Marrow; Windows' goals are those of the Qt 6 run beside it.
UNJUDGED = {"Windows Qt 5"}


def goal_for(goals, label):
    label = label.removesuffix(" -O2")
    if label in UNJUDGED:
        return None
    return goals.get(label, goals.get("*"))


def goal_text(goals, labels):
    """One goal for every label, or each goal with the labels it holds for."""
    by_goal = {}
    for label in labels:
        goal = goal_for(goals, label)
        if goal is not None:
            by_goal.setdefault(goal, []).append(label)
    if not by_goal:
        return "—"
    if len(by_goal) == 1 and len(next(iter(by_goal.values()))) == len(labels):
        return f"≤ {next(iter(by_goal)):g}"
    return ", ".join(f"≤ {goal:g} ({', '.join(names)})" for goal, names in by_goal.items())


def main(arguments):
    runs = []
    for argument in arguments:
        label, _, path = argument.rpartition("=")
        runs.append((label or path, *medians(path)))
    labels = [label for label, _, _ in runs]
    for label, context, _ in runs:
        print(f"{label}: {context.get('host_name', '?')}, {context.get('num_cpus', '?')} CPUs "
              f"at {context.get('mhz_per_cpu', '?')} MHz, {context.get('date', '')}")
    print()
    print("| pair | baseline | " + " | ".join(f"{l} ns | {l} ratio" for l in labels) + " | goal |")
    print("|---|---|" + "---:|---:|" * len(labels) + "---|")
    rows = {}
    for label, _, pairs in runs:
        for pair, variants in pairs.items():
            for subject in (v for v in variants if v in SUBJECTS):
                for baseline, time in variants.items():
                    if baseline in SUBJECTS:
                        continue
                    ratio = variants[subject] / time if time else float("inf")
                    rows.setdefault((pair, subject, baseline), {})[label] = (variants[subject], ratio)
    def meets(pair, subject, baseline, label):
        ns_ratio = rows.get((pair, subject, baseline), {}).get(label)
        goal = goal_for(goals_of(pair, baseline), label)
        return goal is None or ns_ratio is None or round(ns_ratio[1], 2) <= goal

    pairs_of = {label: pairs for label, _, pairs in runs}
    missed = []
    for (pair, subject, baseline), figures in sorted(rows.items()):
        goals = goals_of(pair, baseline)
        others = [b for b in EITHER.get(pair, ()) if b != baseline]
        cells = []
        for label in labels:
            if label not in figures:
                cells.append("– | –")
                continue
            ns, ratio = figures[label]
            cells.append(f"{ns:.1f} | {ratio:.2f}")
            goal = goal_for(goals, label)
            if not meets(pair, subject, baseline, label) and not any(
                    meets(pair, subject, other, label) for other in others):
                floor = floor_of(pairs_of[label].get(pair, {}), baseline)
                below = f"; {FLOOR} alone: {floor:.3f}" if floor is not None else ""
                missed.append(f"{pair} ({subject}) / {baseline}, {label}: {ratio:.2f} (goal {goal:g}{below})")
        text = goal_text(goals, labels)
        if others:
            text += ", or that of " + ", ".join(others)
        print(f"| {pair} ({subject}) | {baseline} | " + " | ".join(cells) + f" | {text} |")
    print()
    if missed:
        print("Over their goals:")
        for line in missed:
            print(f"- {line}")
    else:
        print("Every ratio within its goal.")
    floors(runs, labels)
    for label, _, pairs in runs:
        scaling(label, pairs)


# The default QLocale built alone, which every reading in the default locale must do: over
# QLocale's own reading, the least ratio to it that such a reading can reach.
FLOOR = "DefaultLocale"


def floor_of(variants, baseline):
    if baseline != "QLocale" or not variants.get(FLOOR) or not variants.get(baseline):
        return None
    return variants[FLOOR] / variants[baseline]


def floors(runs, labels):
    rows = {}
    for label, _, pairs in runs:
        for pair, variants in pairs.items():
            floor = floor_of(variants, "QLocale")
            if floor is not None:
                rows.setdefault(pair, {})[label] = floor
    if not rows:
        return
    print()
    print(f"{FLOOR} (the default QLocale built alone) over QLocale's reading: the least ratio to "
          "QLocale that a reading in the default locale can reach")
    print()
    print("| pair | " + " | ".join(labels) + " |")
    print("|---|" + "---:|" * len(labels))
    for pair, figures in sorted(rows.items()):
        cells = (f"{figures[label]:.3f}" if label in figures else "–" for label in labels)
        print(f"| {pair} | " + " | ".join(cells) + " |")


THREADS = re.compile(r"^(?P<name>.*)/threads:(?P<threads>\d+)$")


def scaling(label, pairs):
    """Throughput of N threads over one thread's, per variant of each threaded pair."""
    rows = {}
    for pair, variants in pairs.items():
        m = THREADS.match(pair)
        if not m:
            continue
        for variant, time in variants.items():
            rows.setdefault((m["name"], variant), {})[int(m["threads"])] = time
    lines = []
    for (name, variant), times in sorted(rows.items()):
        if 1 not in times:
            continue
        for threads, time in sorted(times.items()):
            if threads > 1 and time:
                lines.append(f"| {name} | {variant} | {times[1]:.1f} | {threads} | {time:.1f} | {times[1] / time:.2f} |")
    if lines:
        print()
        print(f"{label}: threads reading at once (goal for a reader: 8 threads at least 7 times one)")
        print()
        print("| pair | variant | ns, 1 thread | threads | ns per reading, all threads | throughput ratio |")
        print("|---|---|---:|---:|---:|---:|")
        print("\n".join(lines))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: ratios.py [LABEL=]RESULTS.json...")
    main(sys.argv[1:])
