// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "snippets.h"

#include <Marrow/QFormat.h>

#include <Basalt/StringLoader.h>

#include <QtCore/QDateTime>
#include <QtCore/QLocale>

bool Snippets::format()
{
    const int count = 3;
    const QString folder = QStringLiteral("Documents");
    //! [format]
    // A template from text, filled in marker by marker, exactly as QString::arg() fills it.
    const QString text = Marrow::QFormat(QStringLiteral("%1 files in %2")).arg(count).arg(folder);
    // "3 files in Documents"

    // The default template "%L1": a number as the default locale writes it.
    const QString number = Marrow::QFormat().arg(1234567); // "1,234,567" in en_US

    // A QFormat is a value: arg() returns a new one and leaves the template as it was.
    const Marrow::QFormat pattern(QStringLiteral("%1 of %2"));
    const QString first = pattern.arg(1).arg(10); // "1 of 10"
    const QString second = pattern.arg(2).arg(10); // "2 of 10"
    //! [format]

    const QString fileName = QStringLiteral("50%1off.txt");
    const QString drive = QStringLiteral("D:");
    //! [one pass]
    const Marrow::QFormat copy(QStringLiteral("Copy %1 to %2"));
    // Both markers in one pass: the %1 in the file name stays as it is.
    const QString once = copy.arg(fileName, drive); // "Copy 50%1off.txt to D:"
    // A chain reads the first value again and fills its %1 with the second.
    const QString chained = copy.arg(fileName).arg(drive); // "Copy 50D:off.txt to %2"
    //! [one pass]

    const int done = 1234;
    const double megabytes = 56.5;
    //! [args]
    // Values of any type arg() takes, in one pass; "%L2" writes the number as the default
    // locale does, "%3" as QString::number() does.
    const QString progress
        = Marrow::QFormat(QStringLiteral("%1: %L2 files, %3 MB")).args(fileName, done, megabytes);
    // "50%1off.txt: 1,234 files, 56.5 MB" in en_US
    //! [args]
    return check("format", text, QStringLiteral("3 files in Documents"))
        && check("format", number, QStringLiteral("1,234,567"))
        && check("format", first, QStringLiteral("1 of 10"))
        && check("format", second, QStringLiteral("2 of 10"))
        && check("one pass", once, QStringLiteral("Copy 50%1off.txt to D:"))
        && check("one pass", chained, QStringLiteral("Copy 50D:off.txt to %2"))
        && check("args", progress, QStringLiteral("50%1off.txt: 1,234 files, 56.5 MB"));
}

bool Snippets::stringTable()
{
    //! [string table]
    // The product's message ids.
    enum : unsigned int { IDS_FILES_SAVED = 1001, IDS_UNKNOWN = 4711 };

    // At start-up, the application fills the process's string table in the user's language,
    // from wherever it keeps its texts.
    Basalt::StringLoader &table = Basalt::StringLoader::Instance();
    table.SetString(IDS_FILES_SAVED, L"Saved %1 files");

    // A template by id is looked up anew at each construction.
    const QString saved = Marrow::QFormat(IDS_FILES_SAVED).arg(12); // "Saved 12 files"

    // An id the table does not hold gives what the table gives for it: an empty template,
    // so arg() fills nothing and the message is empty (Qt logs "QString::arg: Argument
    // missing" for it).
    const QString unknown = Marrow::QFormat(IDS_UNKNOWN).arg(12); // ""
    //! [string table]
    table.RemoveString(IDS_FILES_SAVED);
    return check("string table", saved, QStringLiteral("Saved 12 files"))
        && check("string table", unknown, QString());
}

bool Snippets::dateTime()
{
    //! [date time]
    const QDateTime saved(QDate(2027, 1, 7), QTime(21, 5, 9), Qt::UTC);
    const Marrow::QFormat message(QStringLiteral("Saved at %1"));

    // In the default locale's own format (long, short or narrow), on Qt 6 as on Qt 5.
    const QString local = message.arg(saved, QLocale::ShortFormat); // "Saved at 1/7/27 9:05 PM"
    const QString day = message.arg(saved.date(), QLocale::LongFormat);
    // "Saved at Thursday, January 7, 2027"

    // With a Qt::DateFormat: the date in the locale's short format, the time as
    // QTime::toString(format) writes it.
    const QString iso = message.arg(saved, Qt::ISODate); // "Saved at 1/7/27 21:05:09"
    //! [date time]
    return check("date time", local, QStringLiteral("Saved at 1/7/27 9:05 PM"))
        && check("date time", day, QStringLiteral("Saved at Thursday, January 7, 2027"))
        && check("date time", iso, QStringLiteral("Saved at 1/7/27 21:05:09"));
}
