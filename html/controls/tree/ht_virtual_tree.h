#pragma once

#include "html/engine/document/document.h"
#include "platform/components/strings_property.h"
#include "platform/virtual_tree/virtual_tree.h"

#include <QObject>
#include <QString>
#include <memory>

// A virtual string tree whose cell texts and hints may be HTML. With HTML on, a cell text
// that contains "<" is parsed into the tree's one shared document and drawn into its cell;
// plain texts are drawn by the tree, vertically centred; with HTMLMultiline on too, a
// node is as high as the laid-out HTML of its tallest column. Texts containing "<" are
// never shortened. Hints are drawn as HTML by THtVirtualTreeHintWindow.
//
// The shared document is parsed again for every cell just before it is measured or drawn,
// so it holds whatever cell came last. The tree is not its Control; a repaint it asks for
// by itself (a transition, an animated image) repaints the tree's viewport.
class THtVirtualTree : public TVirtualStringTree
{
    Q_OBJECT
    Q_PROPERTY(bool HTML READ HTML WRITE SetHTML)
    Q_PROPERTY(bool HTMLMultiline READ HTMLMultiline WRITE SetHTMLMultiline)
    Q_PROPERTY(QString Styles READ StylesText WRITE SetStylesText)

public:
    explicit THtVirtualTree(TComponent* AOwner = nullptr, QWidget* Parent = nullptr);
    ~THtVirtualTree() override;

    bool HTML() const { return fHTML; }
    void SetHTML(bool Value);
    bool HTMLMultiline() const { return fMultiline; }
    void SetHTMLMultiline(bool Value);
    // Assigning copies the lines: a document made later takes them, the one that exists
    // keeps what it has.
    TStrings& Styles() { return fStyles; }
    void SetStyles(const TStrings& Value) { fStyles.Assign(Value); }
    QString StylesText() const { return fStyles.Text(); }
    void SetStylesText(const QString& Value) { fStyles.SetText(Value); }
    // Setting one also gives it to the shared document when that exists.
    const TGetUrlEvent& OnGetUrl() const { return fOnGetURL; }
    void SetOnGetUrl(TGetUrlEvent Value);
    const TGetImageEvent& OnGetImage() const { return fOnGetImage; }
    void SetOnGetImage(TGetImageEvent Value);

    // The shared document; null until a cell first needs it.
    THtDocument* Doc() const { return fDoc.get(); }
    void CreateDoc();

    // The height and text-drawing operations, public so that a descendant's own
    // measuring and drawing can run them as their base.
    void MeasureItemHeight(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t& NodeHeight) override;
    void DrawCellText(TVTPaintInfo& PaintInfo, const QString& Text, const TRect& CellRect,
                      uint32_t DrawFormat) override;

protected:
    QString ShortenCellText(TCanvas* TargetCanvas, TVirtualNode* Node, int32_t Column, const QString& S,
                            int32_t Width) override;
    TVirtualTreeHintWindowClass HintWindowClass() const override;

private:
    // The root's font name and size from the tree's font.
    void ApplyFont();
    void InstallCallbacks();

    bool fHTML = false;
    bool fMultiline = false;
    TStrings fStyles;
    TGetUrlEvent fOnGetURL;
    THtDocumentPtr fDoc;
    TGetImageEvent fOnGetImage;
};
