/*
 * Loads resource bytes, cuts strip pictures into image-list items, and keeps copies of pictures
 * and lists under a joined form and component name. Both maps order their keys without regard to
 * ASCII case, so adding and finding agree on any spelling. Lookups hand out pointers into the
 * maps, which own the data.
 */
#include "demo/src/form_images.h"

#include "platform/runtime/text_compare.h"

#include <QFile>
#include <QImage>

int32_t LoadImageStrip(TCustomImageList& List, const QString& FileName)
{
    QImage strip;
    // A width of zero would keep the loop below from advancing.
    if (!strip.loadFromData(ResourceBytes(FileName)) || List.Width() <= 0)
        return 0;
    int32_t added = 0;
    // A strip 100 wide with items of 32 gives three, at 0, 32 and 64; the last 4 columns are
    // dropped.
    for (int32_t x = 0; x + List.Width() <= strip.width(); x += List.Width(), ++added)
        List.Add(strip.copy(x, 0, List.Width(), strip.height()));
    return added;
}

QByteArray ResourceBytes(const QString& FileName)
{
    QFile file(FileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TFormImageRegistry::TIgnoreCaseLess::operator()(const QString& a, const QString& b) const
{
    // Component names are identifiers: folding ASCII letters is all that ignoring their
    // case takes.
    return CompareText(a, b) < 0;
}

void TFormImageRegistry::AddPicture(const QString& Form, const TImage& Image)
{
    fPictures.insert_or_assign(Key(Form, Image.Name()), Image.Picture);
}

void TFormImageRegistry::AddImageList(const QString& Form, const TImageList& List)
{
    // Adding the same name again frees the earlier copy, and pointers to it with it.
    fLists.insert_or_assign(Key(Form, List.Name()), std::make_unique<TCustomImageList>(List));
}

const QByteArray* TFormImageRegistry::Picture(const QString& Form, const QString& Name) const
{
    const auto found = fPictures.find(Key(Form, Name));
    return found == fPictures.end() ? nullptr : &found->second;
}

const TCustomImageList* TFormImageRegistry::ImageList(const QString& Form, const QString& Name) const
{
    const auto found = fLists.find(Key(Form, Name));
    return found == fLists.end() ? nullptr : found->second.get();
}
