/*
 * Holds captioned groups of buttons as plain data. AddItem creates a button that refers back to
 * its category, which owns it, so the pointers handed out end with the category.
 */
#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

class TButtonCategory;

// A button of a category-buttons control: its caption, in its category.
class TButtonItem
{
public:
    TButtonItem(TButtonCategory& Category, const QString& Caption) : fCategory(Category), Caption(Caption) {}
    TButtonItem(const TButtonItem&) = delete;
    TButtonItem& operator=(const TButtonItem&) = delete;

    TButtonCategory& Category() const { return fCategory; }

private:
    TButtonCategory& fCategory;

public:
    QString Caption;
};

// A captioned group of buttons; it owns its buttons.
class TButtonCategory
{
public:
    explicit TButtonCategory(const QString& Caption) : Caption(Caption) {}
    // Buttons keep a reference to this object, so it may be neither copied nor moved.
    TButtonCategory(const TButtonCategory&) = delete;
    TButtonCategory& operator=(const TButtonCategory&) = delete;

    TButtonItem* AddItem(const QString& ItemCaption)
    {
        // Each button is allocated separately, so earlier pointers stay valid as the vector grows.
        fItems.push_back(std::make_unique<TButtonItem>(*this, ItemCaption));
        return fItems.back().get();
    }
    int32_t ItemCount() const { return int32_t(fItems.size()); }
    TButtonItem* Items(int32_t Index) const { return fItems.at(size_t(Index)).get(); }

    QString Caption;

private:
    std::vector<std::unique_ptr<TButtonItem>> fItems;
};
