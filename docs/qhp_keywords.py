#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The Marrow developers
# SPDX-License-Identifier: MIT

"""Makes the keywords of Doxygen's Qt help project readable, in place.

Doxygen names a member keyword by its signature and gives it the identifier
"Marrow::QFormat::arg_a31c8...", the anchor's hash appended. Qt Creator's F1 and Qt
Assistant's index look entries up by the qualified name, "Marrow::QFormat::arg": that
becomes every keyword's name. The identifier is that name too where it is the only one of
its name; overloads, which share the name, are told apart by their signature
("Marrow::QFormat::arg(int value, ...) const"), since the help generator keeps only the first
keyword of each identifier. A reader asked for the name then offers every overload.
Keywords of template instances ("signal2< QObject *, ... >") name no entry of their own
and are dropped.
"""
import collections
import html
import re
import sys

KEYWORD = re.compile(r'<keyword name="([^"]*)" id="([^"]*)" ref="([^"]*)"/>')
SUFFIX = re.compile(r'_(a[0-9a-f]{32})?$')
FILE_SCOPE = re.compile(r'^[\w.]+\.h::')


def qualified(match):
    """The entry's qualified name, or None for a template instance."""
    identifier = SUFFIX.sub('', html.unescape(match.group(2)))
    # A macro is known by its name alone, as QT_VERSION_CHECK is, not by its file's.
    identifier = FILE_SCOPE.sub('', identifier)
    return None if '<' in identifier else identifier


def signature(match, name):
    """What follows the entry's own name in Doxygen's keyword: "(int value, ...) const"."""
    text = html.unescape(match.group(1))
    own = name.rsplit('::', 1)[-1]
    return text[len(own):] if text.startswith(own) else f' {text}'


def main(path):
    with open(path, encoding='utf-8') as file:
        text = file.read()
    matches = list(KEYWORD.finditer(text))
    if not matches:
        sys.exit(f'{path}: no keywords found')
    names = collections.Counter(qualified(match) for match in matches)
    used = set()

    def readable(match):
        name = qualified(match)
        if name is None:
            return ''
        identifier = name if names[name] == 1 else name + signature(match, name)
        # Two keywords of one signature would still lose one: number the later ones.
        unique, number = identifier, 1
        while unique in used:
            number += 1
            unique = f'{identifier} ({number})'
        used.add(unique)
        return (f'<keyword name="{html.escape(name, quote=True)}" '
                f'id="{html.escape(unique, quote=True)}" ref="{match.group(3)}"/>')

    with open(path, 'w', encoding='utf-8') as file:
        file.write(KEYWORD.sub(readable, text))


if __name__ == '__main__':
    main(sys.argv[1])
