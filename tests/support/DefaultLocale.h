// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <QtCore/QLocale>
#include <QtCore/QString>

namespace MarrowTest {

/// Makes a locale Qt's default for one scope and puts the previous default back when it ends.
/// Qt falls back to another locale, silently, for a name it does not know: isAsked() tells
/// whether the default is really the locale asked for. MARROW_USE_LOCALE checks it.
///
///     MARROW_USE_LOCALE("de_DE");
///     QCOMPARE(Marrow::I18nToInt(QStringLiteral("1.234")), 1234);
class DefaultLocale
{
public:
    /// A locale by name, "de_DE"; asked for when Qt's locale has that name.
    explicit DefaultLocale(const QString &name);
    /// A locale as built, with its number options, say; asked for when the default reads
    /// and writes as it does.
    explicit DefaultLocale(const QLocale &locale);
    ~DefaultLocale();
    DefaultLocale(const DefaultLocale &) = delete;
    DefaultLocale &operator=(const DefaultLocale &) = delete;

    /// Installs another locale for the rest of the scope (the previous default is still the
    /// one put back at the end).
    void set(const QLocale &locale);

    bool isAsked() const;
    /// What was asked for and what Qt gave, for a failure message.
    QString mismatch() const;

private:
    QLocale m_previous;
    QString m_askedName;
    QLocale::NumberOptions m_askedOptions;
};

} // namespace MarrowTest

/// Sets the default locale for the rest of the enclosing test function and fails the test
/// when Qt gave another locale than the one asked for.
#define MARROW_USE_LOCALE(...)                                                                     \
    const MarrowTest::DefaultLocale marrowDefaultLocale(__VA_ARGS__);                              \
    QVERIFY2(marrowDefaultLocale.isAsked(), qPrintable(marrowDefaultLocale.mismatch()))
