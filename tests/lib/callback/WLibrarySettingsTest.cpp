/*
 * Checks the settings that WLibrarySettings keeps behind static calls: the language, the company
 * id and the app id. One test shows that a reset brings them back to zero and empty. The other
 * lets three threads poll the getters while the test thread keeps switching between two sets of
 * values. The state is shared by the whole process, so the fixture resets it before and after each
 * test.
 */
#include "WLibrarySettings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class WLibrarySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override { WLibrarySettings::reset(); }
    void TearDown() override { WLibrarySettings::reset(); }
};

TEST_F(WLibrarySettingsTest, ResetGivesLanguageZeroAndNoIds)
{
    WLibrarySettings::setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_ZH_TW);
    WLibrarySettings::setAuthInfo("company", "app");
    WLibrarySettings::reset();
    EXPECT_EQ(static_cast<int>(WLibrarySettings::localLanguage()), 0);
    EXPECT_TRUE(WLibrarySettings::companyId().empty());
    EXPECT_TRUE(WLibrarySettings::appId().empty());
}

// SDK threads read while the caller's thread writes. Every read gives a value
// that was written whole (ThreadSanitizer also watches this test).
TEST_F(WLibrarySettingsTest, ReadersOnOtherThreadsSeeWholeValues)
{
    const std::string idsA[2] = {std::string(16, 'a'), std::string(16, 'b')};
    // The two sets differ in length as well as in letters, so a read that mixed the size of one
    // value with the bytes of the other would match neither.
    const std::string idsB[2] = {std::string(40, 'c'), std::string(40, 'd')};
    // Set before the readers start: the empty ids left by the reset would count as torn.
    WLibrarySettings::setAuthInfo(idsA[0], idsA[1]);
    WLibrarySettings::setLocalLanguage(EN_ZJ_DEVICE_LANGURAGE_EN);

    std::atomic<bool> stop{false};
    std::atomic<int> torn{0};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!stop.load()) {
                const int language = static_cast<int>(WLibrarySettings::localLanguage());
                const std::string company = WLibrarySettings::companyId();
                const std::string app = WLibrarySettings::appId();
                if (language != EN_ZJ_DEVICE_LANGURAGE_EN && language != EN_ZJ_DEVICE_LANGURAGE_ZH_CN)
                    ++torn;
                if (company != idsA[0] && company != idsB[0])
                    ++torn;
                if (app != idsA[1] && app != idsB[1])
                    ++torn;
            }
        });
    }
    for (int round = 0; round < 2000; ++round) {
        // Round 0 takes idsB, so the first write already changes the values set above.
        const std::string* ids = round % 2 ? idsA : idsB;
        WLibrarySettings::setAuthInfo(ids[0], ids[1]);
        WLibrarySettings::setLocalLanguage(round % 2 ? EN_ZJ_DEVICE_LANGURAGE_EN : EN_ZJ_DEVICE_LANGURAGE_ZH_CN);
    }
    // The readers loop until they see this, so it has to come before the joins.
    stop = true;
    for (std::thread& reader : readers)
        reader.join();
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
