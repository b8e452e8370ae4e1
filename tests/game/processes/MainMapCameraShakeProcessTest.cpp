#include "game/processes/MainMapCameraShakeProcess.h"

#include "engine/Core/SmartPtr.h"
#include "game/Shell/RecordingPresentation.h"
#include "game/processes/ProcessTypes.h"
#include "tests/game/processes/ProcessTestShell.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// The shake's view switches, as the recording presentation wrote them.
std::vector<std::string> ShakeCalls(const CRecordingPresentation& presentation)
{
    std::vector<std::string> calls;
    for (const std::string& call : presentation.m_Calls) {
        if (call.rfind("SetMapViewCameraShake ", 0) == 0) {
            calls.push_back(call);
        }
    }
    return calls;
}

// Notes, in its first-update hook, how many switches were made before it.
class CHookedShake : public CMainMapCameraShakeProcess
{
public:
    CHookedShake(const CRecordingPresentation& presentation, size_t& callsBeforeHook)
        : CMainMapCameraShakeProcess(0.0f, 0.5f, 0.0f, 1), m_Presentation(presentation), m_Calls(callsBeforeHook)
    {
    }
    void OnInitialize() override { m_Calls = ShakeCalls(m_Presentation).size(); }

private:
    const CRecordingPresentation& m_Presentation;
    size_t& m_Calls;
};

struct SShakeCase
{
    const char* name;
    float duration;
    float delay;
    int32_t worldMap;
    int onUpdate;    // the update (1-based) that switches the shake on
    int offUpdate;   // the one that switches it off and ends the process
    const char* offCall;
};
} // namespace

// The delay runs down first, the duration after; each switch happens in
// its own update, the world map's rest strength is 1.0 and the tactical
// view's 0.0. Steps of 100 ms.
TEST(MainMapCameraShakeProcessTest, StartsAfterTheDelayAndStopsWithTheDurationWrittenBack)
{
    const SShakeCase cases[] = {
        {"no delay, no duration", 0.0f, 0.0f, 1, 1, 1, "SetMapViewCameraShake 1|0|1"},
        {"no delay, tactical", 0.25f, 0.0f, 0, 1, 3, "SetMapViewCameraShake 0|0|0"},
        {"delay then duration", 0.1f, 0.15f, 1, 3, 3, "SetMapViewCameraShake 1|0|1"},
        {"delay then a longer duration", 0.3f, 0.1f, 0, 2, 4, "SetMapViewCameraShake 0|0|0"},
    };
    for (const SShakeCase& test : cases) {
        SCOPED_TRACE(test.name);
        CScopedRecordingPresentation recording;
        CProcessTestShell shell;
        StartCameraShake(test.duration, 0.75f, test.delay, test.worldMap);
        ASSERT_EQ(shell.Processes().GetProcessCount(), 1u);
        const std::string onCall = "SetMapViewCameraShake " + std::to_string(test.worldMap) + "|1|0.75";
        for (int update = 1; update <= test.offUpdate; ++update) {
            shell.Step(100);
            const std::vector<std::string> calls = ShakeCalls(recording.m_Presentation);
            const size_t expected = update < test.onUpdate ? 0u : update < test.offUpdate ? 1u : 2u;
            ASSERT_EQ(calls.size(), expected) << "update " << update;
            if (expected > 0) {
                EXPECT_EQ(calls[0], onCall);
            }
            if (expected > 1) {
                EXPECT_EQ(calls[1], test.offCall);
            }
        }
        EXPECT_EQ(shell.Step(100), 0u) << "dead after its last switch";
    }
}

// The first-update hook comes at the end of the first update; no shake
// without the shell or without a world map view; killed early, the shake is
// left on.
TEST(MainMapCameraShakeProcessTest, HookLastNothingWithoutTheViewAndAnEarlyKillLeavesItOn)
{
    CScopedRecordingPresentation recording;
    {
        CProcessTestShell shell;
        size_t callsBeforeHook = 99;
        shell.Processes().AddProcess(SmartPtr<CProcess>(new CHookedShake(recording.m_Presentation, callsBeforeHook)));
        shell.Step(16);
        EXPECT_EQ(callsBeforeHook, 2u) << "the hook runs after the on and off switches";

        recording.m_Presentation.m_WorldMapViewExists = false;
        StartCameraShake(1.0f, 1.0f, 0.0f, 0);
        EXPECT_EQ(shell.Step(16), 0u) << "no view, no shake, for a tactical one too";

        recording.m_Presentation.m_WorldMapViewExists = true;
        StartCameraShake(1.0f, 0.5f, 0.0f, 1);
        shell.Step(16);
        recording.m_Presentation.m_Calls.clear();
        EXPECT_EQ(shell.RemoveProcessesOfType(ProcessType::START_UP), 1);
        EXPECT_EQ(shell.Processes().GetProcessCount(), 0u);
        EXPECT_TRUE(ShakeCalls(recording.m_Presentation).empty()) << "removal does not switch the shake off";
    }
    StartCameraShake(1.0f, 1.0f, 0.0f, 1);
    EXPECT_TRUE(recording.m_Presentation.m_Calls.empty()) << "no shell: nothing";
}
