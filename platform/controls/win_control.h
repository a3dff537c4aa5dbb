#pragma once

#include "platform/components/component.h"
#include "platform/controls/align.h"
#include "platform/runtime/geometry.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
class TPopupMenu;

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
    // Shows or hides the control on its parent (hidden, it takes no focus and no keys: a
    // focus it had moves on).
    void SetVisible(bool Value);

    // Place and size in the parent's client coordinates; for a form shown as a window its
    // outer frame on the screen, as the platform measured forms (OuterBounds).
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

    // The help text shown when the mouse rests on the control (its tool tip); messages
    // about the control name it by this text too.
    const QString& Hint() const { return fHint; }
    void SetHint(const QString& Value);
    // The control's place in the tab order among its siblings; -1 until set.
    int32_t TabOrder() const { return fTabOrder; }
    void SetTabOrder(int32_t Value);

    // How the control docks in its parent (AlignControls). A change, and later changes of
    // the parent's size or of the control's bounds, lay the parent's docked controls out
    // again.
    TAlign Align() const { return fAlign; }
    void SetAlign(TAlign Value);

    // The menu a right click (or the menu key) on the control pops up; not owned. It
    // fires the menu's OnPopup first; null pops up nothing.
    TPopupMenu* PopupMenu() const;
    void SetPopupMenu(TPopupMenu* Value);

    // Whether the control's class publishes a property of that name (ASCII case
    // ignored): its widget's Qt properties, Name, the kit's own properties
    // (KitProperties) and the parts of the font ("Font.Size").
    bool HasProperty(const QString& PropName) const;
    // Sets a published property from text as the kit does (see WriteProperty); false,
    // the property unchanged, when there is none of that name that can be written or
    // the text does not convert to its type.
    bool SetPropertyText(const QString& PropName, const QString& Text);
    // Sets a published property from text: Name; a dotted name, whose first part names
    // an object property (only "Font": "Font.Name", "Font.Size" in points, "Font.Height"
    // in pixels, "Font.Color", "Font.Style" as a set of fsBold, fsItalic, fsUnderline,
    // fsStrikeOut); the kit's own properties of the class (SetKitProperty); then the
    // widget's Qt properties (SetPublishedProperty's conversions). False, and nothing
    // changed, when the control has no such writable property; a text that does not
    // convert raises EConvertError with the conversion's message.
    bool WriteProperty(const QString& PropName, const QString& Text);

    // The kit's own published properties of the class that are no Qt property of the
    // widget. The base has the bounds (Left, Top, Width, Height), Hint, Color and
    // TabOrder; classes add theirs (Caption, Text, Checked, ...).
    virtual QStringList KitProperties() const;

protected:
    // Whether the bounds of the control, when it is a window, are its outer frame (a
    // form's) rather than its client area.
    virtual bool OuterBounds() const { return false; }
    // Sets one of KitProperties() from text; conversions raise EConvertError (see the
    // Property... helpers of published_properties.h). A class that adds properties
    // handles its own and passes the rest on to its base.
    virtual void SetKitProperty(const QString& PropName, const QString& Text);
    // Controls whose height follows their font take it again after a change of font.
    virtual void FontChanged() {}

private:
    struct TGuard;
    std::unique_ptr<TGuard> fWidget;
    bool fOwnsWidget;
    QString fHint;
    int32_t fTabOrder = -1;
    QString fClassName = QStringLiteral("TWinControl");
    TAlign fAlign = alNone;
    // What watches the parent for docking and the widget for its context menu.
    struct TDocking;
    std::unique_ptr<TDocking> fDocking;
    TDocking& Docking();
};
