#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

"""Prints the instructions per call of Marrow's number readings in two benchmark programs.

Usage: instructions.py BEFORE AFTER [REGEX]

BEFORE and AFTER are marrow_bench programs of two builds (build/bench/benchmarks/marrow_bench
of two trees, say). Each Marrow variant of a number-reading pair (REGEX, default every
"ToX" and "ReaderToX" pair) runs under callgrind, and the instructions of the calls of its
exported function (I18nToInt, NumberReader::toInt, ...), callees included, are divided by the
number of calls; a free function's first call, which learns the notation, adds about one
instruction to the figure. Instruction counts do not move with the load of the machine, so two trees can
be compared on a shared host where timings cannot; they are not times, and a change is
judged by the timings of ./dev bench in the end. Linux programs only.
"""
import concurrent.futures
import os
import re
import subprocess
import sys
import tempfile

ROW = re.compile(r"^(?P<reader>Reader)?To(?P<type>ULongLong|LongLong|ULong|Long|UInt|Int|UShort"
                 r"|Short|Float|Double)(?=[A-Z_])\w*$")
# callgrind_annotate --tree=calling: "  1,234 (5.6%)  >   ???:Marrow::I18nToInt(...) (99x) [...]"
CALLEE = re.compile(r"^\s*(?P<cost>[\d,]+) .*>\s+\S*?(?P<name>Marrow::[\w:]+)\(.*\((?P<calls>[\d,]+)x\)")


def exported(row):
    match = ROW.match(row)
    if not match:
        raise SystemExit(f"instructions.py: {row} is no number-reading pair")
    if match["reader"]:
        return f"Marrow::NumberReader::to{match['type']}"
    return f"Marrow::I18nTo{match['type']}"


def per_call(program, row):
    """The instructions per call of the row's exported function, or None where none was seen."""
    function = exported(row)
    with tempfile.TemporaryDirectory() as folder:
        out = os.path.join(folder, "callgrind.out")
        subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}", program,
                        f"--benchmark_filter=^{row}:Marrow$", "--benchmark_min_time=0.02"],
                       check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        tree = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--tree=calling", out],
                              check=True, capture_output=True, text=True).stdout
    cost = calls = 0
    for line in tree.splitlines():
        match = CALLEE.match(line)
        if match and match["name"] == function and "@plt" not in line:
            cost += int(match["cost"].replace(",", ""))
            calls += int(match["calls"].replace(",", ""))
    return cost / calls if calls else None


def rows_of(program, pattern):
    listed = subprocess.run([program, "--benchmark_list_tests"], check=True, capture_output=True,
                            text=True).stdout.split()
    rows = [name.removesuffix(":Marrow") for name in listed if name.endswith(":Marrow")]
    return [row for row in rows if re.fullmatch(pattern, row)]


def main(argv):
    if len(argv) not in (3, 4):
        raise SystemExit(__doc__)
    before, after = argv[1], argv[2]
    rows = rows_of(after, argv[3] if len(argv) == 4 else r"(Reader)?To\w+")
    with concurrent.futures.ThreadPoolExecutor(os.cpu_count() or 2) as pool:
        jobs = {(program, row): pool.submit(per_call, program, row)
                for row in rows for program in (before, after)}
    if not rows:
        raise SystemExit("instructions.py: no pair matches")
    print("| pair | before | after | after / before |")
    print("|---|---:|---:|---:|")
    missing = []
    for row in rows:
        old, new = jobs[(before, row)].result(), jobs[(after, row)].result()
        if old is None or new is None:
            missing.append(row)
            print(f"| {row} | {old} | {new} | |")
        else:
            print(f"| {row} | {old:.1f} | {new:.1f} | {new / old:.3f} |")
    if missing:
        raise SystemExit("instructions.py: no calls of the exported function seen in "
                         + ", ".join(missing))


if __name__ == "__main__":
    main(sys.argv)
