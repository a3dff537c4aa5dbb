#pragma once

#include "platform/controls/component.h"
#include "platform/runtime/geometry.h"

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;

// A windowed control of the platform kit: a component over a widget. It either makes
// its widget and frees it at its end, or stands for a widget that someone else owns (a
// host window, a form). Qt frees a widget with its parent widget; a control whose widget
// went that way has none any more: its operations do nothing and its reads give 0.
//
// Code that must not see Qt's widget classes (the document engine) works with controls
// through this class and its kin; the widget is there for code on the Qt side.
class TWinControl : public TComponent
{
public:
    // Stands for Widget; frees it at the end when OwnsWidget.
    TWinControl(QWidget* Widget, TComponent* AOwner, bool OwnsWidget);
    ~TWinControl() override;

    QWidget* Widget() const;
    // The control that stands for the widget; null for a widget no control stands for.
    static TWinControl* ControlOf(const QWidget* Widget);

    // The class the control was made as ("TEdit"); set by the class registry.
    const QString& ClassName() const { return fClassName; }
    void SetClassName(const QString& Value) { fClassName = Value; }
    // The name is also the widget's object name.
    void SetName(const QString& Value) override;

    // The control whose widget holds this one's; null for a window of its own.
    TWinControl* Parent() const;
    // Puts the widget on Value's widget (keeping its place and size) and shows it; null
    // takes it off. The owner stays.
    void SetParent(TWinControl* Value);
    // The controls placed on this one, in the order of their widgets.
    std::vector<TWinControl*> Controls() const;

    // Place and size in the parent's client coordinates.
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    TRect BoundsRect() const;
    void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
    void SetLeft(int32_t Value) { SetBounds(Value, Top(), Width(), Height()); }
    void SetTop(int32_t Value) { SetBounds(Left(), Value, Width(), Height()); }
    void SetWidth(int32_t Value) { SetBounds(Left(), Top(), Value, Height()); }
    void SetHeight(int32_t Value) { SetBounds(Left(), Top(), Width(), Value); }

    // The font by family name and character height in pixels.
    void SetFont(const QString& Name, int32_t Height);

    // Whether the control's class publishes a property of that name (ASCII case
    // ignored): its widget's Qt properties, and Name.
    bool HasProperty(const QString& PropName) const;
    // Sets a published property from text as the kit does (see SetPublishedProperty);
    // false, the property unchanged, when there is none of that name that can be
    // written or the text does not convert to its type.
    bool SetPropertyText(const QString& PropName, const QString& Text);

protected:
    // Controls whose height follows their font take it again after a change of font.
    virtual void FontChanged() {}

private:
    struct TGuard;
    std::unique_ptr<TGuard> fWidget;
    bool fOwnsWidget;
    QString fClassName = QStringLiteral("TWinControl");
};
