#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

class TXMLNode;

// The items of a node list, in order: a vector whose first item may stand after a run of
// empty slots. An item taken from the front half moves the items before it one slot on
// rather than every item after it, and an item put into the front half moves them back
// into a free slot, so that rows leaving from or coming to the top of a long list cost
// the distance to the nearer end, not the length of the list. The empty slots are given
// back once they outnumber the items.
class TXMLNodeStorage
{
public:
    using value_type = std::unique_ptr<TXMLNode>;
    using Items = std::vector<value_type>;
    using iterator = Items::iterator;
    using const_iterator = Items::const_iterator;
    using reverse_iterator = Items::reverse_iterator;

    std::size_t size() const { return fItems.size() - fHead; }
    bool empty() const { return size() == 0; }

    value_type& operator[](std::size_t i) { return fItems[fHead + i]; }
    const value_type& operator[](std::size_t i) const { return fItems[fHead + i]; }
    value_type& back() { return fItems.back(); }

    iterator begin() { return fItems.begin() + std::ptrdiff_t(fHead); }
    iterator end() { return fItems.end(); }
    const_iterator begin() const { return fItems.begin() + std::ptrdiff_t(fHead); }
    const_iterator end() const { return fItems.end(); }
    reverse_iterator rbegin() { return fItems.rbegin(); }
    reverse_iterator rend() { return fItems.rend() - std::ptrdiff_t(fHead); }

    void reserve(std::size_t n) { fItems.reserve(fHead + n); }
    void push_back(value_type item) { fItems.push_back(std::move(item)); }
    void pop_back()
    {
        fItems.pop_back();
        if (fItems.size() == fHead)
            clear();
    }
    void clear()
    {
        fItems.clear();
        fHead = 0;
    }
    void swap(TXMLNodeStorage& other) noexcept
    {
        fItems.swap(other.fItems);
        std::swap(fHead, other.fHead);
    }

    // Puts item before position i (0 to size()).
    iterator insert(std::size_t i, value_type item)
    {
        if (fHead > 0 && i < size() / 2) {
            --fHead;
            std::move(begin() + 1, begin() + 1 + std::ptrdiff_t(i), begin());
            (*this)[i] = std::move(item);
            return begin() + std::ptrdiff_t(i);
        }
        return fItems.insert(begin() + std::ptrdiff_t(i), std::move(item));
    }

    // Takes the item at position i (0 to size() - 1) out of the list, closing the gap.
    value_type take(std::size_t i)
    {
        value_type taken = std::move((*this)[i]);
        if (i < size() / 2) {
            std::move_backward(begin(), begin() + std::ptrdiff_t(i), begin() + std::ptrdiff_t(i) + 1);
            ++fHead;
            if (fHead > size()) {
                fItems.erase(fItems.begin(), fItems.begin() + std::ptrdiff_t(fHead));
                fHead = 0;
            }
        } else {
            fItems.erase(begin() + std::ptrdiff_t(i));
        }
        return taken;
    }

private:
    Items fItems;
    std::size_t fHead = 0; // the empty slots in front of the first item
};
