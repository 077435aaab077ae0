// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Marrow/UriConversion.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace Marrow {

QUrl UriToQUrl(const Basalt::URI &uri)
{
    return QUrl(QString::fromStdString(uri.toString()));
}

Basalt::URI QUrlToUri(const QUrl &url)
{
    // The temporaries of this one expression go in reverse order of making: the wide
    // string, then the QString, then the byte array.
    return Basalt::URI(QString(url.toEncoded()).toStdWString(), true);
}

} // namespace Marrow
