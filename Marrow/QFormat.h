#pragma once

#include <Marrow/MarrowExport.h>

#include <QtCore/QString>

#include <string>

namespace Marrow {

/// A localisable message template: a text with Qt's place markers ("%1", "%L2", ...)
/// that arg() fills in, one value at a time, exactly as QString::arg() does.
///
/// A template comes from text or from the product's string table by id. Values are cheap
/// to copy: copies share the text (QString's implicit sharing), and no operation changes
/// a template in place, so a QFormat can be reused after every arg().
///
/// @code
/// const QString text = Marrow::QFormat(QStringLiteral("%1 files in %2")).arg(count).arg(folder);
/// const QString number = Marrow::QFormat().arg(1234567); // "1,234,567" under en_US
/// @endcode
class MARROW_EXPORT QFormat
{
public:
    /// The default template "%L1": one number in the default locale's notation.
    /// Clients may assign another text; later default constructions use it.
    static QString GLOBALIZED_ARGUMENT;

    /// Takes @p text as the template, sharing its characters. The flag has no effect.
    /// Without arguments, the template is the value of GLOBALIZED_ARGUMENT at this moment.
    QFormat(QString text = GLOBALIZED_ARGUMENT, bool globalized = true);

    /// Takes the template from Basalt's string table: the text stored under @p id, looked up
    /// anew at every construction, used as it comes (an unknown id gives what the table
    /// gives for it). The flag has no effect.
    explicit QFormat(unsigned int id, bool globalized = true);

    QFormat(const QFormat &other);
    ~QFormat();
    /// Shares the other's template; assigning a value to itself changes nothing.
    QFormat &operator=(const QFormat &other);

    /// The template, sharing its characters.
    operator QString() const;
    /// The template as a new wide string (UTF-16 or UTF-32, as wide as wchar_t is).
    operator std::wstring() const;

private:
    QString m_template;
};

} // namespace Marrow
