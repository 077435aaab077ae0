// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Fills a fuzzed template with a fuzzed sequence of arg() and args() calls of every overload
// and holds each arg() step against QString::arg() called directly on the same text.
#include <Marrow/QFormat.h>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>
#include <QtCore/QString>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <new>
#include <string>

namespace {

// Reads the input front to back; once it runs out, every read gives zeros.
class Input
{
public:
    Input(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(data ? size : 0) { }

    bool empty() const { return m_size == 0; }

    template<typename T> T take()
    {
        T value{};
        const std::size_t n = m_size < sizeof(T) ? m_size : sizeof(T);
        if (n)
            std::memcpy(&value, m_data, n);
        m_data += n;
        m_size -= n;
        return value;
    }

    // Up to 64 UTF-16 code units, unpaired surrogates included.
    QString text()
    {
        const int length = take<std::uint8_t>() % 65;
        QString result;
        for (int i = 0; i < length && !empty(); ++i)
            result.append(QChar(take<char16_t>()));
        return result;
    }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
};

// Widths and precisions stay small enough that memory, not time, is never the limit, with
// a few values at the far ends where Qt's own arithmetic is at its edge.
int fieldWidth(Input &in)
{
    const auto raw = in.take<std::int16_t>();
    return raw % 2049;
}

int precision(Input &in)
{
    const auto raw = in.take<std::int16_t>();
    switch (raw & 7) {
    case 0:
        return INT_MAX; // past every limit of Qt's, see below
    case 1:
        return INT_MIN;
    case 2:
        return -128;
    default:
        return raw % 1200;
    }
}

int base(Input &in)
{
    return in.take<std::int8_t>(); // outside 2..36 too
}

int qtBase(int base)
{
    return base >= 2 && base <= 36 ? base : 10;
}

const QLocale locales[]
    = { QLocale::c(), QLocale(QLocale::German, QLocale::Germany),
        QLocale(QLocale::Arabic, QLocale::Egypt), QLocale(QLocale::French, QLocale::France) };

const Qt::DateFormat dateFormats[] = { Qt::TextDate,    Qt::ISODate,       Qt::ISODateWithMs,
                                       Qt::RFC2822Date, Qt::DateFormat(5), Qt::DateFormat(15) };

void check(bool ok)
{
    if (!ok)
        std::abort();
}

void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const bool once = [] {
        qInstallMessageHandler(quiet); // Qt warns about every missing marker
        return true;
    }();
    (void)once;

    Input in(data, size);
    // The low bits pick the locale, the others its number options (trailing zeros, ...).
    const auto choice = in.take<std::uint8_t>();
    QLocale locale = locales[choice % std::size(locales)];
    locale.setNumberOptions(QLocale::NumberOptions(int(choice / std::size(locales))));
    QLocale::setDefault(locale);
    QString expected = in.text();
    Marrow::QFormat format(expected);

    // Inserted text may bring markers of its own: stop before the text grows past reason.
    for (int step = 0; step < 8 && !in.empty() && expected.size() < (1 << 18); ++step) {
        const QString before = format;
        const int width = fieldWidth(in);
        const QChar fill(in.take<char16_t>());
        Marrow::QFormat next;
        const auto integer = [&](auto value) {
            const int b = base(in);
            next = format.arg(value, width, b, fill);
            expected = expected.arg(value, width, qtBase(b), fill);
        };
        switch (in.take<std::uint8_t>() % 18) {
        case 0:
            integer(in.take<long long>());
            break;
        case 1:
            integer(in.take<unsigned long long>());
            break;
        case 2:
            integer(in.take<long>());
            break;
        case 3:
            integer(in.take<unsigned long>());
            break;
        case 4:
            integer(in.take<int>());
            break;
        case 5:
            integer(in.take<unsigned int>());
            break;
        case 6:
            integer(in.take<short>());
            break;
        case 7:
            integer(in.take<unsigned short>());
            break;
        case 8: {
            const auto v = in.take<double>();
            const char f = in.take<char>();
            int p = precision(in);
            if (p == INT_MAX) {
                // Past Qt's limits: Qt's text where it stopped growing with the precision
                // ('g' without trailing zeros, inf, nan), else too long to hold.
                const QString complete = expected.arg(v, width, f, 1100, fill);
                if (complete != expected.arg(v, width, f, 5000, fill)) {
                    bool threw = false;
                    try {
                        next = format.arg(v, width, f, p, fill);
                    } catch (const std::bad_alloc &) {
                        threw = true;
                    }
                    check(threw && QString(format) == before);
                    continue;
                }
                next = format.arg(v, width, f, p, fill);
                expected = complete;
                break;
            }
            next = format.arg(v, width, f, p, fill);
            expected = expected.arg(v, width, f, p, fill);
            break;
        }
        case 9: {
            const char v = in.take<char>();
            next = format.arg(v, width, fill);
            expected = expected.arg(v, width, fill);
            break;
        }
        case 10: {
            const QChar v(in.take<char16_t>());
            next = format.arg(v, width, fill);
            expected = expected.arg(v, width, fill);
            break;
        }
        case 11: {
            const QString v = in.text();
            next = format.arg(v, width, fill);
            expected = expected.arg(v, width, fill);
            break;
        }
        case 12: {
            const QString v = in.text();
            next = format.arg(v.toStdWString(), width, fill);
            expected = expected.arg(QString::fromStdWString(v.toStdWString()), width, fill);
            break;
        }
        case 13: {
            const QTime v = QTime::fromMSecsSinceStartOfDay(in.take<int>());
            const Qt::DateFormat f = dateFormats[in.take<std::uint8_t>() % std::size(dateFormats)];
            next = format.arg(v, f);
            expected = expected.arg(v.toString(f), 0, QLatin1Char(' '));
            break;
        }
        case 14: {
            const QDate v = QDate::fromJulianDay(in.take<qint32>());
            const Qt::DateFormat f = dateFormats[in.take<std::uint8_t>() % std::size(dateFormats)];
            next = format.arg(v, f);
            expected
                = expected.arg(QLocale().toString(v, QLocale::ShortFormat), 0, QLatin1Char(' '));
            break;
        }
        case 15: {
            const QDate date = QDate::fromJulianDay(in.take<qint32>());
            const QTime time = QTime::fromMSecsSinceStartOfDay(in.take<int>());
            const QDateTime v(date, time, Qt::UTC);
            const Qt::DateFormat f = dateFormats[in.take<std::uint8_t>() % std::size(dateFormats)];
            next = format.arg(v, f);
            const QString text = QLocale().toString(v.date(), QLocale::ShortFormat)
                + QLatin1Char(' ') + v.time().toString(f);
            expected = expected.arg(text, 0, QLatin1Char(' '));
            break;
        }
        case 16: {
            const QString a = in.text();
            const QString b = in.text();
            const QString c = in.text();
            next = format.arg(a, b, c);
            expected = expected.arg(a, b, c);
            break;
        }
        case 17: {
            // No oracle but itself: ends, and leaves the receiver as it was.
            const auto n = in.take<qint64>();
            const QString t = in.text();
            const auto d = in.take<double>();
            const QChar c(in.take<char16_t>());
            next = format.args(n, t, d, c);
            expected = next;
            break;
        }
        }
        check(QString(format) == before);
        check(QString(next) == expected);
        format = next;
    }
    return 0;
}
