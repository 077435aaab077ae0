// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Number parsing on fuzzed text, base, locale and number options, for every result type. The
// first byte picks the locale, the second the base, the third how the rest is decoded (bit 0:
// raw UTF-16, which reaches unpaired surrogates; else bit 1: each byte one symbol of the
// locale's notation or a neighbour of it; else UTF-8) and, in bits 2 to 4, the number
// options. The free functions and a NumberReader of the locale must agree with each other and,
// in base 10, with QLocale. Any disagreement aborts.
#include <Marrow/I18n.h>

#include <QtCore/QLocale>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

using namespace Marrow;

namespace {

template<typename T> void require(T ours, T theirs, bool ourOk, bool theirOk)
{
    if (std::memcmp(&ours, &theirs, sizeof ours) != 0 || ourOk != theirOk)
        std::abort();
}

// What QLocale itself reads, called before its flag is looked at.
template<typename T, typename Call> void requireQLocale(T ours, bool ourOk, Call call)
{
    bool qtOk = false;
    const T theirs = T(call(&qtOk));
    require(ours, theirs, ourOk, qtOk);
}

// The I18nTo* function, its null-ok call and the I18nToValue overload give one answer.
template<typename T, typename Read, typename Value> T readAgreeing(Read read, Value value, bool *ok)
{
    const T result = read(ok);
    require(read(nullptr), result, true, true);
    T assigned = T(7);
    const bool assignedOk = value(assigned);
    require(assigned, result, assignedOk, *ok);
    return result;
}

template<typename T>
T readInteger(T (*function)(const QString &, bool *, int), const QString &text, int base, bool *ok)
{
    return readAgreeing<T>([&](bool *flag) { return function(text, flag, base); },
                           [&](T &value) { return I18nToValue(text, value, base); }, ok);
}

template<typename T>
T readReal(T (*function)(const QString &, bool *), const QString &text, bool *ok)
{
    return readAgreeing<T>([&](bool *flag) { return function(text, flag); },
                           [&](T &value) { return I18nToValue(text, value); }, ok);
}

// A NumberReader reads as the free functions do with its locale as the default.
template<typename T, typename Read> void requireReader(T ours, bool ourOk, Read read)
{
    bool readerOk = !ourOk;
    const T theirs = read(&readerOk);
    require(ours, theirs, ourOk, readerOk);
}

// Every width reads the same number where it fits, as the 64-bit reading of its signedness
// says.
template<typename T, typename Wide> void requireWidth(T value, bool ok, Wide wide, bool wideOk)
{
    const bool fits = wideOk && wide >= Wide(std::numeric_limits<T>::min())
        && wide <= Wide(std::numeric_limits<T>::max());
    if (fits != ok || (ok && Wide(value) != wide))
        std::abort();
}

// The text spelt in the symbols of the default locale: each byte (modulo 32) is an ASCII digit
// (0-9), one of the locale's digits (10-19), its group separator, decimal point, minus sign,
// plus sign, exponent, or a near miss: space, ASCII '-', '+', ',', '.', U+00A0, U+202F.
QString spellInNotation(const char *bytes, std::size_t length)
{
    const QLocale locale;
    QStringList symbols;
    for (int digit = 0; digit < 10; ++digit)
        symbols << QString(QLatin1Char(char('0' + digit)));
    for (int digit = 0; digit < 10; ++digit)
        symbols << locale.toString(digit);
    symbols << QString(locale.groupSeparator()) << QString(locale.decimalPoint())
            << QString(locale.negativeSign()) << QString(locale.positiveSign())
            << locale.exponential() << QStringLiteral(" ") << QStringLiteral("-")
            << QStringLiteral("+") << QStringLiteral(",") << QStringLiteral(".")
            << QStringLiteral("\u00a0") << QStringLiteral("\u202f");
    QString text;
    for (std::size_t i = 0; i < length; ++i)
        text += symbols.at(int(std::uint8_t(bytes[i]) % symbols.size()));
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const std::array<QLocale, 15> locales = {
        QLocale::c(),
        QLocale(QStringLiteral("en_US")),
        QLocale(QStringLiteral("de_DE")),
        QLocale(QStringLiteral("fr_FR")),
        QLocale(QStringLiteral("ar_EG")),
        QLocale(QStringLiteral("hi_IN")),
        QLocale(QStringLiteral("sv_SE")),
        QLocale(QStringLiteral("fa_IR")),
        QLocale(QStringLiteral("de_CH")),
        QLocale(QStringLiteral("bn_BD")),
        QLocale(QStringLiteral("ccp_BD")), // digits beyond the BMP (on Qt 6)
        QLocale(QStringLiteral("es_ES")), // groups from two digits on (on Qt 6)
        QLocale(QStringLiteral("he_IL")), // signs with a direction mark (on Qt 6)
        QLocale(QStringLiteral("mr_IN")), // Devanagari digits, Indian groups
        QLocale(QStringLiteral("sq_AL")),
    };
    static const std::array<QLocale::NumberOptions, 5> options = {
        QLocale::NumberOptions(),
        QLocale::NumberOptions(QLocale::RejectGroupSeparator),
        QLocale::NumberOptions(QLocale::RejectLeadingZeroInExponent),
        QLocale::NumberOptions(QLocale::RejectTrailingZeroesAfterDot),
        QLocale::RejectGroupSeparator | QLocale::RejectLeadingZeroInExponent
            | QLocale::RejectTrailingZeroesAfterDot,
    };
    if (size < 3)
        return 0;
    QLocale locale = locales[data[0] % locales.size()];
    const std::size_t option = (data[2] >> 2) % 8;
    if (option < options.size())
        locale.setNumberOptions(options[option]);
    // One reader per locale and options, made once: it learns the notation when it is made.
    static std::array<std::array<std::optional<NumberReader>, 8>, locales.size()> readers;
    std::optional<NumberReader> &reader = readers[data[0] % locales.size()][option];
    if (!reader)
        reader.emplace(locale);
    QLocale::setDefault(locale);
    const int base = data[1] < 16 ? 10 : int(std::int8_t(data[1])) % 40;
    const char *bytes = reinterpret_cast<const char *>(data + 3);
    const std::size_t length = size - 3;
    QString own;
    if (data[2] & 1) {
        // Raw UTF-16, copied since the input need not be aligned for QChar.
        own.resize(qsizetype(length / 2));
        std::memcpy(static_cast<void *>(own.data()), bytes, length / 2 * 2);
    } else if (data[2] & 2) {
        own = spellInNotation(bytes, length);
    } else {
        own = QString::fromUtf8(bytes, qsizetype(length));
    }

    bool ok[10] = {};
    const short s = readInteger(I18nToShort, own, base, &ok[0]);
    const unsigned short us = readInteger(I18nToUShort, own, base, &ok[1]);
    const int i = readInteger(I18nToInt, own, base, &ok[2]);
    const unsigned int ui = readInteger(I18nToUInt, own, base, &ok[3]);
    const long l = readInteger(I18nToLong, own, base, &ok[4]);
    const unsigned long ul = readInteger(I18nToULong, own, base, &ok[5]);
    const long long ll = readInteger(I18nToLongLong, own, base, &ok[6]);
    const unsigned long long ull = readInteger(I18nToULongLong, own, base, &ok[7]);
    const float f = readReal(I18nToFloat, own, &ok[8]);
    const double d = readReal(I18nToDouble, own, &ok[9]);

    requireReader(s, ok[0], [&](bool *flag) { return reader->toShort(own, flag, base); });
    requireReader(us, ok[1], [&](bool *flag) { return reader->toUShort(own, flag, base); });
    requireReader(i, ok[2], [&](bool *flag) { return reader->toInt(own, flag, base); });
    requireReader(ui, ok[3], [&](bool *flag) { return reader->toUInt(own, flag, base); });
    requireReader(l, ok[4], [&](bool *flag) { return reader->toLong(own, flag, base); });
    requireReader(ul, ok[5], [&](bool *flag) { return reader->toULong(own, flag, base); });
    requireReader(ll, ok[6], [&](bool *flag) { return reader->toLongLong(own, flag, base); });
    requireReader(ull, ok[7], [&](bool *flag) { return reader->toULongLong(own, flag, base); });
    requireReader(f, ok[8], [&](bool *flag) { return reader->toFloat(own, flag); });
    requireReader(d, ok[9], [&](bool *flag) { return reader->toDouble(own, flag); });

    // long and unsigned long read as their own width, in every base.
    requireWidth(l, ok[4], ll, ok[6]);
    requireWidth(ul, ok[5], ull, ok[7]);

    if (base == 10) {
        // Base 10 is QLocale's reading, to the bit.
        const QLocale qt;
        requireQLocale(s, ok[0], [&](bool *flag) { return qt.toShort(own, flag); });
        requireQLocale(us, ok[1], [&](bool *flag) { return qt.toUShort(own, flag); });
        requireQLocale(i, ok[2], [&](bool *flag) { return qt.toInt(own, flag); });
        requireQLocale(ui, ok[3], [&](bool *flag) { return qt.toUInt(own, flag); });
        requireQLocale(l, ok[4], [&](bool *flag) { return qt.toLong(own, flag); });
        requireQLocale(ul, ok[5], [&](bool *flag) { return qt.toULong(own, flag); });
        requireQLocale(ll, ok[6], [&](bool *flag) { return qt.toLongLong(own, flag); });
        requireQLocale(ull, ok[7], [&](bool *flag) { return qt.toULongLong(own, flag); });
        requireQLocale(f, ok[8], [&](bool *flag) { return qt.toFloat(own, flag); });
        requireQLocale(d, ok[9], [&](bool *flag) { return qt.toDouble(own, flag); });
    } else {
        // One conversion for every width.
        requireWidth(s, ok[0], ll, ok[6]);
        requireWidth(us, ok[1], ull, ok[7]);
        requireWidth(i, ok[2], ll, ok[6]);
        requireWidth(ui, ok[3], ull, ok[7]);
        if (ok[6] && ll > 0 && (!ok[7] || ull != (unsigned long long)ll))
            std::abort();
        if (ok[7] && !ok[6] && ull <= (unsigned long long)std::numeric_limits<long long>::max())
            std::abort();
    }

    std::wstring copy = L"previous";
    if (!I18nToValue(own, copy) || copy != own.toStdWString())
        std::abort();
    QLocale::setDefault(QLocale::c());
    return 0;
}
