// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

// Uses every family of Marrow and checks the results.
#include <Marrow/EventSignaler.h>
#include <Marrow/I18n.h>
#include <Marrow/QFormat.h>
#include <Marrow/UriConversion.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QLocale>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QUrl>

#include <cstdio>

namespace {

// Exercises formatting, number parsing, URI conversion and event signalling in one run, gathers
// the results in locals, and turns them into the exit code: 0 when all match, 1 otherwise.
class Counter : public sigslot::has_slots<>
{
public:
    void OnEvent(QObject *, QEvent *) { ++events; }
    int events = 0;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    // Must precede the parsing below: in German the dot groups thousands and the comma starts the
    // decimals, so "1.234,5" reads as 1234.5.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));

    const QString text = Marrow::QFormat(QStringLiteral("%1 files")).arg(3);
    bool ok = false;
    const double number = Marrow::I18nToDouble(QStringLiteral("1.234,5"), &ok);

    const QUrl url = Marrow::UriToQUrl(Basalt::URI(L"http://example.org/a%20b", true));

    const auto watched = QEvent::Type(QEvent::User + 1);
    QObject subject;
    Marrow::EventSignaler signaller(&subject, watched);
    // Declared after the signaller, so it is destroyed first and disconnects from a signal that
    // still exists.
    Counter counter;
    signaller.EventOccurred.connect(&counter, &Counter::OnEvent);
    QEvent event(watched);
    // sendEvent() delivers before it returns, so the count can be checked without an event loop.
    QCoreApplication::sendEvent(&subject, &event);

    if (text != QStringLiteral("3 files") || !ok || number != 1234.5 || counter.events != 1
        || url.path() != QStringLiteral("/a b")) {
        std::fprintf(stderr, "release client: wrong results\n");
        return 1;
    }
    std::printf("release client: Qt %s, all results right\n", qVersion());
    return 0;
}
