// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "demos.h"

#include <Marrow/UriConversion.h>

#include <Basalt/URI.h>

#include <QtCore/QUrl>

void demoUri(QTextStream &out)
{
    // The way in: the product's URI, written as a person would (not encoded), becomes a
    // QUrl. (Qt shows the host in Unicode only under top-level domains whose IDNA rules it
    // trusts.)
    const Basalt::URI uri(L"https://bücher.de/straße/übersicht?seite=2#teil-ä", false);
    const QUrl url = Marrow::UriToQUrl(uri);
    out << "URI text:             " << QString::fromStdString(uri.toString()) << '\n';
    out << "as QUrl, host:        " << url.host() << '\n';
    out << "as QUrl, path:        " << url.path() << '\n';
    out << "as QUrl, valid:       " << (url.isValid() ? "yes" : "no") << '\n';

    // The way out: the URI gets QUrl's encoded form, ASCII only.
    const Basalt::URI back = Marrow::QUrlToUri(url);
    out << "back to URI:          " << QString::fromStdString(back.toString()) << '\n';
    out << "and in again, same:   " << (Marrow::UriToQUrl(back) == url ? "yes" : "no") << '\n';

    // Text that QUrl rejects is converted all the same; the caller judges the result.
    const QUrl rejected = Marrow::UriToQUrl(Basalt::URI(L"http://exa mple.com/", false));
    out << "rejected text, valid: " << (rejected.isValid() ? "yes" : "no") << " ("
        << rejected.errorString() << ")\n";
    out << "rejected, back:       \""
        << QString::fromStdString(Marrow::QUrlToUri(rejected).toString()) << "\"\n";
}
