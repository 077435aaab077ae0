#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>
#include <support/AllocationCounter.h>

#include <QtCore/QLocale>
#include <QtCore/QScopeGuard>
#include <QtTest/QtTest>

using Marrow::QFormat;

class tst_QFormat : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void defaultTemplate();
    void fromText_data();
    void fromText();
    void sharesInsteadOfCopying();
    void selfAssignment();
    void copiesAreIndependent();
    void assignedGlobalizedArgument();
    void fromStringTable_data();
    void fromStringTable();
    void stringTableReadAtEveryConstruction();
};

void tst_QFormat::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}

void tst_QFormat::defaultTemplate()
{
    QCOMPARE(QFormat::GLOBALIZED_ARGUMENT, QStringLiteral("%L1"));
    const QFormat format;
    QCOMPARE(QString(format), QStringLiteral("%L1"));
    QCOMPARE(std::wstring(format), std::wstring(L"%L1"));
}

void tst_QFormat::fromText_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << QStringLiteral("%1 of %2 files");
    QTest::newRow("empty") << QString(QLatin1String(""));
    QTest::newRow("null") << QString();
    QTest::newRow("non-ASCII") << QStringLiteral("Größe: %L1 €");
    QTest::newRow("non-BMP") << QString::fromUcs4(U"\U0001F600 %1");
    QTest::newRow("no markers") << QStringLiteral("no markers here");
}

void tst_QFormat::fromText()
{
    QFETCH(QString, text);
    for (const bool flag : { true, false }) {
        const QFormat format(text, flag);
        const QString back = format;
        QCOMPARE(back, text);
        QCOMPARE(back.isNull(), text.isNull());
        QCOMPARE(std::wstring(format), text.toStdWString());
    }
}

void tst_QFormat::sharesInsteadOfCopying()
{
    const QString text = QStringLiteral("%1 shared %2").repeated(4);
    // Warm up anything Qt or the runtime set up lazily before counting.
    {
        const QString warm = QFormat(text);
    }

    MarrowTest::AllocationCounter allocations;
    const QFormat fromText(text);
    const QFormat copy(fromText);
    QFormat assigned(QString(), false);
    assigned = copy;
    const QString back = assigned;
    const long long allocated = allocations.count();

    QVERIFY(back.isSharedWith(text));
    QCOMPARE(back.constData(), text.constData());
    QCOMPARE(QString(fromText).constData(), text.constData());
    QCOMPARE(QString(copy).constData(), text.constData());
    if (!MarrowTest::AllocationCounter::available())
        QSKIP("allocation counting is off in sanitizer builds; sharing was still checked");
    QCOMPARE(allocated, 0);
}

void tst_QFormat::selfAssignment()
{
    const QString text = QStringLiteral("%1 self").repeated(2);
    QFormat format(text);
    QFormat &same = format;
    QCOMPARE(&(format = same), &format);
    QCOMPARE(QString(format), text);
    QVERIFY(QString(format).isSharedWith(text));
}

void tst_QFormat::copiesAreIndependent()
{
    QString source = QStringLiteral("%1 source");
    const QFormat format(source);
    source.append(QStringLiteral(" changed"));
    QCOMPARE(QString(format), QStringLiteral("%1 source"));

    QString taken = format;
    taken[0] = QLatin1Char('#');
    QCOMPARE(QString(format), QStringLiteral("%1 source"));

    QFormat assigned(QStringLiteral("old"));
    const QFormat copy(assigned);
    assigned = format;
    QCOMPARE(QString(copy), QStringLiteral("old"));
    QCOMPARE(QString(assigned), QStringLiteral("%1 source"));
}

void tst_QFormat::assignedGlobalizedArgument()
{
    const QFormat before;
    const auto restore = qScopeGuard([] { QFormat::GLOBALIZED_ARGUMENT = QStringLiteral("%L1"); });
    QFormat::GLOBALIZED_ARGUMENT = QStringLiteral("[%1]");
    const QFormat after;
    QCOMPARE(QString(after), QStringLiteral("[%1]"));
    QCOMPARE(QString(before), QStringLiteral("%L1"));
}

void tst_QFormat::fromStringTable_data()
{
    QTest::addColumn<unsigned int>("id");
    QTest::addColumn<bool>("stored");
    QTest::addColumn<QString>("text");
    QTest::newRow("plain") << 1u << true << QStringLiteral("Saved %1 files");
    QTest::newRow("non-BMP") << 2u << true << QString::fromUcs4(U"\U0001D11E %L1");
    QTest::newRow("stored empty") << 3u << true << QString();
    QTest::newRow("largest id") << 0xFFFFFFFFu << true << QStringLiteral("last");
    QTest::newRow("unknown id") << 4242u << false << QString();
}

void tst_QFormat::fromStringTable()
{
    QFETCH(unsigned int, id);
    QFETCH(bool, stored);
    QFETCH(QString, text);
    auto &table = Basalt::StringLoader::Instance();
    if (stored)
        table.SetString(id, text.toStdWString());
    const auto cleanup = qScopeGuard([&] { table.RemoveString(id); });

    for (const bool flag : { true, false }) {
        const QFormat format(id, flag);
        QCOMPARE(QString(format), text);
        QCOMPARE(std::wstring(format), text.toStdWString());
    }
}

void tst_QFormat::stringTableReadAtEveryConstruction()
{
    auto &table = Basalt::StringLoader::Instance();
    const auto cleanup = qScopeGuard([&] { table.RemoveString(7); });
    table.SetString(7, L"first %1");
    const QFormat first(7u);
    table.SetString(7, L"second %1");
    const QFormat second(7u);
    table.RemoveString(7);
    const QFormat removed(7u);
    QCOMPARE(QString(first), QStringLiteral("first %1"));
    QCOMPARE(QString(second), QStringLiteral("second %1"));
    QVERIFY(QString(removed).isEmpty());
}

QTEST_GUILESS_MAIN(tst_QFormat)
#include "tst_qformat.moc"
