// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <Marrow/MarrowExport.h>

#include <QtCore/QChar>
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QStringBuilder>
#include <QtCore/QTime>
#include <QtCore/Qt>

#include <string>

namespace Marrow {

/// A localisable message template: a text with Qt's place markers ("%1", "%L2", ...)
/// that arg() fills in, one value at a time, exactly as QString::arg() does.
///
/// A template comes from text or from the product's string table by id. Values are cheap
/// to copy: copies share the text (QString's implicit sharing), and no operation changes
/// a template in place, so a QFormat can be reused after every arg().
///
/// Each arg() fills the template's lowest-numbered place marker as the QString::arg()
/// overload for the same value type does, with the same defaults, and returns the result as
/// a new QFormat; the receiver keeps its template.
///
/// Where QString::arg() would crash, arg() does not:
/// - An integer base outside 2 to 36 renders the number in base 10 (so "%L1" then localises
///   it, as for base 10).
/// - A double precision within 309 of INT_MAX, where Qt's digit buffer overflows:
///   - where the text stops growing past the digits of a double ('g' without trailing zeros,
///     inf, nan), gives the text Qt gives for any such precision;
///   - where it would grow past 2^31 characters, throws std::bad_alloc, as for any other text
///     too long to allocate.
///
/// Exceptions from Qt (std::bad_alloc) pass to the caller; the receiver is unchanged.
///
/// @snippet format.cpp format
///
/// Templates by id come from the product's string table, which the application fills:
///
/// @snippet format.cpp string table
///
/// Dates and times, in the default locale's formats or Qt's:
///
/// @snippet format.cpp date time
class MARROW_EXPORT QFormat
{
public:
    /// The default template, "%L1": one number in the default locale's notation.
    ///
    /// Clients may assign another text; later default constructions use it, and so do the
    /// date-time overloads of arg() for each half. Values built earlier keep theirs.
    ///
    /// Threads: the library sets it when it is loaded, before any call, and then only reads
    /// it, so every thread may construct QFormat values from it. Assign it only at start-up,
    /// before other threads construct QFormat values (default construction and the date-time
    /// overloads read it): an assignment while another thread reads it is a data race.
    static QString GLOBALIZED_ARGUMENT;

    /// Takes @p text as the template, sharing its characters; by default GLOBALIZED_ARGUMENT.
    ///
    /// The flag has no effect. Without arguments, the template is the value of
    /// GLOBALIZED_ARGUMENT at this moment.
    QFormat(QString text = GLOBALIZED_ARGUMENT, bool globalized = true);

    /// Takes the template from the product's string table: the text stored under @p id.
    ///
    /// The text is looked up anew with Basalt::StringLoader at every construction and used
    /// as it comes: an unknown id gives what the table gives for it, an empty text with
    /// Basalt's table. The flag has no effect.
    explicit QFormat(unsigned int id, bool globalized = true);

    /// Shares the other's template.
    QFormat(const QFormat &other);
    /// Releases this value's share of the template.
    ~QFormat();
    /// Shares the other's template; assigning a value to itself changes nothing.
    QFormat &operator=(const QFormat &other);

    /// The template, sharing its characters.
    operator QString() const;
    /// The template as a new wide string (UTF-16 or UTF-32, as wide as wchar_t is).
    operator std::wstring() const;

    /// The integer in @p base, at least @p fieldWidth characters wide (right-aligned, or
    /// left-aligned when negative), padded with @p fill; a base outside 2 to 36 gives base 10.
    [[nodiscard]] QFormat arg(long long value, int fieldWidth = 0, int base = 10,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// As arg(long long), for unsigned long long.
    [[nodiscard]] QFormat arg(unsigned long long value, int fieldWidth = 0, int base = 10,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// As arg(long long), for long.
    [[nodiscard]] QFormat arg(long value, int fieldWidth = 0, int base = 10,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// As arg(long long), for unsigned long.
    [[nodiscard]] QFormat arg(unsigned long value, int fieldWidth = 0, int base = 10,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// As arg(long long), for int.
    [[nodiscard]] QFormat arg(int value, int fieldWidth = 0, int base = 10,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// As arg(long long), for unsigned int.
    [[nodiscard]] QFormat arg(unsigned int value, int fieldWidth = 0, int base = 10,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// As arg(long long), for short.
    [[nodiscard]] QFormat arg(short value, int fieldWidth = 0, int base = 10,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// As arg(long long), for unsigned short.
    [[nodiscard]] QFormat arg(unsigned short value, int fieldWidth = 0, int base = 10,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// The number, with @p format and @p precision as for QString::number(double, char, int).
    [[nodiscard]] QFormat arg(double value, int fieldWidth = 0, char format = 'g',
                              int precision = -1, const QChar &fill = QLatin1Char(' ')) const;
    /// A Latin-1 character, padded to @p fieldWidth with @p fill.
    [[nodiscard]] QFormat arg(char value, int fieldWidth = 0,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// A character, padded to @p fieldWidth with @p fill.
    [[nodiscard]] QFormat arg(QChar value, int fieldWidth = 0,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// A text, padded to @p fieldWidth with @p fill.
    [[nodiscard]] QFormat arg(const QString &value, int fieldWidth = 0,
                              const QChar &fill = QLatin1Char(' ')) const;
    /// The same as arg(QString::fromStdWString(value), fieldWidth, fill).
    [[nodiscard]] QFormat arg(const std::wstring &value, int fieldWidth = 0,
                              const QChar &fill = QLatin1Char(' ')) const;

    /// The time as QTime::toString(format) writes it.
    [[nodiscard]] QFormat arg(const QTime &value, Qt::DateFormat format = Qt::TextDate) const;
    /// The date in the default locale's short format, whatever @p format says.
    [[nodiscard]] QFormat arg(const QDate &value, Qt::DateFormat format = Qt::TextDate) const;
    /// "date time": the date as arg(QDate) writes it, one space, the time as arg(QTime)
    /// writes it in @p format, each made through a QFormat of the current
    /// GLOBALIZED_ARGUMENT. The value is taken in its own time spec, not converted.
    [[nodiscard]] QFormat arg(const QDateTime &value, Qt::DateFormat format = Qt::TextDate) const;

    /// The time as the default locale writes it: QLocale().toString(value, format).
    [[nodiscard]] QFormat arg(const QTime &value, QLocale::FormatType format) const;
    /// The date as the default locale writes it: QLocale().toString(value, format).
    [[nodiscard]] QFormat arg(const QDate &value, QLocale::FormatType format) const;
    /// "date time" as the default locale writes it: the date as arg(QDate, QLocale::FormatType)
    /// writes it, one space, the time in the locale's time format for @p format, each made
    /// through a QFormat of the current GLOBALIZED_ARGUMENT. With "%L1" that is
    /// QLocale().toString(value, format). The value is taken in its own time spec, not
    /// converted, and a time zone in the format names the value's own zone.
    [[nodiscard]] QFormat arg(const QDateTime &value, QLocale::FormatType format) const;

    /// Fills several markers with texts in one pass, exactly as QString::arg(a1, a2) does:
    /// the template's distinct marker numbers, sorted, are filled with @p a1, @p a2, ... from
    /// the lowest up ("%L" markers too), and no text put in is read again for markers. As Qt's
    /// several-text arg() reads them, a marker has up to three ASCII digits ("%123"), where the
    /// one-value arg() reads two.
    ///
    /// Unlike the chain arg(a1).arg(a2), a text holding a marker ("50%1off.txt") stays as
    /// it is. Texts left without a marker are dropped, and Qt logs "QString::arg: N
    /// argument(s) missing"; markers left without a text stay in the result. With two
    /// arguments, arg(text, 5) still means a field width of 5.
    ///
    /// @snippet format.cpp one pass
    [[nodiscard]] QFormat arg(const QString &a1, const QString &a2) const;
    /// As arg(a1, a2), for three texts.
    [[nodiscard]] QFormat arg(const QString &a1, const QString &a2, const QString &a3) const;
    /// As arg(a1, a2), for four texts.
    [[nodiscard]] QFormat arg(const QString &a1, const QString &a2, const QString &a3,
                              const QString &a4) const;
    /// As arg(a1, a2), for five texts.
    [[nodiscard]] QFormat arg(const QString &a1, const QString &a2, const QString &a3,
                              const QString &a4, const QString &a5) const;
    /// As arg(a1, a2), for six texts.
    [[nodiscard]] QFormat arg(const QString &a1, const QString &a2, const QString &a3,
                              const QString &a4, const QString &a5, const QString &a6) const;
    /// As arg(a1, a2), for seven texts.
    [[nodiscard]] QFormat arg(const QString &a1, const QString &a2, const QString &a3,
                              const QString &a4, const QString &a5, const QString &a6,
                              const QString &a7) const;
    /// As arg(a1, a2), for eight texts.
    [[nodiscard]] QFormat arg(const QString &a1, const QString &a2, const QString &a3,
                              const QString &a4, const QString &a5, const QString &a6,
                              const QString &a7, const QString &a8) const;
    /// As arg(a1, a2), for nine texts.
    [[nodiscard]] QFormat arg(const QString &a1, const QString &a2, const QString &a3,
                              const QString &a4, const QString &a5, const QString &a6,
                              const QString &a7, const QString &a8, const QString &a9) const;

    /// Fills several markers in one pass with 1 to 9 values of any type that the one-value
    /// arg() takes: integers, double, char, QChar, QString, std::wstring, QTime, QDate,
    /// QDateTime (each as arg(value) takes it: a float as a double, a string literal as a
    /// QString).
    ///
    /// The markers are read as arg() reads them ("%", an optional "L", one or two digits:
    /// "%123" is marker 12 and a 3).
    /// Their distinct numbers, sorted, are filled with @p values from the lowest up, as
    /// arg(a1, a2) fills them. Each marker gets its value as arg() with its default
    /// parameters writes it into that marker, in the default locale at the call: a "%N" marker
    /// what QFormat("%1").arg(value) gives, a "%LN" marker what QFormat("%L1").arg(value)
    /// gives. No value put in is read again for markers.
    ///
    /// Where no value holds a "%", the result is that of the chain arg(v1).arg(v2)... unless
    /// a "%" of the template ends up just before a value's text. Values left without a marker
    /// are dropped with Qt's warning "QString::arg: N argument(s) missing"; markers left
    /// without a value stay in the result. A result too long to allocate throws
    /// std::bad_alloc.
    ///
    /// @snippet format.cpp args
    template<typename... Values> [[nodiscard]] QFormat args(const Values &...values) const
    {
        static_assert(sizeof...(Values) >= 1 && sizeof...(Values) <= 9,
                      "QFormat::args() takes 1 to 9 values");
        // One expression: a temporary that a value converts to (a QString from a literal)
        // lives until fill() has returned.
        return fill(Arguments<sizeof...(Values)>{ { Argument(values)... } }.items,
                    int(sizeof...(Values)));
    }

private:
    // A view of one value of args(), made in the client's code: its kind and the value, or
    // where it is held (the caller's object outlives the call). The constructors take the
    // types of the one-value arg() overloads, so a value converts as it would for arg().
    class Argument
    {
    public:
        Argument(long long value) : m_kind(Kind::Signed) { m_value.integer = value; }
        Argument(unsigned long long value) : m_kind(Kind::Unsigned)
        {
            m_value.unsignedInteger = value;
        }
        Argument(long value) : m_kind(Kind::Signed) { m_value.integer = value; }
        Argument(unsigned long value) : m_kind(Kind::Unsigned) { m_value.unsignedInteger = value; }
        Argument(int value) : m_kind(Kind::Signed) { m_value.integer = value; }
        Argument(unsigned int value) : m_kind(Kind::Unsigned) { m_value.unsignedInteger = value; }
        Argument(short value) : m_kind(Kind::Signed) { m_value.integer = value; }
        Argument(unsigned short value) : m_kind(Kind::Unsigned) { m_value.unsignedInteger = value; }
        Argument(double value) : m_kind(Kind::Double) { m_value.number = value; }
        Argument(char value) : m_kind(Kind::Latin1) { m_value.latin1 = value; }
        Argument(QChar value) : m_kind(Kind::Character) { m_value.character = value.unicode(); }
        Argument(const QString &value) : m_kind(Kind::Text) { m_value.text = &value; }
        Argument(const std::wstring &value) : m_kind(Kind::WideText) { m_value.wideText = &value; }
        Argument(const QTime &value) : m_kind(Kind::Time) { m_value.time = &value; }
        Argument(const QDate &value) : m_kind(Kind::Date) { m_value.date = &value; }
        Argument(const QDateTime &value) : m_kind(Kind::DateTime) { m_value.dateTime = &value; }

    private:
        friend class QFormat;
        enum class Kind : int {
            Signed,
            Unsigned,
            Double,
            Latin1,
            Character,
            Text,
            WideText,
            Time,
            Date,
            DateTime
        };
        Kind m_kind;
        union
        {
            long long integer;
            unsigned long long unsignedInteger;
            double number;
            char latin1;
            char16_t character;
            const QString *text;
            const std::wstring *wideText;
            const QTime *time;
            const QDate *date;
            const QDateTime *dateTime;
        } m_value;
    };

    template<int Count> struct Arguments
    {
        Argument items[Count];
    };

    // args(): fills the markers with @p count values in one pass.
    QFormat fill(const Argument *values, int count) const;

    QString m_template;
};

} // namespace Marrow

/// Lets a QFormat take part in Qt's string builder as its template.
///
/// With QT_USE_QSTRINGBUILDER (or operator%), QString + QFormat, QFormat + QFormat and
/// "text" % QFormat concatenate the template, as they do without it.
template<> struct QConcatenable<Marrow::QFormat> : QConcatenable<QString>
{
    /// The type the builder holds.
    using type = Marrow::QFormat;
    /// The template's length.
    static auto size(const Marrow::QFormat &format)
    {
        return QConcatenable<QString>::size(QString(format));
    }
    /// Copies the template's characters to @p out and moves it past them.
    static void appendTo(const Marrow::QFormat &format, QChar *&out)
    {
        QConcatenable<QString>::appendTo(QString(format), out);
    }
};
