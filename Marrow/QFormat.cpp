// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>

#include <QtCore/QLocale>
#include <QtCore/QtNumeric>

#include <cmath>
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

} // namespace Marrow
