#pragma once

#include "platform/components/component.h"
#include "platform/images/image_list.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>

// A picture of a form, kept as the bytes of its file: saved "in its own format" it is
// those bytes again, so an animated GIF keeps its frames.
class TImage : public TComponent
{
public:
    explicit TImage(TComponent* AOwner, QByteArray APicture = {}) : TComponent(AOwner), Picture(std::move(APicture)) {}

    QByteArray Picture;
};

// An image list of a form, a component so that it has a name and an owner.
class TImageList : public TComponent, public TCustomImageList
{
public:
    TImageList(TComponent* AOwner, int32_t AWidth, int32_t AHeight)
        : TComponent(AOwner), TCustomImageList(AWidth, AHeight)
    {
    }
};

// Adds the items of a strip picture (items side by side, each the list's width) to List;
// the number of items added.
int32_t LoadImageStrip(TCustomImageList& List, const QString& FileName);
// The bytes of a file of the program's resources; empty when it is missing.
QByteArray ResourceBytes(const QString& FileName);

// The pictures and image lists that "/form/FORM/NAME" addresses name, by form and
// component name (ASCII case ignored). It holds its own copies, taken on the window
// thread before any document asks: the URL resolver reads it on the image loader thread
// too, and a copy is never changed or freed while a reader may be inside it.
class TFormImageRegistry
{
public:
    void AddPicture(const QString& Form, const TImage& Image);
    void AddImageList(const QString& Form, const TImageList& List);

    // Null when there is none of that name.
    const QByteArray* Picture(const QString& Form, const QString& Name) const;
    const TCustomImageList* ImageList(const QString& Form, const QString& Name) const;
    bool Empty() const { return fPictures.empty() && fLists.empty(); }

private:
    struct TIgnoreCaseLess
    {
        bool operator()(const QString& a, const QString& b) const;
    };
    static QString Key(const QString& Form, const QString& Name) { return Form + u'/' + Name; }

    std::map<QString, QByteArray, TIgnoreCaseLess> fPictures;
    std::map<QString, std::unique_ptr<TCustomImageList>, TIgnoreCaseLess> fLists;
};
