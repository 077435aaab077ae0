// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <Marrow/MarrowExport.h>

#include <QtCore/QLocale>
#include <QtCore/QString>

#include <memory>
#include <string>

/// @file
/// Numbers read from text as a user of the default locale writes them: I18nToShort() to
/// I18nToDouble() and the I18nToValue() overloads.
///
/// Each call reads with the default locale at that moment: the one last installed with
/// QLocale::setDefault (on any thread), else the system locale. The functions are reentrant,
/// may run on any number of threads at once and throw nothing of their own. Once a thread has
/// read a number in a locale, the common texts of that locale (a sign, digits, groups, a decimal
/// point) cost no allocation. Where what a thread keeps of the locale cannot be allocated, or
/// the thread is ending, the text is read by QLocale, and only what QLocale throws passes.
///
/// Success is reported through @p ok, which may be null. A text that is not read gives 0,
/// except a floating-point number beyond the type's range, which gives QLocale's infinity.
///
/// Base 10 (the default) is QLocale's own reading for the default locale, to the bit (value,
/// verdict, negative zero): the QLocale method of the same name decides what is accepted,
/// including group separators, signs and white space. "010" is ten.
///
/// Any other base reads the text like this: white space around it is ignored; the default
/// locale's digits, plus and minus signs count as their ASCII forms, and ASCII digits, signs
/// and the letters a-z / A-Z (digit values 10 to 35) are accepted too; one locale group
/// separator may stand between two digits (unless the locale's number options reject group
/// separators) and is skipped, whatever the group sizes. Base 16 allows a "0x" / "0X" after
/// the sign. Base 0 is the C convention: "0x" means hexadecimal, a leading "0" octal,
/// anything else decimal. Bases 2 to 36 use their digits and letters; any other base fails.
/// A value outside the result's range fails, as does a minus sign for an unsigned result.
///
/// long and unsigned long are read at their own width, in every base: where long is 32 bits
/// wide, "2147483648" fails as a long and "4294967296" as an unsigned long, with 0, as
/// QLocale::toLong and QLocale::toULong decide.
///
/// @snippet numbers.cpp numbers

namespace Marrow {

namespace Numbers {
struct LocaleNotation;
}

/// A short read from @p text as the default locale writes it; 0 when it cannot be read.
///
/// How a text is read, for every function here, is told in I18n.h.
MARROW_EXPORT short I18nToShort(const QString &text, bool *ok = nullptr, int base = 10);
/// As I18nToShort(), for unsigned short.
MARROW_EXPORT unsigned short I18nToUShort(const QString &text, bool *ok = nullptr, int base = 10);
/// As I18nToShort(), for int.
MARROW_EXPORT int I18nToInt(const QString &text, bool *ok = nullptr, int base = 10);
/// As I18nToShort(), for unsigned int.
MARROW_EXPORT unsigned int I18nToUInt(const QString &text, bool *ok = nullptr, int base = 10);
/// As I18nToShort(), for long.
MARROW_EXPORT long I18nToLong(const QString &text, bool *ok = nullptr, int base = 10);
/// As I18nToShort(), for unsigned long.
MARROW_EXPORT unsigned long I18nToULong(const QString &text, bool *ok = nullptr, int base = 10);
/// As I18nToShort(), for long long.
MARROW_EXPORT long long I18nToLongLong(const QString &text, bool *ok = nullptr, int base = 10);
/// As I18nToShort(), for unsigned long long.
MARROW_EXPORT unsigned long long I18nToULongLong(const QString &text, bool *ok = nullptr,
                                                 int base = 10);
/// A float read from @p text as QLocale::toFloat() of the default locale reads it.
MARROW_EXPORT float I18nToFloat(const QString &text, bool *ok = nullptr);
/// As I18nToFloat(), for double.
MARROW_EXPORT double I18nToDouble(const QString &text, bool *ok = nullptr);

/// Reads a short as I18nToShort() does into @p value and returns whether the text was read.
///
/// The value is written in every case: on failure the failure value (0), replacing what
/// @p value held. The same holds for every I18nToValue() overload.
MARROW_EXPORT bool I18nToValue(const QString &text, short &value, int base = 10);
/// As I18nToValue() for short, for unsigned short.
MARROW_EXPORT bool I18nToValue(const QString &text, unsigned short &value, int base = 10);
/// As I18nToValue() for short, for int.
MARROW_EXPORT bool I18nToValue(const QString &text, int &value, int base = 10);
/// As I18nToValue() for short, for unsigned int.
MARROW_EXPORT bool I18nToValue(const QString &text, unsigned int &value, int base = 10);
/// As I18nToValue() for short, for long.
MARROW_EXPORT bool I18nToValue(const QString &text, long &value, int base = 10);
/// As I18nToValue() for short, for unsigned long.
MARROW_EXPORT bool I18nToValue(const QString &text, unsigned long &value, int base = 10);
/// As I18nToValue() for short, for long long.
MARROW_EXPORT bool I18nToValue(const QString &text, long long &value, int base = 10);
/// As I18nToValue() for short, for unsigned long long.
MARROW_EXPORT bool I18nToValue(const QString &text, unsigned long long &value, int base = 10);
/// As I18nToValue() for short, for float, read as I18nToFloat() reads it.
MARROW_EXPORT bool I18nToValue(const QString &text, float &value);
/// As I18nToValue() for short, for double, read as I18nToDouble() reads it.
MARROW_EXPORT bool I18nToValue(const QString &text, double &value);
/// Copies @p text unchanged into @p value (no locale, no trimming) and returns true. If the
/// copy throws (out of memory), @p value is left as it was.
MARROW_EXPORT bool I18nToValue(const QString &text, std::wstring &value);

/// Numbers read as one locale writes them: the I18nTo* readings with a locale fixed when the
/// reader is made, instead of the default locale at each call.
///
/// A reader reads exactly as the free functions do with its locale as the default: base 10 as
/// QLocale with that locale, to the bit, the other bases as described above. What it needs of
/// the locale is learnt once, when it is made; a reader of the system locale checks the
/// system's symbols at each call, as the free functions do. Copies are cheap and read alike.
/// One reader may be used by any number of threads at once, and its readings of the common
/// texts change no shared state, so they scale with the threads: for many numbers in one
/// locale, a reader is the faster way. It throws nothing of its own: where what it needs of the
/// locale cannot be allocated, it reads every text with QLocale, and its constructors throw
/// std::bad_alloc only where the reader itself cannot be allocated.
///
/// @snippet numbers.cpp reader
class MARROW_EXPORT NumberReader
{
public:
    /// A reader of the default locale at this moment.
    NumberReader();
    /// A reader of @p locale, with its number options.
    explicit NumberReader(const QLocale &locale);

    /// As I18nToShort() with this reader's locale.
    short toShort(const QString &text, bool *ok = nullptr, int base = 10) const;
    /// As I18nToUShort() with this reader's locale.
    unsigned short toUShort(const QString &text, bool *ok = nullptr, int base = 10) const;
    /// As I18nToInt() with this reader's locale.
    int toInt(const QString &text, bool *ok = nullptr, int base = 10) const;
    /// As I18nToUInt() with this reader's locale.
    unsigned int toUInt(const QString &text, bool *ok = nullptr, int base = 10) const;
    /// As I18nToLong() with this reader's locale.
    long toLong(const QString &text, bool *ok = nullptr, int base = 10) const;
    /// As I18nToULong() with this reader's locale.
    unsigned long toULong(const QString &text, bool *ok = nullptr, int base = 10) const;
    /// As I18nToLongLong() with this reader's locale.
    long long toLongLong(const QString &text, bool *ok = nullptr, int base = 10) const;
    /// As I18nToULongLong() with this reader's locale.
    unsigned long long toULongLong(const QString &text, bool *ok = nullptr, int base = 10) const;
    /// As I18nToFloat() with this reader's locale.
    float toFloat(const QString &text, bool *ok = nullptr) const;
    /// As I18nToDouble() with this reader's locale.
    double toDouble(const QString &text, bool *ok = nullptr) const;

private:
    std::shared_ptr<const Numbers::LocaleNotation> d;
};

} // namespace Marrow
