// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "snippets.h"

#include <Marrow/MarrowVersion.h>

bool Snippets::version()
{
    //! [version]
#if MARROW_VERSION >= MARROW_VERSION_CHECK(3, 1, 0)
    // Code for release 3.1 and later.
    const bool release31 = true;
#else
    const bool release31 = false;
#endif
    const QString built = QStringLiteral("Marrow " MARROW_VERSION_STRING);
    //! [version]
    return check("version", QString::number(release31), QStringLiteral("1"))
        && check("version", built,
                 QStringLiteral("Marrow %1").arg(QLatin1String(MARROW_VERSION_STRING)));
}
