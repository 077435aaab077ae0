// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "demos.h"

#include <Marrow/I18n.h>

#include <QtCore/QLocale>

// Reads the same five texts under two default locales and prints what each gives as an int and as
// a double. The readers get no locale argument, so the default must be set before they are called;
// it is still German on return.
void demoNumbers(QTextStream &out)
{
    // What a user might type into a number field, read as an American and as a German
    // user means it.
    const QString inputs[]
        = { QStringLiteral("1234567"), QStringLiteral("1,234,567"), QStringLiteral("1.234.567"),
            QStringLiteral("-12,5"), QStringLiteral("3 apples") };
    for (const QLocale &locale : { QLocale(QLocale::English, QLocale::UnitedStates),
                                   QLocale(QLocale::German, QLocale::Germany) }) {
        QLocale::setDefault(locale);
        out << "-- " << locale.name() << '\n';
        for (const QString &input : inputs) {
            bool isInt = false;
            // The flag tells a failed read from a genuine zero.
            const int whole = Marrow::I18nToInt(input, &isInt);
            double real = 0;
            const bool isReal = Marrow::I18nToValue(input, real);
            // The negative width pads on the right to 13 columns; ten digits keep 1234567 out of
            // exponent form.
            out << QStringLiteral("%1 -> int: %2, double: %3\n")
                       .arg(QLatin1Char('"') + input + QLatin1Char('"'), -13)
                       .arg(isInt ? QString::number(whole) : QStringLiteral("not a number"))
                       .arg(isReal ? QString::number(real, 'g', 10)
                                   : QStringLiteral("not a number"));
        }
        bool ok = false;
        out << "\"ff\" in base 16:    " << Marrow::I18nToUInt(QStringLiteral("ff"), &ok, 16)
            << '\n';
    }
}
