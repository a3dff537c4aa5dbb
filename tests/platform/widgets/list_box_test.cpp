// The kit's list box: items with object slots, measured item by item, and the item at a
// point.
#include "platform/widgets/list_box.h"

#include "platform/runtime/exception.h"

#include <gtest/gtest.h>

namespace {

// Opens the deletion to the tests.
struct TTestListBox : TListBox
{
    using TListBox::DeleteString;
};

} // namespace

TEST(ListBoxes, MeasureOwnerDrawnItemsOnceAndFindTheItemAtAPoint)
{
    TTestListBox box;
    box.resize(100, 200);
    box.SetStyle(lbOwnerDrawVariable);
    int measured = 0;
    box.OnMeasureItem = [&](TListBox*, int32_t Index, int32_t& Height) {
        ++measured;
        Height = 10 * (Index + 1);
    };
    int slot = 0;
    box.Items().SetText(u"a\nb\nc"_qs);
    box.Items().SetObject(1, &slot);
    box.show();
    EXPECT_EQ(box.ItemRect(0), Rect(0, 0, box.ClientWidth(), 10));
    EXPECT_EQ(box.ItemRect(2), Rect(0, 30, box.ClientWidth(), 60));
    EXPECT_EQ(box.ItemRect(3), TRect());
    EXPECT_EQ(measured, 3);
    box.resize(120, 200);
    box.ItemRect(2);
    EXPECT_EQ(measured, 3) << "a resize keeps the heights";

    struct TCase
    {
        TPoint P;
        bool Existing;
        int32_t Index;
    };
    for (const TCase& c : {TCase{{5, 5}, true, 0}, TCase{{5, 35}, false, 2}, TCase{{5, 100}, true, -1},
                           TCase{{5, 100}, false, 3}}) {
        EXPECT_EQ(box.ItemAtPos(c.P, c.Existing), c.Index) << c.P.Y << c.Existing;
    }

    EXPECT_EQ(box.Items().Objects(1), &slot);
    box.Items().Delete(0);
    EXPECT_EQ(box.Items().Text(), u"b\nc\n"_qs);
    EXPECT_EQ(box.Items().Objects(0), &slot);
    EXPECT_THROW(box.DeleteString(2), EStringListError);
    EXPECT_THROW(box.Items().Objects(-1), EStringListError);

    // Text given again adds every item anew: empty slots, measured again.
    box.Items().SetText(box.Items().Text());
    EXPECT_EQ(box.Items().Objects(0), nullptr);
    EXPECT_EQ(box.ItemRect(1).Height(), 20);
    EXPECT_EQ(measured, 5);
}
