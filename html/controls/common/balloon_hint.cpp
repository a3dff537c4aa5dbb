#include "html/controls/common/balloon_hint.h"

#include "html/engine/cascade/ht_style_sheet.h"
#include "html/engine/document/document.h"
#include "html/engine/style/element_style.h"
#include "html/markup/css/colors.h"
#include "platform/graphics/canvas.h"
#include "platform/images/image_list.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>

namespace {

// The strip of the balloon's stem.
constexpr int32_t StemHeight = 10;

// The balloon's colours as platform colour values (red in the low byte).
constexpr uint32_t HintBorderColor = 0x767676;
constexpr uint32_t HintGradientTop = 0xFFFFFF;
constexpr uint32_t HintGradientBottom = 0xEFE4E3;
constexpr uint32_t HintTextColor = 0x575757;

QColor ColorOf(uint32_t BGR)
{
    return QColor(int(BGR & 0xFF), int((BGR >> 8) & 0xFF), int((BGR >> 16) & 0xFF));
}

// An engine colour (red in bits 16-23) as a platform colour value (red in the low byte).
uint32_t PlatformColorOf(uint32_t ARGB)
{
    return ((ARGB >> 16) & 0xFF) | (ARGB & 0xFF00) | ((ARGB & 0xFF) << 16);
}

// The pixels of a region that touch its outside: a frame one pixel wide.
QRegion FrameOf(const QRegion& R)
{
    const QRegion inner = R & R.translated(1, 0) & R.translated(-1, 0) & R.translated(0, 1) & R.translated(0, -1);
    return R - inner;
}

} // namespace

THtBalloonHint::THtBalloonHint(TComponent* AOwner) : TBalloonHint(AOwner) {}

THtBalloonHint::~THtBalloonHint() = default;

void THtBalloonHint::PrepareDoc()
{
    // The title, when there is one, heads the description in bold.
    const QString html = Title().isEmpty() ? Description() : QStringLiteral("<b>") + Title() + QStringLiteral("</b><br>") + Description();
    if (LastDescription != html)
        fDoc.reset();
    if (fDoc)
        return;
    fDoc = NewHtDocument();
    fDoc->DoubleBuffered = false;
    // The selector stands as the hint has always written it; it matches whatever the
    // selector parser makes of it.
    fDoc->Styles->Parse(QStringLiteral(".hint: {margin: 10 10; white-space: nowrap}"), -1, false);
    fDoc->Styles->Parse(fStyles.Text(), -1, false);
    fDoc->Parse(QStringLiteral("<div class=\"hint\">") + html + QStringLiteral("</div>"));
    // The hint paints only when its window does.
    fDoc->OnRepaint = [](TElement*) {};
    if (OnGetURL)
        fDoc->OnGetUrl = OnGetURL;
    LastDescription = html;
}

void THtBalloonHint::SetHintSize(TCustomHintWindow* Window)
{
    int32_t imgW = 0;
    int32_t imgH = 0;
    if (Images && ImageIndex != -1) {
        imgW = Images->Width() + 4;
        imgH = Images->Height() + 4;
    }
    PrepareDoc();
    int32_t textW = 0;
    int32_t textH = 0;
    if (fDoc) {
        fDoc->CalcSize(0);
        textW = fDoc->CalcWidth + 5;
        textH = fDoc->CalcHeight + 2;
    }
    const int32_t height = std::max(textH + 4, imgH) + (Style == bhsBalloon ? StemHeight : 0);
    Window->resize(imgW + textW + 4, height);
}

void THtBalloonHint::PaintHint(TCustomHintWindow* Window)
{
    PrepareDoc();
    fDoc->NeedRepaint = true;
    if (Window->x() < 0)
        Window->move(0, Window->y());
    TCanvas* canvas = Window->Canvas();
    QPainter* painter = canvas ? canvas->Painter() : nullptr;
    if (!painter)
        return;

    const TRect client = Window->ClientRect();
    TRect body = client;
    if (Style == bhsBalloon) {
        if (Window->PopAbove)
            body.Bottom = client.Height() - StemHeight;
        else
            body.Top = client.Top + StemHeight;
    }

    QPainterPath rounded;
    rounded.addRoundedRect(QRectF(body.Left, body.Top, body.Width(), body.Height()), 2, 2);
    QRegion shape(rounded.toFillPolygon().toPolygon());
    if (Style == bhsBalloon) {
        const int32_t left = (client.Width() - 10) / 2;
        const int32_t top = Window->PopAbove ? client.Bottom - 11 : client.Top;
        const int32_t right = left + 10;
        const int32_t bottom = top + 10;
        const QPolygon stem = Window->PopAbove
                                  ? QPolygon({QPoint(left, top), QPoint(right, top), QPoint(left, bottom)})
                                  : QPolygon({QPoint(left, top), QPoint(right, bottom), QPoint(left, bottom)});
        shape += QRegion(stem, Qt::WindingFill);
    }

    uint32_t gradientTop = HintGradientTop;
    uint32_t gradientBottom = HintGradientBottom;
    const uint32_t rootColor = fDoc->Style()->GetBackground()->Color;
    if (rootColor != clNone)
        gradientTop = gradientBottom = PlatformColorOf(rootColor);

    painter->save();
    painter->setClipRegion(shape);
    QLinearGradient gradient(0, client.Top, 0, client.Bottom);
    gradient.setColorAt(0, ColorOf(gradientTop));
    gradient.setColorAt(1, ColorOf(gradientBottom));
    painter->fillRect(QRect(client.Left, client.Top, client.Width(), client.Height()), gradient);
    painter->setClipRegion(FrameOf(shape));
    painter->fillRect(QRect(client.Left, client.Top, client.Width(), client.Height()), ColorOf(HintBorderColor));
    painter->restore();

    if (Images && ImageIndex != -1) {
        const int32_t columnW = Images->Width() + 8;
        const int32_t x = body.Left + (columnW - Images->Width()) / 2;
        const int32_t y = body.Top + (body.Height() - Images->Height()) / 2;
        painter->save();
        Images->Draw(*painter, x, y, ImageIndex);
        painter->restore();
        body.Left = body.Right - (body.Width() - Images->Width() - 4);
    }

    // The text colour is a platform value; the engine's colours carry red higher up.
    const uint32_t textColor = ColorToARGB(TColor(HintTextColor));
    for (TElementStyle* s : {fDoc->Style(), fDoc->Style()->Base()})
        if (s)
            s->SetTextColor(textColor);
    fDoc->RecalcStyles();
    fDoc->Draw(canvas, Rect(body.Left + 2, body.Top + 2, body.Right - 4, body.Bottom - 4));
    fDoc->DestCanvas = nullptr;
}
