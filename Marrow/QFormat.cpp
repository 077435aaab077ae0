#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>

#include <QtCore/QLocale>
#include <QtCore/QtNumeric>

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

// Digits enough for the exact decimal expansion of every double (at most 767 significant
// digits, 1074 after the point): beyond them 'g' strips what it adds, and inf and nan
// ignore the precision, so capping changes no text.
constexpr int kCompletePrecision = 1100;

// QString::arg() sizes its digit buffer in int; a precision within this of INT_MAX
// overflows it and aborts. Such a text (2^31 characters) cannot be allocated anyway.
constexpr int kPrecisionHeadroom = 1024;

int boundedPrecision(double value, char format, int precision)
{
    if (precision <= kCompletePrecision)
        return precision;
    if (format == 'g' || format == 'G' || !qIsFinite(value))
        return kCompletePrecision;
    if (precision > std::numeric_limits<int>::max() - kPrecisionHeadroom)
        throw std::bad_alloc();
    return precision;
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

QFormat &QFormat::operator=(const QFormat &other)
{
    if (this != &other)
        m_template = other.m_template;
    return *this;
}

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
    return QFormat(m_template.arg(value, fieldWidth, validBase(base), fill), true);
}

QFormat QFormat::arg(unsigned long long value, int fieldWidth, int base, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, validBase(base), fill), true);
}

QFormat QFormat::arg(long value, int fieldWidth, int base, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, validBase(base), fill), true);
}

QFormat QFormat::arg(unsigned long value, int fieldWidth, int base, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, validBase(base), fill), true);
}

QFormat QFormat::arg(int value, int fieldWidth, int base, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, validBase(base), fill), true);
}

QFormat QFormat::arg(unsigned int value, int fieldWidth, int base, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, validBase(base), fill), true);
}

QFormat QFormat::arg(short value, int fieldWidth, int base, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, validBase(base), fill), true);
}

QFormat QFormat::arg(unsigned short value, int fieldWidth, int base, const QChar &fill) const
{
    return QFormat(m_template.arg(value, fieldWidth, validBase(base), fill), true);
}

QFormat QFormat::arg(double value, int fieldWidth, char format, int precision,
                     const QChar &fill) const
{
    return QFormat(
        m_template.arg(value, fieldWidth, format, boundedPrecision(value, format, precision), fill),
        true);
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

} // namespace Marrow
