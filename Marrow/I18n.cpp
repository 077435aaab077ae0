// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The exported readings and their dispatch. Base 10: the locale-free scan first, then the direct
// reading with the locale's notation, both inlined, and QLocale for every text that reading
// leaves. The free functions find the notation of the default locale through the
// thread's memo (ThreadNotation); a NumberReader holds its own.
#include <Marrow/I18n.h>

#include "BaseReading_p.h"
#include "DirectReading_p.h"
#include "NumberNotation_p.h"
#include "ThreadNotation_p.h"

#include <QtCore/QLocale>

#include <memory>
#include <type_traits>

namespace Marrow {

namespace {

using namespace Numbers;

// QLocale has one named method per type, so T picks it at compile time. The types are matched
// exactly: int and long stay apart even where they have the same width. What remains for the last
// branch is double.
template<typename T> T readWithLocale(const QLocale &locale, const QString &text, bool *ok)
{
    if constexpr (std::is_same_v<T, short>)
        return locale.toShort(text, ok);
    else if constexpr (std::is_same_v<T, unsigned short>)
        return locale.toUShort(text, ok);
    else if constexpr (std::is_same_v<T, int>)
        return locale.toInt(text, ok);
    else if constexpr (std::is_same_v<T, unsigned int>)
        return locale.toUInt(text, ok);
    else if constexpr (std::is_same_v<T, long>)
        return locale.toLong(text, ok);
    else if constexpr (std::is_same_v<T, unsigned long>)
        return locale.toULong(text, ok);
    else if constexpr (std::is_same_v<T, long long>)
        return locale.toLongLong(text, ok);
    else if constexpr (std::is_same_v<T, unsigned long long>)
        return locale.toULongLong(text, ok);
    else if constexpr (std::is_same_v<T, float>)
        return locale.toFloat(text, ok);
    else
        return locale.toDouble(text, ok);
}

// That is 15 digits for float and double and 19 for integers. The largest 64-bit value,
// 18446744073709551615, has 20, so its text is left to QLocale though it fits an unsigned long
// long.
template<typename T>
constexpr int kScannedDigits = std::is_floating_point_v<T> ? kRealDigits : kIntegerDigits;

// A text beyond ASCII in the default locale, long enough to be a grouped integer, scanned before
// the locale was known: where its symbols beyond ASCII are the locale's, the vector scan takes
// it now, as it does for a NumberReader of the locale; else readNotation reads it.
template<typename T>
Q_NEVER_INLINE bool readBeyondAscii(const QString &text, const LocaleNotation *known, T *value)
{
    NumberTokens ascii{};
    const bool grouped = known && known->beyondAscii.any
        && scanGrouped(text, kScannedDigits<T>, &ascii, known->beyondAscii);
    return readDirectly(text, grouped ? Scan::Ascii : Scan::Other, ascii, known, value);
}

// The direct reading in the default locale, inlined on the path of each kind of scan, so that
// it holds the reader of that kind only; a text left to QLocale by the scan takes none of it.
// Shorter texts beyond ASCII go to readNotation at once: the scalar scan with the locale's
// symbols would cost what it does.
template<typename T>
Q_ALWAYS_INLINE bool readInDefault(const QString &text, Scan scan, const NumberTokens &ascii,
                                   const QLocale &locale, T *value)
{
    const LocaleNotation *known = ThreadNotation::of(locale);
    if (kGroupScan && scan == Scan::Other && text.size() >= kGroupScanShortest)
        return readBeyondAscii(text, known, value);
    return readDirectly(text, scan, ascii, known, value);
}

// Where the free functions read: the default locale at the call, built after the scan.
struct DefaultLocale
{
    Q_ALWAYS_INLINE static bool scanGroups(const QString &text, int maxDigits, NumberTokens *ascii)
    {
        return scanGrouped(text, maxDigits, ascii, {});
    }
    Q_ALWAYS_INLINE static Scan scan(const QString &text, int maxDigits, NumberTokens *ascii)
    {
        return scanScalar(text, maxDigits, ascii);
    }
    static QLocale locale() { return QLocale(); }
    template<typename T>
    static bool read(const QString &text, Scan scan, const NumberTokens &ascii,
                     const QLocale &locale, T *value)
    {
        return readInDefault(text, scan, ascii, locale, value);
    }
};

// Where a NumberReader reads: its locale and notation, with the direct reading inline, since
// nothing is built before it.
struct KnownLocale
{
    const LocaleNotation &known;
    // Two copies of each scan: an ASCII notation's keeps the scan of the free functions.
    Q_ALWAYS_INLINE bool scanGroups(const QString &text, int maxDigits, NumberTokens *ascii) const
    {
        return known.beyondAscii.any ? scanGrouped(text, maxDigits, ascii, known.beyondAscii)
                                     : scanGrouped(text, maxDigits, ascii, {});
    }
    Q_ALWAYS_INLINE Scan scan(const QString &text, int maxDigits, NumberTokens *ascii) const
    {
        return known.beyondAscii.any ? scanScalar(text, maxDigits, ascii, known.beyondAscii)
                                     : scanScalar(text, maxDigits, ascii);
    }
    const QLocale &locale() const { return known.locale; }
    template<typename T>
    bool read(const QString &text, Scan scan, const NumberTokens &ascii, const QLocale &,
              T *value) const
    {
        return readDirectly(text, scan, ascii, &known, value);
    }
};

// One reading in base 10, or for an integer in another base (readInBase).
template<typename T, typename Where>
Q_ALWAYS_INLINE T readNumber(const QString &text, bool *ok, int base, const Where &where)
{
    bool localOk = false;
    if (!ok)
        ok = &localOk;
    if constexpr (std::is_integral_v<T>) {
        if (base != 10) {
            Reading reading;
            T value = T(0);
            *ok = readInBase(text, where.locale(), base, &reading) && integerOf(reading, &value);
            return *ok ? value : T(0);
        }
    }
    T value;
    // The two steps of the scan (scanAscii) each on a path of their own: a grouped integer that
    // the vector scan takes is read in a copy of the reading that the scalar scan's code and
    // result do not reach. The locale is built after each scan: built before both, it made the
    // free functions' path longer.
    NumberTokens groups{};
    if (where.scanGroups(text, kScannedDigits<T>, &groups)) {
        const auto &locale = where.locale();
        if (where.read(text, Scan::Ascii, groups, locale, &value)) {
            *ok = true;
            return value;
        }
        return readWithLocale<T>(locale, text, ok);
    }
    NumberTokens ascii{};
    const Scan scan = where.scan(text, kScannedDigits<T>, &ascii);
    const auto &locale = where.locale();
    // A path for each kind of scan, so that an inline reading knows which reader it takes.
    const bool read = scan == Scan::Ascii
        ? where.read(text, Scan::Ascii, ascii, locale, &value)
        : scan == Scan::Other && where.read(text, Scan::Other, ascii, locale, &value);
    if (read) {
        *ok = true;
        return value;
    }
    return readWithLocale<T>(locale, text, ok);
}

template<typename T> T readInteger(const QString &text, bool *ok, int base)
{
    return readNumber<T>(text, ok, base, DefaultLocale());
}

template<typename T> T readReal(const QString &text, bool *ok)
{
    return readNumber<T>(text, ok, 10, DefaultLocale());
}

template<typename T> bool readIntegerInto(const QString &text, T &value, int base)
{
    bool ok = false;
    // The target is written on failure too, with whatever readInteger returns, so a caller cannot
    // count on keeping its earlier value.
    value = readInteger<T>(text, &ok, base);
    return ok;
}

template<typename T> bool readRealInto(const QString &text, T &value)
{
    bool ok = false;
    // As with integers, a failed reading still overwrites the target.
    value = readReal<T>(text, &ok);
    return ok;
}

} // namespace

short I18nToShort(const QString &text, bool *ok, int base)
{
    return readInteger<short>(text, ok, base);
}

// A minus sign is refused by integerOf for the unsigned types, even before a zero.
unsigned short I18nToUShort(const QString &text, bool *ok, int base)
{
    return readInteger<unsigned short>(text, ok, base);
}

int I18nToInt(const QString &text, bool *ok, int base)
{
    return readInteger<int>(text, ok, base);
}

unsigned int I18nToUInt(const QString &text, bool *ok, int base)
{
    return readInteger<unsigned int>(text, ok, base);
}

// The range follows the platform's long: 32 bits on Windows, 64 on most 64-bit Unix systems.
// integerOf takes its limit from the type itself.
long I18nToLong(const QString &text, bool *ok, int base)
{
    return readInteger<long>(text, ok, base);
}

unsigned long I18nToULong(const QString &text, bool *ok, int base)
{
    return readInteger<unsigned long>(text, ok, base);
}

long long I18nToLongLong(const QString &text, bool *ok, int base)
{
    return readInteger<long long>(text, ok, base);
}

unsigned long long I18nToULongLong(const QString &text, bool *ok, int base)
{
    return readInteger<unsigned long long>(text, ok, base);
}

// The direct reading computes in double and rounds once more to float, so it shares the 15-digit
// limit of I18nToDouble.
float I18nToFloat(const QString &text, bool *ok)
{
    return readReal<float>(text, ok);
}

double I18nToDouble(const QString &text, bool *ok)
{
    return readReal<double>(text, ok);
}

bool I18nToValue(const QString &text, short &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, unsigned short &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, int &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, unsigned int &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, long &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, unsigned long &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, long long &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, unsigned long long &value, int base)
{
    return readIntegerInto(text, value, base);
}

bool I18nToValue(const QString &text, float &value)
{
    return readRealInto(text, value);
}

bool I18nToValue(const QString &text, double &value)
{
    return readRealInto(text, value);
}

bool I18nToValue(const QString &text, std::wstring &value)
{
    // Converted into a separate string first: if the allocation throws, the caller's value is
    // unchanged. No number is read here, so there is no failure to report and an empty text gives
    // an empty string.
    std::wstring copy = text.toStdWString();
    value = std::move(copy);
    return true;
}

// Takes the default locale at construction. A later QLocale::setDefault does not reach this
// reader, whereas the free functions follow it.
NumberReader::NumberReader() : NumberReader(QLocale()) { }

// The notation is worked out once, here, and is const from then on; the readings only look at it
// and need no thread memo.
NumberReader::NumberReader(const QLocale &locale)
    : d(std::make_shared<const LocaleNotation>(locale))
{ }

// Bases other than 10 use the reader's locale as well, through readInBase, but not its prepared
// notation.
short NumberReader::toShort(const QString &text, bool *ok, int base) const
{
    return readNumber<short>(text, ok, base, KnownLocale{ *d });
}

unsigned short NumberReader::toUShort(const QString &text, bool *ok, int base) const
{
    return readNumber<unsigned short>(text, ok, base, KnownLocale{ *d });
}

int NumberReader::toInt(const QString &text, bool *ok, int base) const
{
    return readNumber<int>(text, ok, base, KnownLocale{ *d });
}

unsigned int NumberReader::toUInt(const QString &text, bool *ok, int base) const
{
    return readNumber<unsigned int>(text, ok, base, KnownLocale{ *d });
}

long NumberReader::toLong(const QString &text, bool *ok, int base) const
{
    return readNumber<long>(text, ok, base, KnownLocale{ *d });
}

unsigned long NumberReader::toULong(const QString &text, bool *ok, int base) const
{
    return readNumber<unsigned long>(text, ok, base, KnownLocale{ *d });
}

long long NumberReader::toLongLong(const QString &text, bool *ok, int base) const
{
    return readNumber<long long>(text, ok, base, KnownLocale{ *d });
}

unsigned long long NumberReader::toULongLong(const QString &text, bool *ok, int base) const
{
    return readNumber<unsigned long long>(text, ok, base, KnownLocale{ *d });
}

// The base is fixed at 10, and readNumber compiles its branch for other bases for integer types
// only.
float NumberReader::toFloat(const QString &text, bool *ok) const
{
    return readNumber<float>(text, ok, 10, KnownLocale{ *d });
}

double NumberReader::toDouble(const QString &text, bool *ok) const
{
    return readNumber<double>(text, ok, 10, KnownLocale{ *d });
}

} // namespace Marrow
