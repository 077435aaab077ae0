// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The reader of any text in a notation. Its twin for ASCII texts, readAscii, is inline in the
// header, beside the scan whose result it reads.
#include "DirectReading_p.h"

namespace Marrow::Numbers {

namespace {

// The reading with the magnitude in Magnitude, which must hold as many digits as the text has
// characters.
template<typename Magnitude>
bool readNotationIn(const QString &text, const Notation &notation, Limits limits, Reading *reading)
{
    const QChar *it = text.constData();
    const QChar *const end = it + text.size();
    reading->negative = false;
    if (it == end)
        return false;
    if (isOneOf(it->unicode(), notation.minus)) {
        reading->negative = true;
        ++it;
    } else if (isOneOf(it->unicode(), notation.plus)) {
        ++it;
    }
    if (end - it > 2 * limits.maxDigits)
        return false; // more digits than that, whatever the separators
    Magnitude magnitude = 0;
    int digits = 0;
    int inGroup = 0; // digits since the start or the last group separator
    bool grouped = false;
    int digit = 0;
    for (; it != end; ++it) {
        const char16_t c = it->unicode();
        digit = digitOf(c, notation);
        if (digit >= 0) {
            magnitude = magnitude * 10 + Magnitude(digit);
            ++digits;
            ++inGroup;
            continue;
        }
        if (c == 0 || c != notation.group)
            break;
        if (!notation.grouping.takesBefore(inGroup, !grouped))
            return false;
        grouped = true;
        inGroup = 0;
    }
    if (!notation.grouping.takesLast(inGroup, grouped))
        return false;
    reading->decimals = 0;
    if (it != end && limits.decimal && notation.decimal != 0 && it->unicode() == notation.decimal) {
        for (++it; it != end; ++it) {
            digit = digitOf(it->unicode(), notation);
            if (digit < 0)
                return false;
            magnitude = magnitude * 10 + Magnitude(digit);
            ++digits;
            ++reading->decimals;
        }
        if (reading->decimals == 0 || (notation.rejectTrailingZeros && digit == 0))
            return false;
    }
    reading->magnitude = magnitude;
    return it == end && digits <= limits.maxDigits;
}

} // namespace

bool readNotation(const QString &text, const Notation &notation, Limits limits, Reading *reading)
{
    // As in the scan: a 32-bit target adds 64 bits in several steps, through memory where
    // registers run short.
    if (readsInSmallMagnitude(text))
        return readNotationIn<quint32>(text, notation, limits, reading);
    return readNotationIn<quint64>(text, notation, limits, reading);
}

} // namespace Marrow::Numbers
