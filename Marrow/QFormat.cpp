#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>

#include <utility>

namespace Marrow {

// Built on the heap at load, not from a literal in this library's read-only data: copies
// taken from it must stay valid after the library is unloaded.
QString QFormat::GLOBALIZED_ARGUMENT = QString::fromLatin1("%L1");

QFormat::QFormat(QString text, bool) : m_template(std::move(text)) { }

QFormat::QFormat(unsigned int id, bool)
    : m_template(QString::fromStdWString(Basalt::StringLoader::Instance().GetString(id)))
{ }

QFormat::QFormat(const QFormat &other) = default;

QFormat::~QFormat() = default;

QFormat &QFormat::operator=(const QFormat &other)
{
    if (this != &other)
        m_template = other.m_template;
    return *this;
}

QFormat::operator QString() const
{
    return m_template;
}

QFormat::operator std::wstring() const
{
    return m_template.toStdWString();
}

} // namespace Marrow
