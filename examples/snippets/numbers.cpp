// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "snippets.h"

#include <Marrow/I18n.h>

#include <QtCore/QLocale>

bool Snippets::numbers()
{
    //! [numbers]
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    bool ok = false;
    const int n = Marrow::I18nToInt(QStringLiteral("1.234"), &ok); // 1234, ok is true
    const double d = Marrow::I18nToDouble(QStringLiteral("0,5")); // 0.5
    const int flags = Marrow::I18nToInt(QStringLiteral("ff"), &ok, 16); // 255
    Marrow::I18nToInt(QStringLiteral("zwölf"), &ok); // 0, ok is false

    // I18nToValue writes the value in every case and returns whether the text was read.
    long long size = 7;
    const bool read = Marrow::I18nToValue(QStringLiteral("12 Byte"), size); // false, size 0
    //! [numbers]
    return check("numbers", QString::number(n), QStringLiteral("1234"))
        && check("numbers", QString::number(d), QStringLiteral("0.5"))
        && check("numbers", QString::number(flags), QStringLiteral("255"))
        && check("numbers", QString::number(ok), QStringLiteral("0"))
        && check("numbers", QString::number(read) + QString::number(size), QStringLiteral("00"));
}

bool Snippets::numberReader()
{
    //! [reader]
    // A reader learns its locale once; it may read from any number of threads at once.
    const Marrow::NumberReader reader(QLocale(QLocale::German, QLocale::Germany));
    bool ok = false;
    const int n = reader.toInt(QStringLiteral("1.234"), &ok); // 1234, ok is true
    const double d = reader.toDouble(QStringLiteral("1.234,5")); // 1234.5
    //! [reader]
    return check("reader", QString::number(n) + QString::number(ok), QStringLiteral("12341"))
        && check("reader", QString::number(d), QStringLiteral("1234.5"));
}
