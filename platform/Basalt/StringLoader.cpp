// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include <Basalt/StringLoader.h>

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace Basalt {

// Keeps texts by id in a hash map behind a shared mutex, so that lookups run side by side while a
// store or removal has the table alone.
struct StringLoader::Table
{
    mutable std::shared_mutex mutex;
    std::unordered_map<unsigned int, std::wstring> texts;
};

StringLoader::StringLoader() : m_table(std::make_unique<Table>()) { }

// Defined where Table is complete, as unique_ptr needs to delete it.
StringLoader::~StringLoader() = default;

StringLoader &StringLoader::Instance()
{
    static StringLoader instance;
    return instance;
}

std::wstring StringLoader::GetString(unsigned int id) const
{
    std::shared_lock lock(m_table->mutex);
    const auto it = m_table->texts.find(id);
    // The text is copied under the lock, so later changes cannot touch it.
    return it == m_table->texts.end() ? std::wstring() : it->second;
}

void StringLoader::SetString(unsigned int id, const std::wstring &text)
{
    std::unique_lock lock(m_table->mutex);
    m_table->texts.insert_or_assign(id, text);
}

void StringLoader::RemoveString(unsigned int id)
{
    std::unique_lock lock(m_table->mutex);
    m_table->texts.erase(id);
}

} // namespace Basalt
