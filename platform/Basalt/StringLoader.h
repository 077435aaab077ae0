// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <Basalt/BasaltExport.h>

#include <memory>
#include <string>

namespace Basalt {

/// The process-wide string table: message texts by numeric id.
///
/// An application fills it at start-up with SetString() and reads it with GetString().
/// Every operation may be called from several threads at once.
class BASALT_EXPORT StringLoader
{
public:
    /// The one table of the process.
    static StringLoader &Instance();

    /// The text stored under @p id, or an empty text if the table holds none.
    std::wstring GetString(unsigned int id) const;

    /// Stores @p text under @p id, replacing any earlier text.
    void SetString(unsigned int id, const std::wstring &text);

    /// Forgets the text stored under @p id; later lookups give an empty text.
    void RemoveString(unsigned int id);

    /// Not copyable: there is one table.
    StringLoader(const StringLoader &) = delete;
    /// Not assignable: there is one table.
    StringLoader &operator=(const StringLoader &) = delete;

private:
    StringLoader();
    ~StringLoader();

    struct Table;
    std::unique_ptr<Table> m_table;
};

} // namespace Basalt
