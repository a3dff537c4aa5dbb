#pragma once

#include "html/controls/common/balloon_hint.h"
#include "html/engine/document/document.h"
#include "platform/components/strings_property.h"
#include "platform/graphics/system_colors.h"
#include "platform/runtime/geometry.h"

#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class QAbstractButton;
class QPainter;
class TCanvas;

// What the HTML check box and radio button share: the caption as a document inside a
// wrapper div of the button's class ("checkbox" or "radio") whose :checked follows the
// button, the picture of the button drawn off screen (background, glyph, caption, focus
// rectangle), and the HTML hint shown while the mouse is over the button.
//
// The document is built at the first paint and again at the first paint after a change
// of caption; the style lines, WordWrap, the font, the colour and Transparent are read
// only then.
class THtButtonCaption
{
public:
    THtButtonCaption(QAbstractButton& Button, QString WrapperClass);
    ~THtButtonCaption();

    TGetUrlEvent OnGetURL;
    QString LastCaption;
    TStrings Styles;
    TStrings HTMLHint;
    // The caption has no background of its own: the button's background shows through.
    bool Transparent = false;
    std::unique_ptr<THtBalloonHint> BHint; // made at the first hint
    THtDocumentPtr Doc;

    // Builds the document unless it was built from the same caption. A new document
    // starts with the wrapper's :checked as Checked says.
    void PrepareDoc(bool WordWrap, bool Checked, TColor Color);
    // The size the caption's document needs (builds it first, as PrepareDoc): on one
    // line, or as wide as its widest word when it wraps its words. Measured again only
    // for a new document.
    QSize ContentSize(bool WordWrap, bool Checked, TColor Color);
    // Sets the wrapper's :checked and restyles (when there is a document).
    void MirrorChecked(bool Checked);
    // Draws the button at (0, 0) of Target: the parent's background, the glyph in (0, 0,
    // 16, 16), the caption in CaptionRect and, when the button has the focus, the focus
    // rectangle.
    void PaintButton(QPainter& Target, const std::function<void(TCanvas&)>& DrawGlyph, const TRect& CaptionRect,
                     const TRect& FocusRect, bool WordWrap, bool Checked, TColor Color);
    // Shows HTMLHint as a balloon for the button, unless it is empty. The hint's text is
    // taken at the first showing only.
    void ShowHTMLHint();
    // The mouse leaves the button: the hover ends and the hint goes.
    void MouseLeave();
    // Client coordinates: the document subtracts the place it was drawn at.
    void MouseMove(int32_t X, int32_t Y);

private:
    QAbstractButton& fButton;
    QString fWrapperClass;
    // The document ContentSize measured, for what caption, and its answer.
    const THtDocument* fMeasuredDoc = nullptr;
    QString fMeasuredCaption;
    QSize fContentSize;
};
