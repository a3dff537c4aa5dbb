#pragma once

#include "platform/controls/win_control.h"

#include <QWidget>

// The kit's frame: a plain container control. The controls made with it as their owner
// and placed on it travel with it as one piece, so that a window can take the whole
// frame in (SetParent) and give it back. It draws nothing of its own.
//
// The frame is its own widget and its own control: Widget() is the frame. Freed as a
// component it takes its widget with it; freed by Qt as the child of a freed widget it
// leaves its owner's components as well.
class TFrame : public QWidget, public TWinControl
{
public:
    explicit TFrame(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TFrame() override;
};
