#pragma once

#include <utility>

// Runs the function when the scope ends, also when an exception passes.
template <class F>
class TOnExit
{
public:
    explicit TOnExit(F f) : fF(std::move(f)) {}
    ~TOnExit() { fF(); }
    TOnExit(const TOnExit&) = delete;
    TOnExit& operator=(const TOnExit&) = delete;

private:
    F fF;
};
