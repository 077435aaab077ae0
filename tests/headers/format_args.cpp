// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// What a client's code instantiates of QFormat::args(), compiled by `./dev headers` at the
// client's strict warnings: every kind of value, and the conversions arg() also makes.
#include <Marrow/QFormat.h>

#include <string>

QString formatEveryKind(const Marrow::QFormat &format, const std::wstring &wide)
{
    const QString text
        = format.args(1, 2u, 3L, 4UL, 5LL, 6ULL, short(7), static_cast<unsigned short>(8), 9.5);
    const QString more
        = format.args(text, wide, 'c', QChar(u'q'), QTime(1, 2), QDate(2027, 1, 2), QDateTime());
    return format.args(0.5f, true, QLatin1String("latin-1"), text, more);
}
