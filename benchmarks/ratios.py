#!/usr/bin/env python3
"""Prints a table of ratios from Google Benchmark JSON files.

Benchmarks are named "Pair:Variant[/args]". In each pair the subject (a variant named
Marrow, Spindle or Basalt) is divided by every other variant of the same pair, using the
median of the repetitions of one run, so each ratio compares figures measured side by side.
Benchmarks run on several threads ("/threads:N", real time per iteration of all threads)
get a second table: the throughput of N threads over that of one.
"""
import json
import re
import sys

SUBJECTS = ("Marrow", "Spindle", "Basalt")
NAME = re.compile(r"^(?P<pair>[^:/]+):(?P<variant>[^/]+)(?P<args>/.*)?$")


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


def main(paths):
    for path in paths:
        context, pairs = medians(path)
        print(f"## {path}")
        print(f"host: {context.get('host_name', '?')}, {context.get('num_cpus', '?')} CPUs "
              f"at {context.get('mhz_per_cpu', '?')} MHz, {context.get('date', '')}")
        print()
        print("| pair | subject | ns | baseline | ns | ratio |")
        print("|---|---|---:|---|---:|---:|")
        for pair in sorted(pairs):
            variants = pairs[pair]
            subjects = [v for v in variants if v in SUBJECTS]
            for subject in subjects:
                for baseline, time in sorted(variants.items()):
                    if baseline in SUBJECTS:
                        continue
                    ratio = variants[subject] / time if time else float("inf")
                    print(f"| {pair} | {subject} | {variants[subject]:.1f} | {baseline} | {time:.1f} | {ratio:.2f} |")
        print()
        scaling(pairs)


THREADS = re.compile(r"^(?P<name>.*)/threads:(?P<threads>\d+)$")


def scaling(pairs):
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
        print("| pair | variant | ns, 1 thread | threads | ns per reading, all threads | throughput ratio |")
        print("|---|---|---:|---:|---:|---:|")
        print("\n".join(lines))
        print()


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: ratios.py RESULTS.json...")
    main(sys.argv[1:])
