#pragma once

#include <QWidget>
#include <functional>

class QAction;
class TCanvas;
class THtDocument;
struct TRect;

// The widget of one HTML item of a popup menu. Qt's menus do not draw items for their
// owner, so each item is a widget action: the widget asks Measure for its size, paints
// through Draw (selected while its action is the menu's active one) and passes the mouse
// to the item's document, which the window owns.
class THtmlMenuItemWidget : public QWidget
{
public:
    using TMeasure = std::function<void(THtDocument* Doc, int32_t& Width, int32_t& Height)>;
    using TDraw = std::function<void(THtDocument* Doc, TCanvas* Canvas, const TRect& Rect, bool Selected)>;

    THtmlMenuItemWidget(THtDocument* Doc, TMeasure Measure, TDraw Draw, QWidget* Parent = nullptr);

    THtDocument* Doc() const { return fDoc; }
    // Whether the item shows as selected; the menu's active action decides.
    bool Selected() const;
    void SetAction(QAction* Action) { fAction = Action; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* E) override;
    void mouseMoveEvent(QMouseEvent* E) override;
    void mousePressEvent(QMouseEvent* E) override;
    void mouseReleaseEvent(QMouseEvent* E) override;

private:
    THtDocument* fDoc;
    TMeasure fMeasure;
    TDraw fDraw;
    QAction* fAction = nullptr;
};
