/*
 * Checks that settings are kept under one key made of three names joined by dots, and that they
 * read back as text or as numbers. One holder serves the whole test, so each expectation depends
 * on the writes above it.
 */
#include "Libs/services/server/settings_holder.h"

#include <gtest/gtest.h>

using namespace framework;

TEST(SettingsHolder, SettingsAreKeptUnderTheirDottedKey)
{
    SettingsHolder holder;
    EXPECT_EQ(GetSetting(holder, QStringLiteral("TCityFrame"), QStringLiteral("FORM"), QStringLiteral("WIDTH")),
              QString());
    SetSetting(holder, QStringLiteral("TCityFrame"), QStringLiteral("FORM"), QStringLiteral("640"), QStringLiteral("WIDTH"));
    // The second write to the same key replaces the first, so three writes leave two entries.
    SetSetting(holder, QStringLiteral("TCityFrame"), QStringLiteral("FORM"), QStringLiteral("800"), QStringLiteral("WIDTH"));
    SetSetting(holder, QStringLiteral("TCityFrame"), QStringLiteral("FORM"), QStringLiteral("abc"), QStringLiteral("HEIGHT"));
    EXPECT_EQ(holder.Values.size(), 2u);
    EXPECT_EQ(holder.Values.at(QStringLiteral("TCityFrame.FORM.WIDTH")), QStringLiteral("800"));
    EXPECT_EQ(GetSettingInt(holder, QStringLiteral("TCityFrame"), QStringLiteral("FORM"), 5, QStringLiteral("WIDTH")), 800);
    // abc is no number, so the default 5 comes back.
    EXPECT_EQ(GetSettingInt(holder, QStringLiteral("TCityFrame"), QStringLiteral("FORM"), 5, QStringLiteral("HEIGHT")), 5);
    EXPECT_EQ(GetSettingInt(holder, QStringLiteral("TCityFrame"), QStringLiteral("PANEL"), 5, QStringLiteral("WIDTH")), 5);
    // Keys are exact.
    EXPECT_EQ(GetSetting(holder, QStringLiteral("tcityframe"), QStringLiteral("FORM"), QStringLiteral("WIDTH")), QString());
}
