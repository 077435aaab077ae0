// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// A fresh thread's first reading where the thread's first calloc fails: glibc makes one to
// register a thread_local object's destructor, and ends the process where it fails. The
// reading must give QLocale's answer, and the process go on.
#include <Marrow/I18n.h>

#include <QtCore/QLocale>
#include <QtTest/QtTest>

#include <atomic>
#include <cstddef>
#include <thread>

extern "C" void *__libc_calloc(std::size_t count, std::size_t size);

namespace {

std::atomic<bool> gFailNextCalloc{ false };

} // namespace

// This program's calloc, in place of the C library's for every library loaded.
extern "C" void *calloc(std::size_t count, std::size_t size)
{
    return gFailNextCalloc.exchange(false) ? nullptr : __libc_calloc(count, size);
}

class tst_FirstCallocFails : public QObject
{
    Q_OBJECT

private slots:
    void firstReading_data();
    void firstReading();
};

void tst_FirstCallocFails::firstReading_data()
{
    QTest::addColumn<QString>("localeName");
    QTest::addColumn<bool>("real");
    for (const char *name : { "en_US", "de_DE", "ar_EG" }) {
        QTest::addRow("%s int", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s double", name) << QString::fromLatin1(name) << true;
    }
}

void tst_FirstCallocFails::firstReading()
{
    QFETCH(QString, localeName);
    QFETCH(bool, real);
    const QLocale previous;
    const QLocale locale(localeName);
    QCOMPARE(locale.name(), localeName);
    QLocale::setDefault(locale);
    const QString text = real ? locale.toString(1234.25, 'f', 2) : locale.toString(1234567);
    bool expectedOk = false;
    const double expected
        = real ? locale.toDouble(text, &expectedOk) : locale.toInt(text, &expectedOk);
    double value = 0;
    bool ok = false;
    bool thrown = false;
    std::thread([&] {
        gFailNextCalloc = true;
        try {
            value = real ? Marrow::I18nToDouble(text, &ok) : Marrow::I18nToInt(text, &ok);
        } catch (...) {
            thrown = true;
        }
        gFailNextCalloc = false;
    }).join();
    QLocale::setDefault(previous);
    QVERIFY(expectedOk);
    QVERIFY(!thrown);
    QVERIFY(ok);
    QCOMPARE(value, expected);
}

QTEST_GUILESS_MAIN(tst_FirstCallocFails)
#include "tst_first_calloc_fails.moc"
