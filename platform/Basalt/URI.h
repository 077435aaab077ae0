// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <Basalt/BasaltExport.h>

#include <string>

namespace Basalt {

/// A URI, held as the text it was built from.
///
/// The class neither parses, checks nor normalises: what goes in is what toString() gives
/// back, in UTF-8. Values are independent copies; every operation is reentrant, and a const
/// URI may be read from several threads at once.
class BASALT_EXPORT URI
{
public:
    /// Takes @p text as the URI's text, unchanged.
    ///
    /// @p encoded says that the text is already in its encoded form: percent escapes and an
    /// ASCII host name, nothing beyond ASCII. The text is kept as given either way, so the
    /// flag changes nothing that the class returns.
    ///
    /// The wide text is UTF-16 where wchar_t has 16 bits and UTF-32 where it has 32. Every
    /// character is kept, a byte order mark included, except a value that is no Unicode
    /// scalar value (an unpaired surrogate, a surrogate in UTF-32, a value above U+10FFFF):
    /// UTF-8 cannot hold it, and U+FFFD, the replacement character, takes its place.
    /// Throws only what allocating the text throws.
    URI(const std::wstring &text, bool encoded);

    /// An independent copy of the other's text.
    URI(const URI &other);
    /// Takes the other's text, leaving the other valid but unspecified.
    URI(URI &&other) noexcept;
    /// Frees the text.
    ~URI();
    /// Replaces the text with a copy of the other's.
    URI &operator=(const URI &other);
    /// Takes the other's text, leaving the other valid but unspecified.
    URI &operator=(URI &&other) noexcept;

    /// The text in UTF-8: ASCII characters stay single bytes, so an encoded URI comes back
    /// byte for byte. The result is always valid UTF-8.
    std::string toString() const;

private:
    std::string m_text; // UTF-8
};

} // namespace Basalt
