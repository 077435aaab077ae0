// SPDX-FileCopyrightText: 2026 The Marrow developers
// SPDX-License-Identifier: MIT

#pragma once

#include <Marrow/MarrowExport.h>

#include <Spindle/sigslot.h>

#include <QtCore/QEvent>
#include <QtCore/QObject>
#include <QtCore/QString>

namespace Marrow {

/// Watches one object (the subject) for events of one type and hands each of them, before
/// the subject sees it and without consuming it, to the receivers of EventOccurred.
///
/// The signaller installs itself on the subject as an event filter. It owns neither the
/// subject nor the receivers; it has no parent, and whoever creates it deletes it, before or
/// after the subject. Create, use and delete it on the subject's thread.
///
/// @snippet events.cpp receiver
/// @snippet events.cpp events
class MARROW_EXPORT EventSignaler : public QObject
{
    Q_OBJECT

public:
    /// The signal of watched events: the object an event was delivered to, and the event.
    ///
    /// The event is Qt's, valid during the call only. Receivers run synchronously inside
    /// Qt's event delivery, in connection order.
    /// When the signaller dies, each receiver is told once per connection.
    sigslot::signal2<QObject *, QEvent *, sigslot::single_threaded> EventOccurred;

    /// Watches @p subject for events of @p type. A null subject watches nothing, unless a
    /// client installs the signaller as an event filter on an object itself.
    EventSignaler(QObject *subject, QEvent::Type type);
    /// Stops watching the subject; each receiver is told once per connection.
    ~EventSignaler() override;

    /// Emits EventOccurred(watched, event) for events of the watched type and never filters
    /// an event out: the result is always false. Other events pass untouched. The signaller
    /// is not bound to its subject: an object it is installed on is passed on as @p watched.
    bool eventFilter(QObject *watched, QEvent *event) override;

#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
    // Qt 5's Q_OBJECT declares it (deprecated); Qt 6 dropped it. Qt 6 reads the source text
    // as UTF-8 in tr() itself.
    /// The same as tr(sourceText, disambiguation, n).
    static QString trUtf8(const char *sourceText, const char *disambiguation = nullptr, int n = -1)
    {
        return staticMetaObject.tr(sourceText, disambiguation, n);
    }
#endif

private Q_SLOTS:
    void SubjectDestroyed();

private:
    // Defined and exported because they belong to the product's fixed binary interface, and
    // private so that no client can copy or assign a signaller. A copy watches nothing and
    // has no receivers; assignment changes nothing.
    EventSignaler(const EventSignaler &other);
    void operator=(const EventSignaler &other);

    QEvent::Type EventType;
    QObject *Subject;
};

} // namespace Marrow
