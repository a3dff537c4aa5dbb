#pragma once

#include "platform/forms/form.h"

#include <QString>

class TButton;
class TPanel;

namespace framework {

// The form a dialog frame is shown in: the frame's host frame fills the client area
// above a bottom panel with "OK" (modal result OK) and "Отмена" (modal result Cancel).
// FrameClassName names the settings its size is kept under.
class TDialogForm : public TForm
{
public:
    explicit TDialogForm(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);

    static constexpr int32_t ClientWidth = 692;
    static constexpr int32_t ClientHeight = 498;

    // Sets the size from the settings <FrameClassName>.FORM.WIDTH and .HEIGHT (the
    // form's own size where a setting is missing), or stores the size there.
    void LoadSize();
    void SaveSize();

    QString FrameClassName;
    TPanel* BottomPanel = nullptr;
    TButton* OKButton = nullptr;
    TButton* CancelButton = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    // Places the bottom panel, its buttons and the host frame for the client size.
    void AlignControls();
};

} // namespace framework
