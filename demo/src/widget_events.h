#pragma once

#include <QEvent>
#include <QObject>
#include <functional>

// Hands the events of one type that reach a widget to a handler of the window, just
// before the widget handles them itself (the filter never eats an event). It lives as
// long as the widget.
class TWidgetEventHook : public QObject
{
public:
    TWidgetEventHook(QObject* Target, QEvent::Type Type, std::function<void(QEvent*)> Handler)
        : QObject(Target), fType(Type), fHandler(std::move(Handler))
    {
        Target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        if (E->type() == fType)
            fHandler(E);
        return QObject::eventFilter(Watched, E);
    }

private:
    QEvent::Type fType;
    std::function<void(QEvent*)> fHandler;
};
