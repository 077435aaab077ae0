// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// The product's wide text across the families: UTF-16 where wchar_t has 16 bits (Windows),
// UTF-32 where it has 32. One table of texts, the same results on both.
#include <Basalt/URI.h>
#include <Marrow/I18n.h>
#include <Marrow/QFormat.h>

#include <QtCore/QString>
#include <QtTest/QtTest>

#include <support/WideText.h>

#include <string>

using Marrow::QFormat;

namespace {

using MarrowTest::wideOf;

// The length is passed explicitly, so no terminator is searched for and an empty input gives an
// empty string. The result's size() counts UTF-16 units, not code points.
QString stringOf(const std::u32string &codePoints)
{
    return QString::fromUcs4(codePoints.data(), int(codePoints.size()));
}

} // namespace

// Lets QtTest keep the type in a table column; the macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::u32string)

class tst_WideText : public QObject
{
    Q_OBJECT

private slots:
    void encoding();
    void formatToWide_data() { texts(); }
    void formatToWide();
    void argWide_data() { texts(); }
    void argWide();
    void valueToWide_data() { texts(); }
    void valueToWide();
    void uriFromWide_data() { texts(); }
    void uriFromWide();

private:
    // Kept out of the slots so that QtTest doesn't run it as a test; the _data slots call it to
    // give each test the same rows.
    static void texts();
};

void tst_WideText::encoding()
{
#if defined(_WIN32)
    QCOMPARE(sizeof(wchar_t), std::size_t(2));
#endif
    // A character beyond U+FFFF: a surrogate pair in UTF-16, one unit in UTF-32.
    const std::wstring wide = wideOf(U"\U0001F600");
    QCOMPARE(wide.size(), sizeof(wchar_t) == 2 ? std::size_t(2) : std::size_t(1));
    if (sizeof(wchar_t) == 2) {
        // 0x1F600 - 0x10000 = 0xF600. Its upper ten bits, 0x3D, are added to 0xD800 and its lower
        // ten, 0x200, to 0xDC00.
        QCOMPARE(int(wide[0]), 0xD83D);
        QCOMPARE(int(wide[1]), 0xDE00);
    }
}

void tst_WideText::texts()
{
    QTest::addColumn<std::u32string>("codePoints");
    QTest::addColumn<int>("utf16Units");
    QTest::newRow("empty") << std::u32string() << 0;
    QTest::newRow("ASCII") << std::u32string(U"files") << 5;
    QTest::newRow("U+00E9") << std::u32string(U"caf\u00E9") << 4;
    QTest::newRow("U+D7FF, last before the surrogates") << std::u32string(U"\uD7FF") << 1;
    QTest::newRow("U+E000, first after the surrogates") << std::u32string(U"\uE000") << 1;
    // U+FFFD is also what decoders put in place of bad input, so a real one must come through as
    // ordinary text.
    QTest::newRow("U+FFFD") << std::u32string(U"\uFFFD") << 1;
    QTest::newRow("U+FFFF, last of 16 bits") << std::u32string(U"\uFFFF") << 1;
    QTest::newRow("U+10000, first pair") << std::u32string(U"\U00010000") << 2;
    QTest::newRow("U+1F600") << std::u32string(U"\U0001F600") << 2;
    QTest::newRow("U+10FFFF, last pair") << std::u32string(U"\U0010FFFF") << 2;
    // Four single units and two pairs: 4 + 2 * 2 = 8.
    QTest::newRow("mixed") << std::u32string(U"a\U0001F600b\u00E9\U00010348c") << 8;
    QTest::newRow("pairs side by side") << std::u32string(U"\U0001F600\U0001F601") << 4;
}

void tst_WideText::formatToWide()
{
    QFETCH(std::u32string, codePoints);
    QFETCH(int, utf16Units);
    const QString text = stringOf(codePoints);
    // Checks the row's own input first, so a wrong helper or table entry isn't mistaken for a
    // conversion error.
    QCOMPARE(text.size(), utf16Units);
    const std::wstring wide = QFormat(text);
    QVERIFY(wide == wideOf(codePoints));
    QCOMPARE(QString::fromStdWString(wide), text);
}

// The angle brackets show up lost or surplus characters at either end of the argument. With width
// 8, U+1F600 gets six dots because it takes two units, and the "mixed" row, already 8 units long,
// gets none.
void tst_WideText::argWide()
{
    QFETCH(std::u32string, codePoints);
    const QString text = stringOf(codePoints);
    QCOMPARE(QString(QFormat(QStringLiteral("<%1>")).arg(wideOf(codePoints))),
             QStringLiteral("<") + text + QStringLiteral(">"));
    // Field width counts UTF-16 units, as QString::arg does.
    QCOMPARE(QString(QFormat(QStringLiteral("%1")).arg(wideOf(codePoints), 8, QLatin1Char('.'))),
             QStringLiteral("%1").arg(text, 8, QLatin1Char('.')));
}

void tst_WideText::valueToWide()
{
    QFETCH(std::u32string, codePoints);
    // Starts filled so that the "empty" row proves the old text is replaced, and that empty input
    // still counts as success.
    std::wstring value = L"old";
    QVERIFY(Marrow::I18nToValue(stringOf(codePoints), value));
    QVERIFY(value == wideOf(codePoints));
}

void tst_WideText::uriFromWide()
{
    QFETCH(std::u32string, codePoints);
    const Basalt::URI uri(wideOf(codePoints), false);
    // Compared as bytes: U+00E9 must come out as the two UTF-8 bytes C3 A9, not percent-encoded.
    QCOMPARE(QByteArray::fromStdString(uri.toString()), stringOf(codePoints).toUtf8());
}

QTEST_APPLESS_MAIN(tst_WideText)
#include "tst_wide_text.moc"
