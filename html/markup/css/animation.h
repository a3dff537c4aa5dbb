#pragma once

#include "html/markup/strings/enum_names.h"

#include <cstdint>
#include <functional>

// The CSS timing function of a transition.
enum TCSSTiming : uint8_t { tmEase, tmEaseIn, tmEaseOut, tmEaseInOut, tmLinear };
inline constexpr const char* CSSTimingNames[] = {"tmEase", "tmEaseIn", "tmEaseOut", "tmEaseInOut",
                                                 "tmLinear"};
inline constexpr TEnumInfo CSSTimingInfo{"TCSSTiming", CSSTimingNames};

using TColorSetter = std::function<void(uint32_t)>;
using TFloatSetter = std::function<void(float)>;

// Animated values are written by the animation thread while the window thread reads
// them; both sides go through these, so that no reader sees a half-written value.
uint32_t ReadAnimatedValue(const uint32_t& cell);
float ReadAnimatedValue(const float& cell);
void WriteAnimatedValue(uint32_t& cell, uint32_t value);
void WriteAnimatedValue(float& cell, float value);

// One running animation. The owner steps it with the elapsed time; it computes values
// and writes them, and leaves locking, repainting and restyling to the owner, which the
// flags NeedRecalc and ChangeStyle tell what a step changes.
class TAbstractAnimation
{
public:
    virtual ~TAbstractAnimation() = default;

    virtual bool Active() const = 0;
    // Advances by one step of StepTime milliseconds; whether anything happened.
    virtual bool NextStep(int32_t StepTime) = 0;
    // Whether A animates the same thing, so that A may replace this one.
    virtual bool Same(const TAbstractAnimation* A) const = 0;

    void* Element = nullptr; // the element animated; set and read by the owner
    bool NeedRecalc = false; // a step changes layout
    bool ChangeStyle = false; // a step changes style
    TCSSTiming Timing = tmEase;
};

// A property moving from a start to an end value; Position runs from 0 to exactly 1.
// A step time that does not fit into the duration at least once ends the animation.
class TAnimatedProperty : public TAbstractAnimation
{
public:
    bool Active() const override { return Position != 1; }
    bool NextStep(int32_t StepTime) override;
    // Moves one step of AllSteps towards the end.
    virtual bool StepValue(int32_t AllSteps) = 0;

    int32_t AllTime = 0; // duration in milliseconds
    int32_t Steps = 0;
    float Position = 0;

protected:
    virtual void SetEndValue() = 0;
};

// An ARGB colour; the four channels move linearly whatever the timing.
class TAnimatedColor : public TAnimatedProperty
{
public:
    // Starts at AStartValue and moves to AEndValue in ATime milliseconds, writing into
    // AValue (or through Setter when one is assigned).
    void Start(uint32_t AStartValue, uint32_t AEndValue, int32_t ATime, uint32_t* AValue);
    bool StepValue(int32_t AllSteps) override;
    void SetValue(uint32_t AValue);
    // The same target with the same start and end colours.
    bool Same(const TAbstractAnimation* A) const override;

    uint32_t StartValue = 0;
    uint32_t EndValue = 0;
    uint32_t* Value = nullptr;
    TColorSetter Setter;

protected:
    void SetEndValue() override { SetValue(EndValue); }
};

// A number, moving linearly or, with tmEase, along start + (end - start) * (b + sin(pi b) / 5).
// A value within one percent of the way from the end is written as the end value.
class TAnimatedFloat : public TAnimatedProperty
{
public:
    // As TAnimatedColor::Start; values less than 0.00001 apart finish at once.
    void Start(float AStartValue, float AEndValue, int32_t ATime, float* AValue);
    bool StepValue(int32_t AllSteps) override;
    void SetValue(float AValue);
    // The same target, with an end value within 0.1.
    bool Same(const TAbstractAnimation* A) const override;

    float StartValue = 0;
    float EndValue = 0;
    float* Value = nullptr;
    TFloatSetter Setter;

protected:
    void SetEndValue() override { SetValue(EndValue); }
};

// A frame step bound to the object it steps: Code(Data, StepTime) advances the frames by
// StepTime milliseconds and tells whether the picture changed. Two procedures are equal
// when both the code and the object are.
struct TNextFrameProc
{
    bool (*Code)(void* Data, int32_t StepTime) = nullptr;
    void* Data = nullptr;

    explicit operator bool() const { return Code != nullptr; }
    bool operator()(int32_t StepTime) const { return Code(Data, StepTime); }
    bool operator==(const TNextFrameProc&) const = default;

    // The procedure that calls (object->*Method)(StepTime).
    template <class T, bool (T::*Method)(int32_t)>
    static TNextFrameProc Of(T* object)
    {
        return {[](void* data, int32_t stepTime) { return (static_cast<T*>(data)->*Method)(stepTime); },
                object};
    }
};

// Forwards the clock to an animated image; never ends by itself.
class TAnimatedImage : public TAbstractAnimation
{
public:
    bool Active() const override { return true; }
    bool NextStep(int32_t StepTime) override;
    // The same frame procedure on the same image.
    bool Same(const TAbstractAnimation* A) const override;

    TNextFrameProc NextFrameProc;
};
