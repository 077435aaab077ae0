// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "demos.h"

#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>

#include <QtCore/QDate>
#include <QtCore/QLocale>

namespace {

// String-table ids of the demo's messages.
enum : unsigned int { IdFilesSaved = 1001, IdGreeting = 1002 };

struct Language
{
    QLocale locale;
    const wchar_t *filesSaved;
    const wchar_t *greeting;
};

} // namespace

void demoFormat(QTextStream &out)
{
    const Language languages[] = {
        { QLocale(QLocale::English, QLocale::UnitedStates), L"Saved %1 files to %2",
          L"Hello, %1!" },
        { QLocale(QLocale::German, QLocale::Germany), L"%1 Dateien in %2 gespeichert",
          L"Grüß Gott, %1!" },
    };
    auto &table = Basalt::StringLoader::Instance();
    for (const Language &language : languages) {
        // An application loads the string table of the user's language at start-up.
        QLocale::setDefault(language.locale);
        table.SetString(IdFilesSaved, language.filesSaved);
        table.SetString(IdGreeting, language.greeting);

        out << "-- " << language.locale.name() << '\n';
        out << "default template:     " << QString(Marrow::QFormat()) << '\n';
        out << "template from text:   " << QString(Marrow::QFormat(QStringLiteral("%1 of %2")))
            << '\n';
        out << "template by id " << IdFilesSaved << ": " << QString(Marrow::QFormat(IdFilesSaved))
            << '\n';
        out << "template by id " << IdGreeting << ": " << QString(Marrow::QFormat(IdGreeting))
            << '\n';
        // Each arg() fills the lowest-numbered marker left: a number, a string, a date.
        const QString filled = Marrow::QFormat(QStringLiteral("%2: %L1 files saved on %3"))
                                   .arg(1234567)
                                   .arg(QStringLiteral("Backup"))
                                   .arg(QDate(2024, 3, 5));
        out << "filled in:            " << filled << '\n';
    }
}
