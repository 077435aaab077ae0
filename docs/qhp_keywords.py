#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

"""Makes the keywords of Doxygen's Qt help project readable, in place.

Doxygen names a member keyword by its signature and gives it the identifier
"Marrow::QFormat::arg_a31c8...", the anchor's hash appended. Qt Creator's F1 and Qt
Assistant's index look entries up by the qualified name, "Marrow::QFormat::arg": that
becomes both the name and the identifier (overloads share it; the reader offers a choice).
Keywords of template instances ("signal2< QObject *, ... >") name no entry of their own
and are dropped.
"""
import html
import re
import sys

KEYWORD = re.compile(r'<keyword name="[^"]*" id="([^"]*)" ref="([^"]*)"/>')
SUFFIX = re.compile(r'_(a[0-9a-f]{32})?$')
FILE_SCOPE = re.compile(r'^[\w.]+\.h::')


def readable(match):
    identifier = SUFFIX.sub('', html.unescape(match.group(1)))
    # A macro is known by its name alone, as QT_VERSION_CHECK is, not by its file's.
    identifier = FILE_SCOPE.sub('', identifier)
    if '<' in identifier:
        return ''
    name = html.escape(identifier, quote=True)
    return f'<keyword name="{name}" id="{name}" ref="{match.group(2)}"/>'


def main(path):
    with open(path, encoding='utf-8') as file:
        text = file.read()
    text, count = KEYWORD.subn(readable, text)
    if count == 0:
        sys.exit(f'{path}: no keywords found')
    with open(path, 'w', encoding='utf-8') as file:
        file.write(text)


if __name__ == '__main__':
    main(sys.argv[1])
