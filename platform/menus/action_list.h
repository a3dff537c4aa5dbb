#pragma once

#include "platform/components/component.h"

#include <QAction>
#include <QKeySequence>
#include <QString>
#include <cstdint>
#include <functional>

class TCustomImageList;
class TActionList;

// Whether an action list's actions answer their shortcuts and updates: normal, or
// suspended while their page is not shown.
enum TActionListState : uint8_t { asNormal, asSuspended };

// A keyboard shortcut; an empty sequence for none.
using TShortCut = QKeySequence;

// The shortcut a text names ("Ctrl+S", "Shift+F5", "F5"); none for an empty text or one
// that names no key.
TShortCut TextToShortCut(const QString& Text);

// A command with a caption, hint, image and shortcut, on a Qt action. Its shortcut works
// while a visible, enabled widget it is added to sits in the active window (a tool
// button takes its action so). Triggering it, by shortcut or by code, calls OnExecute
// unless its action list is suspended; anything OnExecute raises goes to the
// application's error handler. An action made with a list as owner belongs to that list.
class TAction : public QAction, public TComponent
{
public:
    explicit TAction(TComponent* AOwner = nullptr);
    ~TAction() override;

    QString Caption() const { return text(); }
    void SetCaption(const QString& Value) { setText(Value); }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& Value);
    // The index of the action's image in its list's images; -1 for none.
    int32_t ImageIndex() const { return fImageIndex; }
    void SetImageIndex(int32_t Value) { fImageIndex = Value; }
    TShortCut ShortCut() const { return shortcut(); }
    void SetShortCut(const TShortCut& Value) { setShortcut(Value); }
    // The list the action belongs to: its owner when that is one.
    TActionList* ActionList() const;

    std::function<void(TObjectBase* Sender)> OnExecute;
    // Calls OnExecute with the action, unless the list is suspended or there is none;
    // true when it was called.
    virtual bool Execute();

private:
    int32_t fImageIndex = -1;
};

// The kit's action list: a component that holds a window's actions (those made with it
// as owner, freed with it) and the images they show. Frames suspend it while their page
// is not shown, and its actions then do nothing.
class TActionList : public TComponent
{
public:
    explicit TActionList(TComponent* AOwner = nullptr) : TComponent(AOwner) {}

    TActionListState State() const { return fState; }
    void SetState(TActionListState Value) { fState = Value; }
    // Not owned; null for none.
    TCustomImageList* Images() const { return fImages; }
    void SetImages(TCustomImageList* Value) { fImages = Value; }
    // The actions of the list, in the order they were made.
    int32_t ActionCount() const;
    TAction* Actions(int32_t Index) const;

private:
    TActionListState fState = asNormal;
    TCustomImageList* fImages = nullptr;
};
