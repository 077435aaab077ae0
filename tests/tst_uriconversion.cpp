// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Marrow/UriConversion.h>

#include <Basalt/URI.h>

#include <QtCore/QByteArray>
#include <QtCore/QUrl>
#include <QtTest/QtTest>

#include <support/WideText.h>

#include <atomic>
#include <initializer_list>
#include <string>
#include <thread>
#include <type_traits>
#include <vector>

using Marrow::QUrlToUri;
using Marrow::UriToQUrl;

Q_DECLARE_METATYPE(std::wstring)

namespace {

Basalt::URI uriOf(const QString &text)
{
    return Basalt::URI(text.toStdWString(), true);
}

QByteArray textOf(const Basalt::URI &uri)
{
    return QByteArray::fromStdString(uri.toString());
}

using MarrowTest::wideOf;

} // namespace

class tst_UriConversion : public QObject
{
    Q_OBJECT

private slots:
    void uriToQUrl_data();
    void uriToQUrl();
    void qUrlToUri_data();
    void qUrlToUri();
    void roundTrip_data();
    void roundTrip();
    void urlsBuiltPieceByPiece_data();
    void urlsBuiltPieceByPiece();
    void wideTextOfUri_data();
    void wideTextOfUri();
    void utf8AtEachEncodingWidth_data();
    void utf8AtEachEncodingWidth();
    void uriIsAValue();
    void manyThreadsAtOnce();

private:
    static void addUrlRows();
};

// One table for both directions: the text of a URL, and the encoded form that Qt gives
// for it (empty for the texts QUrl rejects).
void tst_UriConversion::addUrlRows()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("encoded");
    QTest::addColumn<bool>("valid");

    QTest::newRow("http") << QStringLiteral("http://example.com/")
                          << QByteArray("http://example.com/") << true;
    QTest::newRow("https path and query") << QStringLiteral("https://example.com/a/b?x=1&y=2")
                                          << QByteArray("https://example.com/a/b?x=1&y=2") << true;
    QTest::newRow("user info and port")
        << QStringLiteral("http://user:pass@example.com:8080/p")
        << QByteArray("http://user:pass@example.com:8080/p") << true;
    QTest::newRow("IPv6 host") << QStringLiteral("http://[2001:db8::1]:80/x")
                               << QByteArray("http://[2001:db8::1]:80/x") << true;
    QTest::newRow("IPv6 loopback")
        << QStringLiteral("http://[::1]/") << QByteArray("http://[::1]/") << true;
    QTest::newRow("non-ASCII host")
        << QStringLiteral("http://bücher.de/") << QByteArray("http://xn--bcher-kva.de/") << true;
    QTest::newRow("non-ASCII host, path, query")
        << QStringLiteral("https://例え.jp/パス?q=ü")
        << QByteArray("https://xn--r8jz45g.jp/%E3%83%91%E3%82%B9?q=%C3%BC") << true;
    QTest::newRow("non-ASCII path and query")
        << QStringLiteral("http://example.com/straße?q=ü")
        << QByteArray("http://example.com/stra%C3%9Fe?q=%C3%BC") << true;
    QTest::newRow("non-BMP path") << QString::fromUcs4(U"http://example.com/\U0001F600")
                                  << QByteArray("http://example.com/%F0%9F%98%80") << true;
    // Qt 6 follows UTS #46 and keeps the sharp s; Qt 5 maps it to "ss" as IDNA 2003 did.
    QTest::newRow("sharp s in host") << QStringLiteral("http://faß.de/")
#if QT_VERSION_MAJOR >= 6
                                     << QByteArray("http://xn--fa-hia.de/")
#else
                                     << QByteArray("http://fass.de/")
#endif
                                     << true;
    QTest::newRow("percent escapes") << QStringLiteral("http://example.com/a%20b%41%e4")
                                     << QByteArray("http://example.com/a%20bA%E4") << true;
    QTest::newRow("escaped host") << QStringLiteral("http://ex%41mple.com/")
                                  << QByteArray("http://example.com/") << true;
    QTest::newRow("broken escape") << QStringLiteral("http://example.com/%zz")
                                   << QByteArray("http://example.com/%25zz") << true;
    QTest::newRow("lone percent") << QStringLiteral("%") << QByteArray("%25") << true;
    QTest::newRow("fragment") << QStringLiteral("http://example.com/p#frag ment")
                              << QByteArray("http://example.com/p#frag%20ment") << true;
    QTest::newRow("upper-case scheme and host")
        << QStringLiteral("HTTP://EXAMPLE.COM/A") << QByteArray("http://example.com/A") << true;
    QTest::newRow("mailto") << QStringLiteral("mailto:someone@example.com")
                            << QByteArray("mailto:someone@example.com") << true;
    QTest::newRow("file with space")
        << QStringLiteral("file:///tmp/a b") << QByteArray("file:///tmp/a%20b") << true;
    QTest::newRow("relative") << QStringLiteral("a b") << QByteArray("a%20b") << true;
    QTest::newRow("empty") << QString() << QByteArray() << false;
    QTest::newRow("invalid: space in host")
        << QStringLiteral("http://exa mple.com/") << QByteArray() << false;
    QTest::newRow("invalid: unclosed IPv6 host")
        << QStringLiteral("http://[::1/") << QByteArray() << false;
    QTest::newRow("invalid: port out of range")
        << QStringLiteral("http://example.com:99999/") << QByteArray() << false;
    QTest::newRow("invalid: colon before slash") << QStringLiteral("://x") << QByteArray() << false;
    QTest::newRow("invalid: hyphen starts label")
        << QStringLiteral("http://-x.com/") << QByteArray() << false;
    QTest::newRow("invalid: IDNA label too long")
        << QStringLiteral("http://%1.de/").arg(QString(70, QChar(0xE4))) << QByteArray() << false;
}

void tst_UriConversion::uriToQUrl_data()
{
    addUrlRows();
}

void tst_UriConversion::uriToQUrl()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QFETCH(bool, valid);

    const QUrl qt(text);
    for (const bool flag : { true, false }) {
        const QUrl url = UriToQUrl(Basalt::URI(text.toStdWString(), flag));
        QCOMPARE(url, qt);
        QCOMPARE(url.isValid(), valid);
        QCOMPARE(url.isEmpty(), text.isEmpty());
        QCOMPARE(url.errorString(), qt.errorString());
        QCOMPARE(url.toEncoded(), encoded);
    }
}

void tst_UriConversion::qUrlToUri_data()
{
    addUrlRows();
}

void tst_UriConversion::qUrlToUri()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);

    const QUrl url(text);
    const Basalt::URI uri = QUrlToUri(url);
    QCOMPARE(textOf(uri), encoded);
    QCOMPARE(textOf(uri), url.toEncoded());
}

void tst_UriConversion::roundTrip_data()
{
    addUrlRows();
}

void tst_UriConversion::roundTrip()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, encoded);
    QFETCH(bool, valid);

    // A URL comes back as it was; an invalid one has no encoded form and comes back empty.
    const QUrl url(text);
    const QUrl back = UriToQUrl(QUrlToUri(url));
    QCOMPARE(back.isValid(), valid);
    if (valid)
        QCOMPARE(back, url);
    else
        QVERIFY(back.isEmpty());

    // A URI comes back in Qt's encoded form, and from there unchanged.
    const Basalt::URI uri = QUrlToUri(UriToQUrl(uriOf(text)));
    QCOMPARE(textOf(uri), encoded);
    QCOMPARE(textOf(QUrlToUri(UriToQUrl(uri))), encoded);
}

void tst_UriConversion::urlsBuiltPieceByPiece_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<QByteArray>("encoded");

    QUrl parts;
    parts.setScheme(QStringLiteral("https"));
    parts.setHost(QStringLiteral("bücher.de"));
    parts.setPath(QStringLiteral("/straße/a b"));
    parts.setQuery(QStringLiteral("q=ü&r=a+b"));
    parts.setFragment(QStringLiteral("teil 2"));
    QTest::newRow("non-ASCII parts")
        << parts
        << QByteArray("https://xn--bcher-kva.de/stra%C3%9Fe/a%20b?q=%C3%BC&r=a+b#teil%202");

    QUrl userInfo(QStringLiteral("http://example.com:8080"));
    userInfo.setUserName(QStringLiteral("jö@home"));
    userInfo.setPassword(QStringLiteral("p:w"));
    QTest::newRow("user name with @")
        << userInfo << QByteArray("http://j%C3%B6%40home:p:w@example.com:8080");

    QTest::newRow("local file") << QUrl::fromLocalFile(QStringLiteral("/tmp/ä b.txt"))
                                << QByteArray("file:///tmp/%C3%A4%20b.txt");
    QTest::newRow("from encoded, Latin-1 escape")
        << QUrl::fromEncoded("http://example.com/%E4") << QByteArray("http://example.com/%E4");

    // Null, default and invalid values have no encoded form.
    QTest::newRow("default") << QUrl() << QByteArray();
    QTest::newRow("null text") << QUrl(QString()) << QByteArray();
    QUrl badHost(QStringLiteral("http://example.com/"));
    badHost.setHost(QStringLiteral("exa mple.com"));
    QTest::newRow("invalid host") << badHost << QByteArray();
    QUrl badPort(QStringLiteral("http://example.com/"));
    badPort.setPort(70000);
    QTest::newRow("invalid port") << badPort << QByteArray();
    QUrl badScheme(QStringLiteral("http://example.com/"));
    badScheme.setScheme(QStringLiteral("1http"));
    QTest::newRow("invalid scheme") << badScheme << QByteArray();
    QUrl relativePath(QStringLiteral("http://example.com/"));
    relativePath.setPath(QStringLiteral("a"));
    QTest::newRow("relative path with host") << relativePath << QByteArray();
}

void tst_UriConversion::urlsBuiltPieceByPiece()
{
    QFETCH(QUrl, url);
    QFETCH(QByteArray, encoded);

    const Basalt::URI uri = QUrlToUri(url);
    QCOMPARE(textOf(uri), encoded);
    QCOMPARE(textOf(uri), url.toEncoded());
    if (url.isValid())
        QCOMPARE(UriToQUrl(uri), url);
    else
        QVERIFY(UriToQUrl(uri).isEmpty());
}

// Wide texts of a URI that Qt's text would never give: characters beyond ASCII, values that
// are no characters at all, an embedded NUL. The URI keeps valid UTF-8 and QUrl reads it.
void tst_UriConversion::wideTextOfUri_data()
{
    QTest::addColumn<std::wstring>("wide");
    QTest::addColumn<QByteArray>("utf8");
    QTest::addColumn<QByteArray>("encoded");

    const std::wstring base = L"http://example.com/";
    const auto row
        = [&](const char *tag, std::wstring path, const char *utf8, const char *encoded) {
              QTest::newRow(tag) << base + path << QByteArray("http://example.com/") + utf8
                                 << QByteArray("http://example.com/") + encoded;
          };
    row("ASCII", L"a", "a", "a");
    row("Latin-1 range", L"caf\u00E9\u00FF", "caf\xC3\xA9\xC3\xBF", "caf%C3%A9%C3%BF");
    row("U+0080", L"\u0080", "\xC2\x80", "%C2%80");
    row("BMP", L"\u30D1", "\xE3\x83\x91", "%E3%83%91");
    row("non-BMP", L"\U0001F600", "\xF0\x9F\x98\x80", "%F0%9F%98%80");
    row("unpaired high surrogate", std::wstring(1, wchar_t(0xD800)) + L"x", "\xEF\xBF\xBDx",
        "%EF%BF%BDx");
    row("unpaired low surrogate", std::wstring(1, wchar_t(0xDFFF)), "\xEF\xBF\xBD", "%EF%BF%BD");
    row("byte order mark in path", L"\uFEFF", "\xEF\xBB\xBF", "%EF%BB%BF");
    // The URI keeps a leading byte order mark; QString::fromStdString drops it.
    QTest::newRow("leading byte order mark")
        << L"\uFEFF" + base << QByteArray("\xEF\xBB\xBFhttp://example.com/")
        << QByteArray("http://example.com/");
    QTest::newRow("embedded NUL") << base + std::wstring(L"a\0b", 3)
                                  << QByteArray("http://example.com/a\0b", 22)
                                  << QByteArray("http://example.com/a%00b");
    if constexpr (sizeof(wchar_t) == 4) {
        // UTF-32: a surrogate pair is two surrogates, and values past U+10FFFF exist.
        row("surrogate pair in UTF-32", { wchar_t(0xD83D), wchar_t(0xDE00) },
            "\xEF\xBF\xBD\xEF\xBF\xBD", "%EF%BF%BD%EF%BF%BD");
        row("above U+10FFFF", std::wstring(1, static_cast<wchar_t>(0x110000)), "\xEF\xBF\xBD",
            "%EF%BF%BD");
        row("U+10FFFD", std::wstring(1, static_cast<wchar_t>(0x10FFFD)), "\xF4\x8F\xBF\xBD",
            "%F4%8F%BF%BD");
        if constexpr (std::is_signed_v<wchar_t>)
            row("negative", std::wstring(1, static_cast<wchar_t>(-1)), "\xEF\xBF\xBD", "%EF%BF%BD");
    } else {
        row("surrogate pair in UTF-16", { wchar_t(0xD83D), wchar_t(0xDE00) }, "\xF0\x9F\x98\x80",
            "%F0%9F%98%80");
    }
}

void tst_UriConversion::wideTextOfUri()
{
    QFETCH(std::wstring, wide);
    QFETCH(QByteArray, utf8);
    QFETCH(QByteArray, encoded);

    const Basalt::URI uri(wide, true);
    QCOMPARE(textOf(uri), utf8);
    const QUrl url = UriToQUrl(uri);
    QVERIFY(url.isValid());
    QCOMPARE(url.toEncoded(), encoded);
}

// The first and last code point of each UTF-8 width, on either side of the surrogates and at
// the end of Unicode, alone and among characters of every other width.
void tst_UriConversion::utf8AtEachEncodingWidth_data()
{
    QTest::addColumn<uint>("codePoint");
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("U+007F, last of one byte") << 0x7Fu << QByteArray("\x7F");
    QTest::newRow("U+0080, first of two bytes") << 0x80u << QByteArray("\xC2\x80");
    QTest::newRow("U+07FF, last of two bytes") << 0x7FFu << QByteArray("\xDF\xBF");
    QTest::newRow("U+0800, first of three bytes") << 0x800u << QByteArray("\xE0\xA0\x80");
    QTest::newRow("U+D7FF, before the surrogates") << 0xD7FFu << QByteArray("\xED\x9F\xBF");
    QTest::newRow("U+E000, after the surrogates") << 0xE000u << QByteArray("\xEE\x80\x80");
    QTest::newRow("U+FFFF, last of three bytes") << 0xFFFFu << QByteArray("\xEF\xBF\xBF");
    QTest::newRow("U+10000, first of four bytes") << 0x10000u << QByteArray("\xF0\x90\x80\x80");
    QTest::newRow("U+10FFFF, last code point") << 0x10FFFFu << QByteArray("\xF4\x8F\xBF\xBF");
}

void tst_UriConversion::utf8AtEachEncodingWidth()
{
    QFETCH(uint, codePoint);
    QFETCH(QByteArray, utf8);
    const char32_t c = codePoint;

    QCOMPARE(textOf(Basalt::URI(wideOf({ c }), true)), utf8);
    QCOMPARE(textOf(Basalt::URI(wideOf({ c, c }), false)), utf8 + utf8);

    // Among ASCII, two-, three- and four-byte characters: U+00E9, U+20AC, U+1F600.
    const Basalt::URI mixed(wideOf({ 'a', c, 0xE9, c, 0x20AC, 0x1F600, c, 'z' }), true);
    const QByteArray expected
        = "a" + utf8 + "\xC3\xA9" + utf8 + "\xE2\x82\xAC\xF0\x9F\x98\x80" + utf8 + "z";
    QCOMPARE(textOf(mixed), expected);
    // The way into QUrl reads it back as the same characters.
    QCOMPARE(
        QString::fromStdString(mixed.toString()),
        QString::fromUcs4(std::u32string({ 'a', c, 0xE9, c, 0x20AC, 0x1F600, c, 'z' }).c_str()));
}

void tst_UriConversion::uriIsAValue()
{
    const Basalt::URI empty(std::wstring(), true);
    QVERIFY(empty.toString().empty());
    QVERIFY(UriToQUrl(empty).isEmpty());
    // The last code point is still one (QUrl itself mangles it, so the URI alone is checked).
    if constexpr (sizeof(wchar_t) == 4)
        QCOMPARE(textOf(Basalt::URI(std::wstring(1, static_cast<wchar_t>(0x10FFFF)), false)),
                 QByteArray("\xF4\x8F\xBF\xBF"));

    Basalt::URI uri = uriOf(QStringLiteral("http://bücher.de/"));
    const Basalt::URI copy(uri);
    QCOMPARE(textOf(copy),
             QByteArray("http://b\xC3\xBC"
                        "cher.de/"));

    Basalt::URI assigned = uriOf(QStringLiteral("http://old.example/"));
    assigned = uri;
    uri = uriOf(QStringLiteral("http://new.example/"));
    QCOMPARE(textOf(assigned),
             QByteArray("http://b\xC3\xBC"
                        "cher.de/"));
    QCOMPARE(textOf(copy),
             QByteArray("http://b\xC3\xBC"
                        "cher.de/"));
    QCOMPARE(textOf(uri), QByteArray("http://new.example/"));

    Basalt::URI &same = uri;
    QCOMPARE(&(uri = same), &uri);
    QCOMPARE(textOf(uri), QByteArray("http://new.example/"));

    std::vector<Basalt::URI> stored;
    stored.push_back(uri);
    stored.push_back(QUrlToUri(QUrl(QStringLiteral("http://example.com/ä"))));
    stored.insert(stored.begin(), copy);
    QCOMPARE(textOf(stored.at(0)),
             QByteArray("http://b\xC3\xBC"
                        "cher.de/"));
    QCOMPARE(textOf(stored.at(1)), QByteArray("http://new.example/"));
    QCOMPARE(textOf(stored.at(2)), QByteArray("http://example.com/%C3%A4"));
}

void tst_UriConversion::manyThreadsAtOnce()
{
    // Shared inputs, read by every thread at once, and what each conversion must give.
    const QString texts[] = {
        QStringLiteral("http://user:pass@example.com:8080/p?q=1#f"),
        QStringLiteral("http://bücher.de/straße?q=ü"),
        QStringLiteral("http://[2001:db8::1]/x"),
        QStringLiteral("https://例え.jp/パス"),
        QStringLiteral("http://exa mple.com/"),
        QString(),
    };
    std::vector<Basalt::URI> uris;
    std::vector<QUrl> urls;
    std::vector<QByteArray> encoded;
    for (const QString &text : texts) {
        uris.push_back(uriOf(text));
        urls.emplace_back(text);
        encoded.push_back(urls.back().toEncoded());
    }

    std::atomic<int> mismatches{ 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&] {
            for (int round = 0; round < 50; ++round) {
                for (std::size_t i = 0; i < uris.size(); ++i) {
                    const QUrl url = UriToQUrl(uris[i]);
                    const Basalt::URI uri = QUrlToUri(urls[i]);
                    const Basalt::URI copy = uri;
                    if (url != urls[i] || url.toEncoded() != encoded[i]
                        || textOf(copy) != encoded[i]
                        || UriToQUrl(QUrlToUri(url)).toEncoded() != encoded[i])
                        ++mismatches;
                }
            }
        });
    }
    for (std::thread &thread : threads)
        thread.join();
    QCOMPARE(mismatches.load(), 0);
}

QTEST_GUILESS_MAIN(tst_UriConversion)
#include "tst_uriconversion.moc"
