// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "DefaultLocale.h"

namespace MarrowTest {

// Swaps Qt's default locale for the lifetime of an object and remembers the name and number
// options requested, to compare them later with what Qt installed. The previous default is saved
// before the change, and set() leaves it alone.
DefaultLocale::DefaultLocale(const QString &name) : m_previous(QLocale()), m_askedName(name)
{
    QLocale::setDefault(QLocale(name));
}

DefaultLocale::DefaultLocale(const QLocale &locale) : m_previous(QLocale())
{
    set(locale);
}

DefaultLocale::~DefaultLocale()
{
    QLocale::setDefault(m_previous);
}

void DefaultLocale::set(const QLocale &locale)
{
    m_askedName = locale.name();
    m_askedOptions = locale.numberOptions();
    QLocale::setDefault(locale);
}

bool DefaultLocale::isAsked() const
{
    const QLocale current;
    // The name is not enough: two de_DE locales can differ in their group separator option.
    return current.name() == m_askedName && current.numberOptions() == m_askedOptions;
}

QString DefaultLocale::mismatch() const
{
    const QLocale current;
    return QStringLiteral("asked for the locale %1 (number options %2), got %3 (%4)")
        .arg(m_askedName)
        .arg(int(m_askedOptions))
        .arg(current.name())
        .arg(int(current.numberOptions()));
}

} // namespace MarrowTest
