/*
 * Steps colour, number and image animations and hands out the values they produce. For colours and
 * numbers, Start stores the end points and takes a first step of one hundredth; after that
 * NextStep turns the step time into a step count and StepValue advances Position, the record of
 * progress, until it is exactly 1. Values leave through SetValue, which prefers Setter to the
 * Value pointer. Image animations keep no position and just forward the step time to their frame
 * procedure.
 */
#include "html/markup/css/animation.h"

#include "platform/runtime/rounding.h"

#include <atomic>
#include <cmath>
#include <numbers>

uint32_t ReadAnimatedValue(const uint32_t& cell)
{
    // atomic_ref needs a non-const object, hence the cast; the load does not modify the cell.
    // Relaxed order keeps the value whole but orders no other memory around it.
    return std::atomic_ref<uint32_t>(const_cast<uint32_t&>(cell)).load(std::memory_order_relaxed);
}

float ReadAnimatedValue(const float& cell)
{
    return std::atomic_ref<float>(const_cast<float&>(cell)).load(std::memory_order_relaxed);
}

void WriteAnimatedValue(uint32_t& cell, uint32_t value)
{
    std::atomic_ref<uint32_t>(cell).store(value, std::memory_order_relaxed);
}

void WriteAnimatedValue(float& cell, float value)
{
    std::atomic_ref<float>(cell).store(value, std::memory_order_relaxed);
}

bool TAnimatedProperty::NextStep(int32_t StepTime)
{
    // A step that takes no time cannot divide the duration.
    if (!Active() || StepTime <= 0)
        return false;
    // Integer division: 200 ms in steps of 15 ms gives 13 steps, while 10 ms in steps of 16 ms
    // gives 0 and jumps to the end.
    const int32_t steps = AllTime / StepTime;
    if (steps <= 0) {
        SetEndValue();
        Position = 1;
        return true;
    }
    return StepValue(steps);
}

// Colour

void TAnimatedColor::Start(uint32_t AStartValue, uint32_t AEndValue, int32_t ATime, uint32_t* AValue)
{
    StartValue = AStartValue;
    EndValue = AEndValue;
    AllTime = ATime;
    Value = AValue;
    SetValue(StartValue);
    Position = 0;
    StepValue(100);
}

bool TAnimatedColor::StepValue(int32_t AllSteps)
{
    // The step index is recovered from Position, so StepTime may change between calls. With 10
    // steps and Position 0.5, n is 5: a channel going from 0 to 200 is written as 100 and Position
    // becomes 0.6.
    const int64_t n = RoundHalfEven(static_cast<double>(AllSteps) * Position);
    if (n > AllSteps) {
        SetValue(EndValue);
        Position = 1;
        return true;
    }
    Position = static_cast<float>(static_cast<double>(n + 1) / AllSteps);
    if (Position >= 1) {
        // The last step ends on the end colour itself, not one step short of it.
        Position = 1;
        SetValue(EndValue);
        return true;
    }
    uint32_t color = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int32_t from = static_cast<int32_t>((StartValue >> shift) & 0xFF);
        const int32_t to = static_cast<int32_t>((EndValue >> shift) & 0xFF);
        const int32_t channel = from - MulDiv(from - to, static_cast<int32_t>(n), AllSteps);
        color |= static_cast<uint32_t>(channel & 0xFF) << shift;
    }
    SetValue(color);
    return true;
}

void TAnimatedColor::SetValue(uint32_t AValue)
{
    if (Setter)
        Setter(AValue);
    else if (Value)
        WriteAnimatedValue(*Value, AValue);
}

bool TAnimatedColor::Same(const TAbstractAnimation* A) const
{
    // Two properties that happen to move between the same colours are different things.
    const auto* other = dynamic_cast<const TAnimatedColor*>(A);
    return other && other->Value == Value && other->StartValue == StartValue
           && other->EndValue == EndValue;
}

// Float

void TAnimatedFloat::Start(float AStartValue, float AEndValue, int32_t ATime, float* AValue)
{
    StartValue = AStartValue;
    EndValue = AEndValue;
    Value = AValue;
    if (std::fabs(static_cast<double>(EndValue) - StartValue) < 0.00001) {
        SetValue(EndValue);
        // This makes Active false, so AllTime is not needed and keeps its old value.
        Position = 1;
        return;
    }
    AllTime = ATime;
    SetValue(StartValue);
    Position = 0;
    StepValue(100);
}

bool TAnimatedFloat::StepValue(int32_t AllSteps)
{
    const double a = static_cast<double>(AllSteps) * Position;
    // Position is not rounded to whole steps here. Start leaves it at 0.01, so ten steps run 0.11,
    // 0.21 and on to 1.01; Active tests for exactly 1 and stays true, and the next call ends the
    // animation here.
    if (a > AllSteps) {
        SetValue(EndValue);
        Position = 1;
        return true;
    }
    const double b = a / AllSteps;
    const double distance = static_cast<double>(EndValue) - StartValue;
    // Easing runs ahead of linear: at b = 0.5 progress is 0.7, so 0 to 100 gives 70. The sine term
    // is 0 at both ends. Timing values other than tmEase move linearly.
    const double progress = Timing == tmEase ? b + std::sin(std::numbers::pi * b) / 5 : b;
    SetValue(static_cast<float>(StartValue + distance * progress));
    Position = static_cast<float>((a + 1) / AllSteps);
    if (Position == 1)
        SetValue(EndValue);
    return true;
}

void TAnimatedFloat::SetValue(float AValue)
{
    // Uses the StartValue and EndValue fields, so both must be set before the first call. From 0
    // to 100, a value of 99.5 is written as 100.
    const double toEnd = std::fabs(static_cast<double>(AValue) - EndValue);
    if (toEnd < std::fabs(static_cast<double>(StartValue) - EndValue) / 100)
        AValue = EndValue;
    if (Setter)
        Setter(AValue);
    else if (Value)
        WriteAnimatedValue(*Value, AValue);
}

bool TAnimatedFloat::Same(const TAbstractAnimation* A) const
{
    const auto* other = dynamic_cast<const TAnimatedFloat*>(A);
    return other && other->Value == Value
           && std::fabs(static_cast<double>(other->EndValue) - EndValue) <= 0.1;
}

// Image

bool TAnimatedImage::NextStep(int32_t StepTime)
{
    return NextFrameProc ? NextFrameProc(StepTime) : false;
}

bool TAnimatedImage::Same(const TAbstractAnimation* A) const
{
    const auto* other = dynamic_cast<const TAnimatedImage*>(A);
    return other && other->NextFrameProc == NextFrameProc;
}
