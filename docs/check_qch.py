#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

"""Checks the index of a Qt help file (an SQLite database) against the help project it was
made from: each name given on the command line is a keyword; the file has an entry for each
keyword of the project, every overload of a name included, each with an identifier of its
own; and no keyword carries an anchor hash or names the signal facility's inner workings.

Usage: check_qch.py Marrow.qch index.qhp NAME...
"""
import collections
import html
import re
import sqlite3
import sys

KEYWORD = re.compile(r'<keyword name="([^"]*)" id="([^"]*)"')


def main(path, project, names):
    connection = sqlite3.connect(f'file:{path}?mode=ro', uri=True)
    entries = list(connection.execute('SELECT Name, Identifier FROM IndexTable'))
    connection.close()
    with open(project, encoding='utf-8') as file:
        keywords = [(html.unescape(name), html.unescape(identifier))
                    for name, identifier in KEYWORD.findall(file.read())]
    indexed = collections.Counter(name for name, _ in entries)
    written = collections.Counter(name for name, _ in keywords)
    failures = [f'no keyword "{name}"' for name in names if name not in indexed]
    for name in sorted(written):
        if indexed[name] != written[name]:
            failures.append(f'"{name}" has {indexed[name]} entries, for {written[name]} keywords')
    identifiers = collections.Counter(identifier for _, identifier in entries)
    failures += [f'identifier "{identifier}" is not unique'
                 for identifier, count in sorted(identifiers.items()) if count > 1]
    for name, identifier in sorted(entries):
        for text in sorted({name, identifier}):
            if re.search(r'_a[0-9a-f]{32}$|_$', text):
                failures.append(f'unreadable keyword "{text}"')
            if re.search(r'_signal_base|_connection|lock_block|slot_duplicate|slot_disconnect'
                         r'|signal_connect|signal_disconnect|\.h::',
                         text):
                failures.append(f'internal keyword "{text}"')
    for failure in failures:
        print(f'{path}: {failure}', file=sys.stderr)
    if failures:
        sys.exit(1)
    counts = ', '.join(f'{name} {indexed[name]}' for name in names)
    print(f'{path}: {len(entries)} entries, one per keyword of {project}; entries of the names '
          f'asked for: {counts}; all readable')


if __name__ == '__main__':
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2], sys.argv[3:])
