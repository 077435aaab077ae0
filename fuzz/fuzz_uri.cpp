// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Fuzzed bytes through both URI conversions and back, with QUrl's own reading of the same text
// as the oracle: the conversions must give exactly what Qt gives, and the URI must always
// hold valid UTF-8.
#include <Marrow/UriConversion.h>

#include <Basalt/URI.h>

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void check(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_uri: %s\n", what);
        std::abort();
    }
}

// Same URL as Qt sees it, validity and error text included (operator== ignores both).
bool sameUrl(const QUrl &a, const QUrl &b)
{
    return a == b && a.isValid() == b.isValid() && a.isEmpty() == b.isEmpty()
        && a.errorString() == b.errorString() && a.toEncoded() == b.toEncoded();
}

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    }
    return true;
}

// What the URI must keep of a wide text, as a QString: every Unicode scalar value as it is,
// a byte order mark included, and U+FFFD for every value that is none.
QString scalarValues(const std::wstring &wide)
{
    QString result;
    if constexpr (sizeof(wchar_t) == 2) {
        // UTF-16, read with QChar's own surrogate tests.
        for (std::size_t i = 0; i < wide.size(); ++i) {
            const QChar unit(static_cast<char16_t>(wide[i]));
            const bool pairs = unit.isHighSurrogate() && i + 1 < wide.size()
                && QChar(static_cast<char16_t>(wide[i + 1])).isLowSurrogate();
            if (pairs) {
                result += unit;
                result += QChar(static_cast<char16_t>(wide[++i]));
            } else {
                result += unit.isSurrogate() ? QChar(QChar::ReplacementCharacter) : unit;
            }
        }
    } else {
        // UTF-32. (QString::fromUcs4 would drop a leading byte order mark.)
        for (const wchar_t value : wide) {
            const char32_t c = static_cast<char32_t>(value);
            if (c > 0x10FFFF || QChar::isSurrogate(c)) {
                result += QChar(QChar::ReplacementCharacter);
            } else if (QChar::requiresSurrogates(c)) {
                result += QChar(QChar::highSurrogate(c));
                result += QChar(QChar::lowSurrogate(c));
            } else {
                result += QChar(static_cast<char16_t>(c));
            }
        }
    }
    return result;
}

// From a QUrl to a URI and back.
void throughQUrl(const QString &text)
{
    const QUrl url(text);
    const QByteArray encoded = url.toEncoded();
    const Basalt::URI uri = Marrow::QUrlToUri(url);
    const std::string uriText = uri.toString();
    check(QString::fromStdString(uriText) == QString(encoded),
          "QUrlToUri: the URI's text is not the encoded form read as text");
    if (isAscii(encoded))
        check(uriText == encoded.toStdString(), "QUrlToUri: the ASCII encoded form changed");

    check(sameUrl(Marrow::UriToQUrl(uri), QUrl(QString(encoded))),
          "round trip: not the URL that Qt reads from its own encoded form");
}

// From a URI of the given wide text to a QUrl and back.
void throughUri(const std::wstring &wide, bool flag)
{
    const Basalt::URI uri(wide, flag);
    const std::string uriText = uri.toString();
    check(QByteArray::fromStdString(uriText) == scalarValues(wide).toUtf8(),
          "URI: the text is not the UTF-8 that Qt writes for it");

    // Qt reads the narrow text by its own rules (a leading byte order mark, for one, is
    // dropped).
    const QUrl url = Marrow::UriToQUrl(uri);
    const QUrl qt(QString::fromStdString(uriText));
    check(sameUrl(url, qt), "UriToQUrl: not the URL that Qt reads from the text");

    check(Marrow::QUrlToUri(url).toString() == qt.toEncoded().toStdString(),
          "round trip: not the encoded form of Qt's own URL");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const char *bytes = reinterpret_cast<const char *>(data);
    const bool flag = size % 2 == 0;

    // The bytes as UTF-8 text of a URL (invalid sequences as Qt decodes them).
    throughQUrl(QString::fromUtf8(bytes, static_cast<int>(size)));

    // Each byte as one wide character: every value up to U+00FF.
    std::wstring latin1(size, L'\0');
    for (std::size_t i = 0; i < size; ++i)
        latin1[i] = static_cast<wchar_t>(data[i]);
    throughUri(latin1, flag);

    // Groups of bytes as whole wchar_t values: surrogates, values past U+10FFFF, negatives.
    std::wstring raw(size / sizeof(wchar_t), L'\0');
    if (!raw.empty())
        std::memcpy(raw.data(), data, raw.size() * sizeof(wchar_t));
    throughUri(raw, !flag);
    return 0;
}
