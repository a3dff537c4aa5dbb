#pragma once

#include "html/controls/lists/button_caption.h"
#include "platform/widgets/radio_button.h"

// A radio button whose caption is HTML: the caption, wrapped in <div class="radio">, is
// one document drawn in (20, 0, Width, Height) right of the radio glyph; the wrapper's
// :checked follows Checked. HTMLHint is shown as an HTML balloon hint while the mouse is
// over the button. The whole button is drawn off screen and copied.
//
// Mouse moves reach the caption in client coordinates (hover, link cursors); presses and
// releases only check the button.
class THtRadioButton : public TRadioButton
{
public:
    explicit THtRadioButton(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtRadioButton() override;

    // Read when the document is next built.
    TStrings& Styles() { return fCaption.Styles; }
    void SetStyles(const TStrings& Value) { fCaption.Styles.Assign(Value); }
    // Taken at the first showing of the hint.
    TStrings& HTMLHint() { return fCaption.HTMLHint; }
    void SetHTMLHint(const TStrings& Value) { fCaption.HTMLHint.Assign(Value); }
    const TGetUrlEvent& OnGetURL() const { return fCaption.OnGetURL; }
    void SetOnGetURL(TGetUrlEvent Value) { fCaption.OnGetURL = std::move(Value); }
    bool Transparent() const { return fCaption.Transparent; }
    void SetTransparent(bool Value) { fCaption.Transparent = Value; }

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
    void AfterSetChecked() override;
    void Paint() override;
    void MouseMove(int32_t X, int32_t Y) override;
    void MouseEnter() override;
    void MouseLeave() override;

    void PaintButton();
    // The platform style's radio glyph in (0, 0, 16, 16), in the first state that holds of
    // disabled, pressed, hot and normal.
    void DrawRadioStyled(TCanvas& Canvas);

private:
    THtButtonCaption fCaption{*this, QStringLiteral("radio")};
};
