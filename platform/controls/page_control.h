#pragma once

#include "platform/controls/win_control.h"

#include <QTabWidget>

// The kit's page control: a set of pages with one tab each, on Qt's tab widget. The
// class registry knows it as "TPageControl".
//
// The page control is its own widget and its own control: Widget() is the control.
class TPageControl : public QTabWidget, public TWinControl
{
public:
    explicit TPageControl(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~TPageControl() override;
};
