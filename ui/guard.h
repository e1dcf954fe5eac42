#pragma once
#include "data/dberror.h"
#include "ui/messages.h"

#include <QObject>
#include <exception>
#include <type_traits>
#include <utility>

// Every event handler runs through the guard: an error from the database (or any other
// exception) is shown in the standard error box with its text (a server refusal the program
// explains: in Russian, caption "Ошибка", the server's text as detail) and the handler stops
// there.
// Exceptions never cross Qt's own frames.
template <class F>
bool guarded(F&& handler)
{
    try {
        std::forward<F>(handler)();
        return true;
    } catch (const DbError& e) {
        if (e.detail().isEmpty())
            msg::showError(e.text());
        else
            msg::serverRefusal(e.text(), e.detail());
    } catch (const std::exception& e) {
        msg::showError(QString::fromUtf8(e.what()));
    }
    return false;
}

// Connects a signal to a handler member through the guard. The handler may take the signal's
// arguments or none.
template <class Sender, class Signal, class Receiver, class Handler>
QMetaObject::Connection on(Sender* sender, Signal signal, Receiver* receiver, Handler handler)
{
    return QObject::connect(sender, signal, receiver, [receiver, handler](auto&&... args) {
        guarded([&] {
            if constexpr (std::is_invocable_v<Handler, Receiver*, decltype(args)...>)
                (receiver->*handler)(std::forward<decltype(args)>(args)...);
            else
                (receiver->*handler)();
        });
    });
}
