// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Runs every example of the API reference and checks that each gives what the text says.
#include "snippets.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

#include <cstdio>

bool Snippets::check(const char *what, const QString &actual, const QString &expected)
{
    if (actual == expected)
        return true;
    std::fprintf(stderr, "snippet %s: gave \"%s\", the reference says \"%s\"\n", what,
                 qPrintable(actual), qPrintable(expected));
    return false;
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    bool ok = true;
    for (bool (*snippet)() : { Snippets::format, Snippets::stringTable, Snippets::dateTime,
                               Snippets::numbers, Snippets::numberReader, Snippets::events,
                               Snippets::uri, Snippets::signalClasses, Snippets::version }) {
        // Each example states the locale it is shown in.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        ok = snippet() && ok;
    }
    return ok ? 0 : 1;
}
