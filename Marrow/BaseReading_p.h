// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

// The reading of an integer text in base 0 or 2 to 36, with the symbols of a locale.

#include "DirectReading_p.h"

#include <QtCore/QLocale>
#include <QtCore/QString>

namespace Marrow::Numbers {

// The text as a sign and a 64-bit magnitude, as I18n.h describes the other bases; false for a
// text it does not take, or a base outside 0 and 2 to 36.
bool readInBase(const QString &text, const QLocale &locale, int base, Reading *reading);

} // namespace Marrow::Numbers
