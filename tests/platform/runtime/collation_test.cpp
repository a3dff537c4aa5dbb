/*
 * Checks the order in which texts are shown to people, once by comparing two texts directly and
 * once through prepared keys. Both ways must agree, and both follow the locale in the current
 * format settings.
 */
#include "platform/runtime/collation.h"
#include "platform/runtime/format_settings.h"
#include "platform/runtime/text_compare.h"

#include <gtest/gtest.h>

TEST(Collation, OrdersForPeopleNotByCodeAndKeepsCase)
{
    struct Case
    {
        const char16_t* a;
        const char16_t* b;
        int order;
    };
    const Case cases[] = {
        {u"apple", u"Banana", -1}, // code order puts every capital first
        {u"Zebra", u"cherry", 1},
        {u"a", u"A", -1},          // case counts
        {u"résumé", u"resume", 1},
        {u"same", u"same", 0},
        {u"", u"a", -1},
    };
    // The plain comparison goes by code, where "a" (0x61) is above "B" (0x42), so it contradicts
    // the first case.
    EXPECT_GT(CompareStr(u"apple", u"Banana"), 0);
    for (const Case& c : cases) {
        // The results are compared exactly, so they must be -1, 0 or 1 and not just any number of
        // the right sign.
        EXPECT_EQ(CompareCollated(c.a, c.b), c.order) << QString::fromUtf16(c.a).toStdString();
        EXPECT_EQ(TCollationKey(QString::fromUtf16(c.a)).Compare(TCollationKey(QString::fromUtf16(c.b))), c.order)
            << QString::fromUtf16(c.a).toStdString();
    }
}

TEST(Collation, TheFormatSettingsNameTheLocale)
{
    EXPECT_LT(CompareCollated(u"äpple", u"zebra"), 0);
    TFormatSettings swedish;
    swedish.CollationLocale = QStringLiteral("sv_SE");
    // The setting applies from here on, so the same pair now compares the other way round.
    ScopedFormatSettings scoped(swedish);
    EXPECT_GT(CompareCollated(u"äpple", u"zebra"), 0) << "Swedish sorts ä after z";
    EXPECT_GT(TCollationKey(QStringLiteral("äpple")).Compare(TCollationKey(QStringLiteral("zebra"))), 0);
}
