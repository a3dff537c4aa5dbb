#pragma once

#include "html/markup/strings/object_list.h"
#include "platform/lists/object_base.h"

#include <memory>
#include <type_traits>

// Objects of any class that live as long as a report. The list owns them and frees them
// on Clear and with itself, in the order they came. An object of a class outside
// TObjectBase is kept inside a holder, so the list's items are the holders, not it.
class THtReportObjects : public THtObjectList<TObjectBase>
{
public:
    THtReportObjects() : THtObjectList<TObjectBase>(true) {}

    // Takes O over and answers it; nil adds nothing.
    template <class T>
    T* Own(std::unique_ptr<T> O)
    {
        T* object = O.get();
        if (!object)
            return nullptr;
        if constexpr (std::is_base_of_v<TObjectBase, T>)
            Add(std::unique_ptr<TObjectBase>(std::move(O)));
        else
            Add(std::unique_ptr<TObjectBase>(std::make_unique<THeld<T>>(std::move(O))));
        return object;
    }

private:
    template <class T>
    struct THeld : TObjectBase
    {
        explicit THeld(std::unique_ptr<T> O) : Object(std::move(O)) {}
        std::unique_ptr<T> Object;
    };
};
