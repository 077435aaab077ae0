// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The environment ctest gives every test reaches the program as it was set, under Wine too
// (which drops some variables and renames others), and has the effect the tests rely on.
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtTest/QtTest>

class tst_Environment : public QObject
{
    Q_OBJECT

private slots:
    void arrives_data();
    void arrives();
    void timeZoneIsUtc();
};

void tst_Environment::arrives_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("value");
    // "NAME=VALUE|NAME=VALUE...", from the build's test environment.
    const QList<QByteArray> entries = QByteArray(MARROW_EXPECTED_ENVIRONMENT).split('|');
    for (const QByteArray &entry : entries) {
        const int equals = entry.indexOf('=');
        QVERIFY(equals > 0);
        const QByteArray name = entry.left(equals);
        QTest::newRow(name.constData()) << name << entry.mid(equals + 1);
    }
}

void tst_Environment::arrives()
{
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, value);
    QVERIFY2(qEnvironmentVariableIsSet(name.constData()), name.constData());
    QCOMPARE(qgetenv(name.constData()), value);
}

void tst_Environment::timeZoneIsUtc()
{
    const QDateTime local(QDate(2024, 7, 1), QTime(12, 0), Qt::LocalTime);
    QCOMPARE(local.offsetFromUtc(), 0);
    QCOMPARE(QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::LocalTime).offsetFromUtc(), 0);
}

QTEST_APPLESS_MAIN(tst_Environment)
#include "tst_environment.moc"
