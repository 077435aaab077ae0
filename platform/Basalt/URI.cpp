// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Basalt/URI.h>

namespace Basalt {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string toUtf8(const std::wstring &text)
{
    // Encoded URIs are ASCII: narrow the text in one pass that also tells whether it was.
    // The loop vectorises (plain pointers, so that the stores cannot alias the string).
    std::string out(text.size(), '\0');
    const wchar_t *from = text.data();
    char *to = out.data();
    const std::size_t size = text.size();
    char32_t bits = 0;
    for (std::size_t i = 0; i < size; ++i) {
        bits |= static_cast<char32_t>(from[i]);
        to[i] = static_cast<char>(from[i]);
    }
    if (bits < 0x80)
        return out;

    out.clear();
    out.reserve(text.size() * 2);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // wchar_t is signed on some platforms: a negative value becomes one far above
        // U+10FFFF and is replaced like any other value that is no character.
        char32_t c = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // UTF-16: a high surrogate followed by a low one is one character.
            if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size()) {
                const char32_t low = static_cast<char32_t>(text[i + 1]);
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF)
            c = kReplacement;
        appendUtf8(out, c);
    }
    return out;
}

} // namespace

URI::URI(const std::wstring &text, bool /*encoded*/) : m_text(toUtf8(text)) { }

URI::URI(const URI &other) = default;
URI::URI(URI &&other) noexcept = default;
URI::~URI() = default;
URI &URI::operator=(const URI &other) = default;
URI &URI::operator=(URI &&other) noexcept = default;

std::string URI::toString() const
{
    return m_text;
}

} // namespace Basalt
