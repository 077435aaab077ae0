// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "snippets.h"

#include <Marrow/UriConversion.h>

#include <QtCore/QUrl>

bool Snippets::uri()
{
    //! [uri to qurl]
    // A text as a user typed it, not encoded: the flag says so.
    const QUrl url = Marrow::UriToQUrl(Basalt::URI(L"http://bücher.de/straße", false));
    // url.host() is "bücher.de", url.path() "/straße"
    //! [uri to qurl]
    //! [qurl to uri]
    // The URI of the URL's encoded form: ASCII, the host in its IDNA form.
    const std::string text = Marrow::QUrlToUri(url).toString();
    // "http://xn--bcher-kva.de/stra%C3%9Fe"
    //! [qurl to uri]
    return check("uri", url.host(), QStringLiteral("bücher.de"))
        && check("uri", url.path(), QStringLiteral("/straße"))
        && check("uri", QString::fromStdString(text),
                 QStringLiteral("http://xn--bcher-kva.de/stra%C3%9Fe"));
}
