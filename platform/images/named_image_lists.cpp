#include "platform/images/named_image_lists.h"

#include "platform/runtime/text_compare.h"

#include <QHash>

namespace {

QHash<QString, TCustomImageList*>& Lists()
{
    static QHash<QString, TCustomImageList*> lists;
    return lists;
}

// The key of a name: ASCII letters upper-cased, everything else as it is.
QString KeyOf(const QString& Name)
{
    QString key = Name;
    for (QChar& c : key)
        c = QChar(AsciiUpper(c.unicode()));
    return key;
}

} // namespace

void RegisterImageList(const QString& Name, TCustomImageList* List)
{
    if (List)
        Lists().insert(KeyOf(Name), List);
    else
        Lists().remove(KeyOf(Name));
}

TCustomImageList* FindImageList(const QString& Name)
{
    return Lists().value(KeyOf(Name), nullptr);
}
