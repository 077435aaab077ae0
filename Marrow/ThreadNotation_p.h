// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// The thread's notation for the default locale.

#include "NumberNotation_p.h"

#include <QtCore/QLocale>

#include <cstring>

namespace Marrow::Numbers {

// Each thread keeps the notation of the last default locale it read numbers in, and learns it
// anew when the default locale at the call is another (see NumberNotation.cpp for why equal
// QLocale objects share a notation). The platform's part, which owns the notation until the
// thread ends, is in ThreadNotation.cpp or ThreadNotationWindows.cpp.
class ThreadNotation
{
public:
    // The thread's notation for the locale, the default one at the call; null where the thread
    // keeps none (its storage, its clean-up or the notation itself cannot be had, or the thread
    // is ending), and its texts go to QLocale.
    static const LocaleNotation *of(const QLocale &locale) noexcept;

private:
    // Whether the notation kept is the locale's. A QLocale is a pointer to data that its copies
    // share, and QLocale() copies the default locale's until setDefault replaces it: a copy of
    // the locale kept, the same bytes, is told without a call into Qt. An equal locale that is
    // no copy (the same default set anew) takes the place of the one kept, so that its copies
    // are told so from then on.
    static bool matchesAndAdopt(LocaleNotation &kept, const QLocale &locale)
    {
        if (std::memcmp(static_cast<const void *>(&kept.locale), static_cast<const void *>(&locale),
                        sizeof(QLocale))
            == 0)
            return true;
        if (!(kept.locale == locale))
            return false;
        kept.locale = locale;
        return true;
    }
};

} // namespace Marrow::Numbers
