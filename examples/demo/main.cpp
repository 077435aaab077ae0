// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Marrow's example program: each family of the library at work, printed to standard output.
#include "demos.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QLocale systemLocale;

    out << "== Message templates (QFormat)\n";
    demoFormat(out);

    out << "\n== Numbers typed by a user (I18nTo*, I18nToValue)\n";
    demoNumbers(out);
    out << "\n== Event signalling (EventSignaler)\n";
    demoEvents(out);
    out << "\n== URI conversion (UriToQUrl, QUrlToUri)\n";
    demoUri(out);

    QLocale::setDefault(systemLocale);
    out.flush();
    return 0;
}
