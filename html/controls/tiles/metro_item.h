#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

// One tile of a tile panel. Caption, Description and Info are HTML and go into the page
// as they are; Id names the tile's link and is looked up again on clicks and drops.
class THtMetroItem
{
public:
    THtMetroItem(const QString& AId, const QString& ACaption, const QString& ADescription, const QString& AInfo,
                 int32_t AImageIndex, uint32_t AColor);
    virtual ~THtMetroItem() = default;

    // The tile's link, ItemWidth x ItemHeight pixels; twice as wide when the caption is
    // longer than 20 UTF-16 units or the description longer than 50.
    virtual QString AsHTML(int32_t ItemWidth, int32_t ItemHeight) const;

    QString Id;
    QString Caption;
    QString Description;
    QString Info;
    intptr_t Tag = 0;
    int32_t ImageIndex = 0;
    uint32_t Color = 0; // 0xRRGGBB; 0 asks the list for the palette colour
    void* Data = nullptr; // the application's, not owned
};

// The colour of a tile whose Color is 0: one of 11, by its image index. A negative index
// counts on from the end of the table, so every index has a colour.
uint32_t MetroPaletteColor(int32_t ImageIndex);

// The panel's tiles, in page order. The list owns them and frees them at its end.
class THtMetroList
{
public:
    // Appends AItem (taking it) and gives it its palette colour when its Color is 0.
    THtMetroItem* AddItem(std::unique_ptr<THtMetroItem> AItem);
    // The first item whose Id equals Id exactly, case included; null without one.
    THtMetroItem* FindItem(const QString& Id) const;
    // Raises EStringListError "List index out of bounds (<index>)" outside the items.
    THtMetroItem* GetItem(int32_t Index) const;
    THtMetroItem* operator[](int32_t Index) const { return GetItem(Index); }
    int32_t Count() const { return int32_t(fItems.size()); }
    // -1 for an item that is not in the list.
    int32_t IndexOf(const THtMetroItem* Item) const;
    // Takes the item at CurIndex out and puts it in at NewIndex; the others close up.
    void Move(int32_t CurIndex, int32_t NewIndex);

private:
    void CheckIndex(int32_t Index) const;

    std::vector<std::unique_ptr<THtMetroItem>> fItems;
};
