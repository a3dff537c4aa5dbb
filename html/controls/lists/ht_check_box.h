#pragma once

#include "html/controls/lists/button_caption.h"
#include "platform/widgets/check_box.h"

// A check box whose caption is HTML: the caption, wrapped in <div class="checkbox">, is
// one document drawn in (21, 3, Width - 1, Height - 1) right of the check glyph; the
// wrapper's :checked follows the box's state. HTMLHint is shown as an HTML balloon hint
// while the mouse is over the box. The whole box is drawn off screen and copied.
//
// Mouse moves reach the caption in client coordinates (hover, link cursors); presses and
// releases only toggle the box.
class THtCheckBox : public TCheckBox
{
public:
    explicit THtCheckBox(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtCheckBox() override;

    // Read when the document is next built.
    TStrings& Styles() { return fCaption.Styles; }
    void SetStyles(const TStrings& Value) { fCaption.Styles.Assign(Value); }
    // Taken at the first showing of the hint.
    TStrings& HTMLHint() { return fCaption.HTMLHint; }
    void SetHTMLHint(const TStrings& Value) { fCaption.HTMLHint.Assign(Value); }
    const TGetUrlEvent& OnGetURL() const { return fCaption.OnGetURL; }
    void SetOnGetURL(TGetUrlEvent Value) { fCaption.OnGetURL = std::move(Value); }
    bool Transparent() const { return fCaption.Transparent; }
    void SetTransparent(bool Value);

    // The caption document; null before the first paint.
    THtDocument* Doc() const { return fCaption.Doc.get(); }
    const QString& LastCaption() const { return fCaption.LastCaption; }
    // The hint; null before its first showing.
    THtBalloonHint* BHint() const { return fCaption.BHint.get(); }

    void ShowHTMLHint() { fCaption.ShowHTMLHint(); }
    void PrepareDoc();

    // What the glyph and the caption's document need however crowded a layout is: the
    // caption on one line, or as wide as its widest word when it wraps its words.
    QSize minimumSizeHint() const override;

protected:
    void Toggle() override;
    void AfterSetState() override;
    void Paint() override;
    void MouseMove(int32_t X, int32_t Y) override;
    void MouseEnter() override;
    void MouseLeave() override;

    void PaintButton();

private:
    void Mirror();

    THtButtonCaption fCaption{*this, QStringLiteral("checkbox")};
};
