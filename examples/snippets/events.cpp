// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#include "snippets.h"

#include <Marrow/EventSignaler.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>

namespace {

//! [receiver]
// A receiver derives from has_slots<>, which disconnects it from every signal when it dies.
class Watcher : public sigslot::has_slots<>
{
public:
    void OnEvent(QObject *watched, QEvent *event)
    {
        // Called before `watched` handles the event, which still reaches it afterwards.
        ++m_seen;
        m_last = event->type();
        Q_UNUSED(watched);
    }
    int seen() const { return m_seen; }
    QEvent::Type last() const { return m_last; }

private:
    int m_seen = 0;
    QEvent::Type m_last = QEvent::None;
};
//! [receiver]

} // namespace

bool Snippets::events()
{
    //! [events]
    QObject window;
    Watcher watcher;
    Marrow::EventSignaler signaller(&window, QEvent::User);
    signaller.EventOccurred.connect(&watcher, &Watcher::OnEvent);

    QEvent user(QEvent::User);
    QCoreApplication::sendEvent(&window, &user); // watcher.OnEvent(&window, &user)
    QEvent other(QEvent::MaxUser);
    QCoreApplication::sendEvent(&window, &other); // another type: no call
    // watcher.seen() == 1
    //! [events]
    return check("events", QString::number(watcher.seen()), QStringLiteral("1"))
        && check("events", QString::number(watcher.last()), QString::number(QEvent::User));
}
