// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <Marrow/MarrowExport.h>

#include <Basalt/URI.h>

#include <QtCore/QUrl>

namespace Marrow {

/// The QUrl that Qt builds from the URI's text: QUrl(QString::fromStdString(uri.toString())),
/// in QUrl's default, tolerant parsing mode.
///
/// Nothing is checked: an empty URI gives an empty QUrl, text that QUrl rejects gives an
/// invalid QUrl (see QUrl::isValid() and QUrl::errorString()), and percent escapes are read
/// as that QUrl constructor reads them. What Basalt, Qt or an allocation throws reaches the
/// caller.
///
/// @snippet uri.cpp uri to qurl
MARROW_EXPORT QUrl UriToQUrl(const Basalt::URI &uri);

/// The URI of the URL's encoded form, QUrl::toEncoded() without options, built with the flag
/// "encoded" set.
///
/// The text is ASCII: Qt percent-encodes non-ASCII paths, queries and fragments and gives the
/// host in its IDNA (punycode) form. Nothing is checked: an empty or invalid QUrl has an empty
/// encoded form and gives an empty URI. What Qt, Basalt or an allocation throws reaches the
/// caller.
///
/// @snippet uri.cpp qurl to uri
MARROW_EXPORT Basalt::URI QUrlToUri(const QUrl &url);

} // namespace Marrow
