// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// The thread's notation for the default locale.

#include "NumberNotation_p.h"

#include <QtCore/QLocale>

namespace Marrow::Numbers {

// Each thread keeps the notation of the last default locale it read numbers in, and learns it
// anew when the default locale at the call is another (see NumberNotation.cpp for why equal
// QLocale objects share a notation). The platform's part, which owns the notation until the
// thread ends, is in ThreadNotation.cpp or ThreadNotationWindows.cpp.
class ThreadNotation
{
public:
    // The thread's notation for the locale, the default one at the call; null where the thread
    // can keep none, and its texts go to QLocale.
    static const LocaleNotation *of(const QLocale &locale);
};

} // namespace Marrow::Numbers
