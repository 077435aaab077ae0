// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The reader of any text in a notation. Its twin for ASCII texts, readAscii, is inline in the
// header, beside the scan whose result it reads.
#include "DirectReading_p.h"

namespace Marrow::Numbers {

bool readNotation(const QString &text, const Notation &notation, Limits limits, Reading *reading)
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
    // A run of digits at a time; the count of digits follows from the separators at the end.
    const QChar *const start = it;
    const QChar *run = it; // the digits since the start or the last group separator
    quint64 magnitude = 0;
    int separators = 0;
    int digit = 0;
    for (;;) {
        while (it != end && (digit = digitOf(it->unicode(), notation)) >= 0) {
            magnitude = magnitude * 10 + quint64(digit);
            ++it;
        }
        const int inGroup = int(it - run);
        if (it == end || notation.group == 0 || it->unicode() != notation.group) {
            if (!notation.grouping.takesLast(inGroup, separators > 0))
                return false;
            break;
        }
        if (!notation.grouping.takesBefore(inGroup, separators == 0))
            return false;
        ++separators;
        run = ++it;
    }
    reading->decimals = 0;
    if (it != end && limits.decimal && notation.decimal != 0 && it->unicode() == notation.decimal) {
        ++separators; // the decimal point, not a digit either
        const QChar *const fraction = ++it;
        while (it != end && (digit = digitOf(it->unicode(), notation)) >= 0) {
            magnitude = magnitude * 10 + quint64(digit);
            ++it;
        }
        reading->decimals = int(it - fraction);
        if (it != end || reading->decimals == 0 || (notation.rejectTrailingZeros && digit == 0))
            return false;
    }
    reading->magnitude = magnitude;
    return it == end && (end - start) - separators <= limits.maxDigits;
}
} // namespace Marrow::Numbers
