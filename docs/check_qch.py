#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

"""Checks the index of a Qt help file (an SQLite database): each name given on the command
line is a keyword, and no keyword carries an anchor hash or names the signal facility's
inner workings.

Usage: check_qch.py Marrow.qch NAME...
"""
import re
import sqlite3
import sys


def main(path, names):
    connection = sqlite3.connect(f'file:{path}?mode=ro', uri=True)
    keywords = {row[0] for row in connection.execute('SELECT Identifier FROM IndexTable')}
    connection.close()
    failures = [f'no keyword "{name}"' for name in names if name not in keywords]
    for keyword in sorted(keywords):
        if re.search(r'_a[0-9a-f]{32}$|_$', keyword):
            failures.append(f'unreadable keyword "{keyword}"')
        if re.search(r'_signal_base|_connection|lock_block|slot_duplicate|slot_disconnect'
                     r'|signal_connect|signal_disconnect|\.h::',
                     keyword):
            failures.append(f'internal keyword "{keyword}"')
    for failure in failures:
        print(f'{path}: {failure}', file=sys.stderr)
    if failures:
        sys.exit(1)
    print(f'{path}: {len(names)} keywords found among {len(keywords)}, all readable')


if __name__ == '__main__':
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2:])
