#include "game/Shell/IGamePresentation.h"
#include "game/World/IGameTextTables.h"
#include "tests/engine/Core/TestLog.h"
#include "game/Shell/RecordingPresentation.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
class CPresentationTestTexts : public IGameTextTables
{
public:
    const char* GetString(const char* table, const char* key) const override
    {
        return std::strcmp(table, "General") == 0 && std::strcmp(key, "Title") == 0 ? "Tidings" : nullptr;
    }
};
} // namespace

TEST(GamePresentation, NullPresentationStandsInUntilOneIsInstalled)
{
    SetGamePresentation(nullptr);
    IGamePresentation& fallback = GetGamePresentation();
    EXPECT_EQ(fallback.GetSelectedObjectID(), -1);
    {
        CScopedRecordingPresentation installed;
        EXPECT_EQ(&GetGamePresentation(), &installed.m_Presentation);
        ASSERT_NE(GetEffectManager(), nullptr);
        SEffectStart start;
        start.name = "Burst";
        start.position[2] = 2.0f;
        EXPECT_NE(GetEffectManager()->StartEffect(start), 0u);
        GetGamePresentation().ShakeCamera(2.0f, 0.5f, 0.0f, 1);
        EXPECT_EQ(installed.m_Presentation.m_Calls,
                  (std::vector<std::string>{"StartEffect Burst|0,0,2", "ShakeCamera 2|0.5|0|1"}));
    }
    EXPECT_EQ(&GetGamePresentation(), &fallback);
    EXPECT_EQ(GetEffectManager(), nullptr);
}

TEST(GamePresentation, TextsComeFromTheTablesOrTheirStandIn)
{
    CTestLog log;
    CPresentationTestTexts texts;
    SetGameTextTables(&texts);
    EXPECT_STREQ(GetGameText("General", "Title"), "Tidings");
    EXPECT_STREQ(GetGameText("General", "Missing"), "String Not Found");
    SetGameTextTables(nullptr);
    EXPECT_STREQ(GetGameText("General", "Title"), "String Not Found");
    EXPECT_STREQ(GetGameText(nullptr, nullptr), "String Not Found");
    EXPECT_EQ(log.Count("Error. String Not Found. Table: General String Name: Missing"), 1u);
}
