#pragma once

#include "html/engine/document/document_ptr.h"
#include "html/engine/dom/engine_globals.h"
#include "platform/components/strings_property.h"
#include "platform/widgets/balloon_hint.h"

#include <QString>
#include <memory>


// A balloon hint whose Description is HTML: the description, headed by the Title in bold
// when there is one (HTML too), becomes a document of its own, laid out to size the
// popup and drawn inside the balloon's shape. Every control
// of the library owns one for the title of the element under the mouse.
//
// The balloon is drawn as with platform styles on and no hint colours from the style:
// a rounded body with a stem towards the point, a vertical gradient, a grey border and
// grey text, and the image column when the hint has an image.
class THtBalloonHint : public TBalloonHint
{
public:
    explicit THtBalloonHint(TComponent* AOwner = nullptr);
    ~THtBalloonHint() override;

    // CSS lines parsed into the document after the built-in sheet; they take effect when
    // the document is next built (after a change of Description).
    TStrings& Styles() { return fStyles; }
    void SetStyles(const TStrings& Value) { fStyles.Assign(Value); }

    // Resolves the URLs of the description's images and style sheets.
    TGetUrlEvent OnGetURL;

    // The document of the description; null until first needed.
    THtDocument* Doc() const { return fDoc.get(); }
    // Builds the document from Description unless it was built from the same text.
    void PrepareDoc();

protected:
    void SetHintSize(TCustomHintWindow* Window) override;
    void PaintHint(TCustomHintWindow* Window) override;

private:
    QString LastDescription;
    TStrings fStyles;
    THtDocumentPtr fDoc;
};
