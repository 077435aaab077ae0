// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Marrow/QFormat.h>

#include <QtCore/QString>
#include <QtTest/QtTest>

#include <type_traits>

using Marrow::QFormat;

// Built twice: as it stands, and with QT_USE_QSTRINGBUILDER, where + makes Qt's string
// builder and a QFormat takes part in it through its template.
#ifdef QT_USE_QSTRINGBUILDER
static_assert(!std::is_same_v<decltype(QString() + QFormat()), QString>,
              "QT_USE_QSTRINGBUILDER is defined, so + must give Qt's string builder");
#endif

// Joins formats with strings, characters and other formats through +, % and +=, and compares the
// resulting text. Results are assigned to a QString before they are compared, which is where a
// string builder expression turns into text. The tests share no state and can run in any order.
class tst_Concatenation : public QObject
{
    Q_OBJECT

private slots:
    void plus();
    void percent();
    void appended();
    void emptyParts();
};

void tst_Concatenation::plus()
{
    const QString saved = QStringLiteral("Saved: ");
    const QFormat format(QStringLiteral("%1 of %2"));
    // Each arg() returns a new format, so format keeps both markers while filled reads "3 of 7".
    const QFormat filled = format.arg(3).arg(7);

    const QString textFirst = saved + filled;
    QCOMPARE(textFirst, QStringLiteral("Saved: 3 of 7"));
    const QString formatFirst = filled + saved;
    QCOMPARE(formatFirst, QStringLiteral("3 of 7Saved: "));
    const QString both = filled + QFormat(QStringLiteral("!"));
    QCOMPARE(both, QStringLiteral("3 of 7!"));
    // An unfilled format contributes its markers as plain text, hence the "%1 of %2" at the end.
    const QString chain = QStringLiteral("[") + filled + QLatin1Char(']') + format;
    QCOMPARE(chain, QStringLiteral("[3 of 7]%1 of %2"));
    // The templates themselves are unchanged.
    QCOMPARE(QString(format), QStringLiteral("%1 of %2"));
    QCOMPARE(QString(filled), QStringLiteral("3 of 7"));
}

void tst_Concatenation::percent()
{
    const QFormat filled = QFormat(QStringLiteral("%1 files")).arg(12);
    // Here % joins text as + does; it is unrelated to the %1 marker.
    const QString text = QStringLiteral("(") % filled % QStringLiteral(")");
    QCOMPARE(text, QStringLiteral("(12 files)"));
}

void tst_Concatenation::appended()
{
    QString text = QStringLiteral("a");
    // The right side is joined first, "bc" and "d", and then appended to "a".
    text += QFormat(QStringLiteral("b%1")).arg(QLatin1Char('c')) + QStringLiteral("d");
    QCOMPARE(text, QStringLiteral("abcd"));
    text += QFormat(QStringLiteral("e"));
    QCOMPARE(text, QStringLiteral("abcde"));
}

void tst_Concatenation::emptyParts()
{
    const QFormat empty(QString(), true);
    const QString text = QString() + empty + QStringLiteral("x") + empty;
    QCOMPARE(text, QStringLiteral("x"));
    // No operand is a QString here. The check accepts a null result as well as an empty one.
    const QString nothing = empty + empty;
    QVERIFY(nothing.isEmpty());
}

QTEST_APPLESS_MAIN(tst_Concatenation)
#include "tst_concatenation.moc"
