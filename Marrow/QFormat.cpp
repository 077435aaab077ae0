// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>

#include <QtCore/QLocale>
#include <QtCore/QVarLengthArray>
#include <QtCore/QtAlgorithms>
#include <QtCore/QtNumeric>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <utility>

namespace Marrow {

namespace {

// QString::arg() uses the base unchecked: base 0 divides by zero, base 1 never ends, and the
// other bases outside 2 to 36 have no digits. QString::number() takes base 10 for them all.
int validBase(int base)
{
    return base >= 2 && base <= 36 ? base : 10;
}

// The first precision at which QString::arg(double) no longer returns, measured on Qt 6.4
// and Qt 5.15 (every format, number option and place-marker kind). Qt sizes its digit buffer
// in int, from the precision plus room for the whole part (6 digits up to 2^19, else 309),
// and aborts, throws or writes garbage where that sum overflows; Qt 6 also aborts where the
// precision plus the digits before the point reaches INT_MAX. Below, Qt returns its text,
// however long.
int firstFailingPrecision(double value, char format)
{
    constexpr int max = std::numeric_limits<int>::max();
    const bool exponent = format == 'e' || format == 'E';
    const bool significant = format == 'g' || format == 'G';
    // Every other format character is read as 'f'.
    const double magnitude = std::fabs(value);
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    if (!qIsFinite(value) || significant)
        return max;
    if (exponent)
        return max - 1;
    // The whole part has 6 digits from 10^5 on, 309 from 10^308 on. The doubles 1e5 and 1e308
    // are the first at or above those powers (1e5 is exact, 1e308 lies just above 10^308), so
    // comparing with >= puts every double on the side of its own digit count.
    if (magnitude <= (1 << 19))
        return magnitude >= 1e5 ? max - 6 : max - 5;
    return magnitude >= 1e308 ? max - 309 : max - 308;
#else
    if (exponent || significant)
        return max - 1;
    return magnitude > (1 << 19) ? max - 309 : max - 6; // nan compares false: 6
#endif
}

// Digits enough for the exact decimal expansion of every double (at most 767 significant
// digits, 1074 after the point).
constexpr int kCompletePrecision = 1100;

// Where Qt would fail: if the text no longer depends on the precision ('g' without trailing
// zeros, inf and nan, a template without markers), it is Qt's text for any precision past
// the digits of a double; otherwise it has more than 2^31 characters, and that cannot be
// held any more than any other text too long to allocate. Compared unpadded: a field of
// zeros could hide the zeros the precision adds.
QString argPastQtsLimit(const QString &text, double value, int fieldWidth, char format,
                        const QChar &fill)
{
    if (text.arg(value, 0, format, kCompletePrecision)
        != text.arg(value, 0, format, kCompletePrecision + 1))
        throw std::bad_alloc();
    return text.arg(value, fieldWidth, format, kCompletePrecision, fill);
}

// Every integer overload: the value reaches QString::arg() with its own type.
template<typename Integer>
QFormat integerArg(const QString &text, Integer value, int fieldWidth, int base, const QChar &fill)
{
    return QFormat(text.arg(value, fieldWidth, validBase(base), fill), true);
}

constexpr QChar space = QLatin1Char(' '); // no initialisation at load

using Size = decltype(QString().size()); // int on Qt 5

// A place marker as the one-value QString::arg() reads it: "%", an optional "L", then one or
// two digits (any that QChar::digitValue() knows, as Qt reads them).
struct Marker
{
    Size start;
    int length;
    int number; // 0 to 99
    bool locale;
};

constexpr int kMarkerNumbers = 100;

// A set of marker numbers, 0 to 99.
class NumberSet
{
public:
    void add(int number) { m_bits[number >> 6] |= bit(number); }
    bool has(int number) const { return m_bits[number >> 6] & bit(number); }
    // Calls @p take with each number, from the lowest up.
    template<typename Take> void forEach(Take take) const
    {
        for (int word = 0; word < 2; ++word) {
            for (quint64 bits = m_bits[word]; bits; bits &= bits - 1)
                take(64 * word + int(qCountTrailingZeroBits(bits)));
        }
    }

private:
    static quint64 bit(int number) { return quint64(1) << (number & 63); }
    quint64 m_bits[2] = {};
};

using Markers = QVarLengthArray<Marker, 32>;

// QChar::digitValue(), without a call for ASCII.
int digitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80)
        return u >= '0' && u <= '9' ? u - '0' : -1;
    return c.digitValue();
}

Markers findMarkers(const QString &text)
{
    Markers markers;
    const QChar *const begin = text.constData();
    const QChar *const end = begin + text.size();
    const QChar *c = begin;
    while (c != end) {
        if (c->unicode() != '%') {
            ++c;
            continue;
        }
        const QChar *const start = c++;
        const bool locale = c != end && c->unicode() == 'L';
        if (locale)
            ++c;
        const int first = c != end ? digitValue(*c) : -1;
        if (first == -1)
            continue; // the next "%" may start a marker: "%%1", "%L%1"
        ++c;
        int number = first;
        if (c != end && digitValue(*c) != -1)
            number = 10 * number + digitValue(*c++);
        markers.append(Marker{ Size(start - begin), int(c - start), number, locale });
    }
    return markers;
}

} // namespace

// Built on the heap at load, not from a literal in this library's read-only data: copies
// taken from it must stay valid after the library is unloaded.
QString QFormat::GLOBALIZED_ARGUMENT = QString::fromLatin1("%L1");

QFormat::QFormat(QString text, bool) : m_template(std::move(text)) { }

QFormat::QFormat(unsigned int id, bool)
    : m_template(QString::fromStdWString(Basalt::StringLoader::Instance().GetString(id)))
{ }

QFormat::QFormat(const QFormat &other) = default;

QFormat::~QFormat() = default;

QFormat &QFormat::operator=(const QFormat &other) = default;

QFormat::operator QString() const
{
    return m_template;
}

QFormat::operator std::wstring() const
{
    return m_template.toStdWString();
}

QFormat QFormat::arg(long long value, int fieldWidth, int base, const QChar &fill) const
{
    return integerArg(m_template, value, fieldWidth, base, fill);
}

QFormat QFormat::arg(unsigned long long value, int fieldWidth, int base, const QChar &fill) const
{
    return integerArg(m_template, value, fieldWidth, base, fill);
}

QFormat QFormat::arg(long value, int fieldWidth, int base, const QChar &fill) const
{
    return integerArg(m_template, value, fieldWidth, base, fill);
}

QFormat QFormat::arg(unsigned long value, int fieldWidth, int base, const QChar &fill) const
{
    return integerArg(m_template, value, fieldWidth, base, fill);
}

QFormat QFormat::arg(int value, int fieldWidth, int base, const QChar &fill) const
{
    return integerArg(m_template, value, fieldWidth, base, fill);
}

QFormat QFormat::arg(unsigned int value, int fieldWidth, int base, const QChar &fill) const
{
    return integerArg(m_template, value, fieldWidth, base, fill);
}

QFormat QFormat::arg(short value, int fieldWidth, int base, const QChar &fill) const
{
    return integerArg(m_template, value, fieldWidth, base, fill);
}

QFormat QFormat::arg(unsigned short value, int fieldWidth, int base, const QChar &fill) const
{
    return integerArg(m_template, value, fieldWidth, base, fill);
}

QFormat QFormat::arg(double value, int fieldWidth, char format, int precision,
                     const QChar &fill) const
{
    if (precision >= firstFailingPrecision(value, format))
        return QFormat(argPastQtsLimit(m_template, value, fieldWidth, format, fill), true);
    return QFormat(m_template.arg(value, fieldWidth, format, precision, fill), true);
}

QFormat QFormat::arg(char value, int fieldWidth, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, fill), true);
}

QFormat QFormat::arg(QChar value, int fieldWidth, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, fill), true);
}

QFormat QFormat::arg(const QString &value, int fieldWidth, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, fill), true);
}

QFormat QFormat::arg(const std::wstring &value, int fieldWidth, const QChar &fill) const
{
    return arg(QString::fromStdWString(value), fieldWidth, fill);
}

QFormat QFormat::arg(const QTime &value, Qt::DateFormat format) const
{
    return QFormat(m_template.arg(value.toString(format), 0, space), true);
}

QFormat QFormat::arg(const QDate &value, Qt::DateFormat) const
{
    return QFormat(m_template.arg(QLocale().toString(value, QLocale::ShortFormat), 0, space), true);
}

QFormat QFormat::arg(const QDateTime &value, Qt::DateFormat format) const
{
    const QDate date = value.date();
    const QTime time = value.time();
    // Filling the usual "%L1" with a text gives that text: skip the two fills then.
    if (GLOBALIZED_ARGUMENT == QLatin1String("%L1")) {
        const QString text
            = QLocale().toString(date, QLocale::ShortFormat) + space + time.toString(format);
        return QFormat(m_template.arg(text, 0, space), true);
    }
    const QString dateText = QFormat(GLOBALIZED_ARGUMENT, true).arg(date, format);
    const QString timeText = QFormat(GLOBALIZED_ARGUMENT, true).arg(time, format);
    return QFormat(m_template.arg(dateText + space + timeText, 0, space), true);
}

QFormat QFormat::arg(const QTime &value, QLocale::FormatType format) const
{
    return QFormat(m_template.arg(QLocale().toString(value, format), 0, space), true);
}

QFormat QFormat::arg(const QDate &value, QLocale::FormatType format) const
{
    return QFormat(m_template.arg(QLocale().toString(value, format), 0, space), true);
}

QFormat QFormat::arg(const QDateTime &value, QLocale::FormatType format) const
{
    const QLocale locale;
    const QDate date = value.date();
    // The time half from the date-time itself: a zone in the format ("t") then names the
    // value's zone, where the bare QTime would name the local one.
    const QString time = locale.toString(value, locale.timeFormat(format));
    if (GLOBALIZED_ARGUMENT == QLatin1String("%L1")) {
        const QString text = locale.toString(date, format) + space + time;
        return QFormat(m_template.arg(text, 0, space), true);
    }
    const QString dateText = QFormat(GLOBALIZED_ARGUMENT, true).arg(date, format);
    const QString timeText = QFormat(GLOBALIZED_ARGUMENT, true).arg(time);
    return QFormat(m_template.arg(dateText + space + timeText, 0, space), true);
}

QFormat QFormat::arg(const QString &a1, const QString &a2) const
{
    return QFormat(m_template.arg(a1, a2), true);
}

QFormat QFormat::arg(const QString &a1, const QString &a2, const QString &a3) const
{
    return QFormat(m_template.arg(a1, a2, a3), true);
}

QFormat QFormat::arg(const QString &a1, const QString &a2, const QString &a3,
                     const QString &a4) const
{
    return QFormat(m_template.arg(a1, a2, a3, a4), true);
}

QFormat QFormat::arg(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                     const QString &a5) const
{
    return QFormat(m_template.arg(a1, a2, a3, a4, a5), true);
}

QFormat QFormat::arg(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                     const QString &a5, const QString &a6) const
{
    return QFormat(m_template.arg(a1, a2, a3, a4, a5, a6), true);
}

QFormat QFormat::arg(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                     const QString &a5, const QString &a6, const QString &a7) const
{
    return QFormat(m_template.arg(a1, a2, a3, a4, a5, a6, a7), true);
}

QFormat QFormat::arg(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                     const QString &a5, const QString &a6, const QString &a7,
                     const QString &a8) const
{
    return QFormat(m_template.arg(a1, a2, a3, a4, a5, a6, a7, a8), true);
}

QFormat QFormat::arg(const QString &a1, const QString &a2, const QString &a3, const QString &a4,
                     const QString &a5, const QString &a6, const QString &a7, const QString &a8,
                     const QString &a9) const
{
    return QFormat(m_template.arg(a1, a2, a3, a4, a5, a6, a7, a8, a9), true);
}

namespace {

// A number as arg() writes it into "%1", in Latin-1; size -1 where Qt alone writes it.
struct Digits
{
    std::array<char, 32> chars; // "-d.ddddde-308", "-18446744073709551615"
    int size = -1;
};

// Integers: Qt writes them in the C locale, a sign and ASCII digits, as std::to_chars does.
template<typename Integer> void writePlain(Integer value, Digits &digits)
{
    char *const begin = digits.chars.data();
    digits.size = int(std::to_chars(begin, begin + digits.chars.size(), value).ptr - begin);
}

// Whether @p value (finite, not zero) lies exactly half-way between two numbers of six
// significant digits, where std::to_chars rounds to the even one and Qt away from zero.
// Such a value is (q + 1/2) * 10^s for a q of six digits: 2 * value / 10^s is an odd number D
// from 200001 to 1999999. With value = m * 2^e for an odd m, D is odd only for s = e + 1, and
// is then m * 5^-s, or m / 5^s where 5^s divides m.
bool tiesAtTheSixthDigit(double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof(bits));
    const int field = int(bits >> 52 & 0x7ff);
    quint64 m = bits & ((quint64(1) << 52) - 1);
    int e = field == 0 ? -1074 : field - 1075;
    if (field != 0)
        m |= quint64(1) << 52;
    const int zeros = int(qCountTrailingZeroBits(m));
    m >>= zeros;
    e += zeros;
    const int s = e + 1;
    constexpr quint64 lowest = 200001;
    constexpr quint64 highest = 1999999;
    if (s < 0) {
        if (m > highest)
            return false;
        quint64 d = m;
        for (int i = 0; i < -s && d <= highest; ++i)
            d *= 5;
        return d >= lowest && d <= highest;
    }
    quint64 d = m;
    for (int i = 0; i < s; ++i) {
        if (d % 5 != 0)
            return false;
        d /= 5;
    }
    return d >= lowest && d <= highest;
}

// Doubles: "%g" with 6 digits, as std::to_chars writes it, where Qt writes the same: not for
// a tie (see above), zero (Qt drops the sign of -0) or NaN (Qt drops its sign).
void writePlain(double value, Digits &digits)
{
    if (value == 0 || !qIsFinite(value) || tiesAtTheSixthDigit(value))
        return;
    char *const begin = digits.chars.data();
    const char *const end
        = std::to_chars(begin, begin + digits.chars.size(), value, std::chars_format::general, 6)
              .ptr;
    digits.size = int(end - begin);
}

// What arg() writes into "%L1" for an integer: QLocale::toString()'s text, but where Qt 5's
// toString() alone groups digits the Indian way.
template<typename Integer> QString localeText(Integer value)
{
    const QLocale locale;
#if QT_VERSION < QT_VERSION_CHECK(6, 0, 0)
    if (locale.country() == QLocale::India)
        return QFormat(QStringLiteral("%L1"), true).arg(value);
#endif
    return locale.toString(value);
}

QString localeText(double value)
{
    return QFormat(QStringLiteral("%L1"), true).arg(value);
}

// The template of one marker, "%1", for what arg() writes into it.
QFormat plainMarker()
{
    return QFormat(QStringLiteral("%1"), true);
}

// What one value of args() puts into a marker of either kind. Texts, characters, dates and
// times are the same in both; numbers are written as arg() writes them into "%1" and "%L1".
struct ArgumentTexts
{
    const QString *same = nullptr; // in both kinds: the caller's text, or made
    QString made; // that text, or a number's in "%1" where Qt writes it
    QString locale; // a number's in "%L1"
    Digits digits; // a number's in "%1"
};

// A text to copy into the result: UTF-16 or Latin-1.
struct Piece
{
    const QChar *utf16;
    const char *latin1;
    Size size;
};

} // namespace

QFormat QFormat::fill(const Argument *values, int count) const
{
    const Markers markers = findMarkers(m_template);

    // The distinct numbers, and which kinds of marker each has; the lowest numbers take the
    // values in order.
    NumberSet numbers;
    NumberSet plainNumbers;
    NumberSet localeNumbers;
    for (const Marker &marker : markers) {
        numbers.add(marker.number);
        (marker.locale ? localeNumbers : plainNumbers).add(marker.number);
    }
    // Which value each number takes, if any.
    std::array<qint8, kMarkerNumbers> valueOf;
    valueOf.fill(-1);
    std::array<int, 9> numberOf;
    int distinct = 0;
    numbers.forEach([&](int number) {
        if (distinct < count) {
            valueOf[std::size_t(number)] = qint8(distinct);
            numberOf[std::size_t(distinct)] = number;
        }
        ++distinct;
    });
    if (distinct < count) {
        qWarning("QString::arg: %d argument(s) missing in %ls", count - distinct,
                 qUtf16Printable(m_template));
    }

    // Each value's texts, made once whatever the number of markers it fills.
    QVarLengthArray<ArgumentTexts, 9> texts(std::min(count, distinct));
    for (int index = 0; index < texts.size(); ++index) {
        const int number = numberOf[std::size_t(index)];
        ArgumentTexts &text = texts[index];
        const bool plain = plainNumbers.has(number);
        const bool locale = localeNumbers.has(number);
        const Argument &value = values[index];
        // A number differs in the two kinds of marker; anything else is one text for both.
        const auto numberTexts = [&](auto x) {
            if (plain)
                writePlain(x, text.digits);
            if (plain && text.digits.size < 0)
                text.made = plainMarker().arg(x);
            if (locale)
                text.locale = localeText(x);
        };
        const auto sameTexts = [&text](QString x) {
            text.made = std::move(x);
            text.same = &text.made; // texts never grows: the address holds
        };
        switch (value.m_kind) {
        case Argument::Kind::Signed:
            numberTexts(value.m_value.integer);
            break;
        case Argument::Kind::Unsigned:
            numberTexts(value.m_value.unsignedInteger);
            break;
        case Argument::Kind::Double:
            numberTexts(value.m_value.number);
            break;
        case Argument::Kind::Latin1:
            sameTexts(plainMarker().arg(value.m_value.latin1));
            break;
        case Argument::Kind::Character:
            sameTexts(plainMarker().arg(QChar(value.m_value.character)));
            break;
        case Argument::Kind::Text:
            text.same = value.m_value.text; // the caller's, alive until the call returns
            break;
        case Argument::Kind::WideText:
            sameTexts(QString::fromStdWString(*value.m_value.wideText));
            break;
        case Argument::Kind::Time:
            sameTexts(plainMarker().arg(*value.m_value.time));
            break;
        case Argument::Kind::Date:
            sameTexts(plainMarker().arg(*value.m_value.date));
            break;
        case Argument::Kind::DateTime:
            sameTexts(plainMarker().arg(*value.m_value.dateTime));
            break;
        }
    }
    const auto textOf = [&](const Marker &marker) -> Piece {
        const int index = valueOf[std::size_t(marker.number)];
        if (index < 0)
            return Piece{ nullptr, nullptr, -1 };
        const ArgumentTexts &text = texts[index];
        if (text.same)
            return Piece{ text.same->constData(), nullptr, text.same->size() };
        if (marker.locale)
            return Piece{ text.locale.constData(), nullptr, text.locale.size() };
        if (text.digits.size >= 0)
            return Piece{ nullptr, text.digits.chars.data(), text.digits.size };
        return Piece{ text.made.constData(), nullptr, text.made.size() };
    };

    // The length first, in 64 bits: a long value in many markers must not wrap around.
    quint64 length = quint64(m_template.size());
    for (const Marker &marker : markers) {
        const Piece text = textOf(marker);
        if (text.size >= 0)
            length += quint64(text.size) - quint64(marker.length);
    }
    if (length > quint64(std::numeric_limits<Size>::max() / 2))
        throw std::bad_alloc();

    QString result(Size(length), Qt::Uninitialized);
    QChar *out = result.data();
    const auto copy = [&out](const Piece &piece) {
        if (piece.latin1) {
            for (Size i = 0; i < piece.size; ++i)
                out[i] = QLatin1Char(piece.latin1[i]);
        } else if (piece.size > 0) {
            std::memcpy(static_cast<void *>(out), piece.utf16,
                        std::size_t(piece.size) * sizeof(QChar));
        }
        out += piece.size;
    };
    const QChar *const in = m_template.constData();
    Size done = 0;
    for (const Marker &marker : markers) {
        const Piece text = textOf(marker);
        if (text.size < 0)
            continue;
        copy(Piece{ in + done, nullptr, marker.start - done });
        copy(text);
        done = marker.start + marker.length;
    }
    copy(Piece{ in + done, nullptr, m_template.size() - done });
    return QFormat(std::move(result), true);
}

} // namespace Marrow
