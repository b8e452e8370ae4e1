/*
 * Checks that a machine report passes through the provider and comes out as the records of
 * CDxDiagInfo. The fake source stands in for the machine: it hands out a prepared report, fails
 * when told to, and counts its calls. The provider turns the report into a tree of properties,
 * which the info object reads into its records. The other tests use the provider without the info
 * object, for the version alone and for a start that fails.
 */
#include "platform/os/SystemReportProvider.h"

#include "platform/os/DirectXVersion.h"
#include "platform/os/DxDiagInfo.h"
#include "platform/os/SystemReportSource.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A machine described by the test; counts what the provider asked.
class CFakeReportSource : public platform::CSystemReportSource
{
public:
    // The outputs are filled even when the call is told to fail, so a caller has to go by the
    // return value.
    bool ReadGraphicsVersion(int& major, int& minor, std::string& text) override
    {
        ++m_VersionCalls;
        major = 4;
        minor = 6;
        text = "4.6 (Core Profile) Test";
        return m_VersionRead;
    }

    // Hands over a copy of m_Report, so a test must fill that member before the provider starts.
    bool Gather(platform::SMachineReport& report) override
    {
        ++m_GatherCalls;
        report = m_Report;
        return m_Gathers;
    }

    // Both calls succeed unless a test clears these flags.
    bool m_VersionRead = true;
    bool m_Gathers = true;
    int m_VersionCalls = 0;
    int m_GatherCalls = 0;
    platform::SMachineReport m_Report;
};

// Much of the machine is described in text, as in "16000MB RAM" or "1920 x 1080 (32 bit) (60Hz)",
// and the numbers in the records have to be taken out of it. "n/a" stands where the machine has
// nothing to tell.
platform::SMachineReport MakeMachine()
{
    platform::SMachineReport report;
    report.time = "Monday, December 21, 2026, 05:00:00";
    report.graphicsVersion = "4.6 (Core Profile) Test";
    report.operatingSystem = "Debian GNU/Linux 12 (bookworm)";
    report.physicalMemory = "16000MB RAM";
    report.pageFile = "100MB used, 900MB available";
    report.systemFolder = "n/a";
    platform::SDisplayReport display;
    display.deviceName = "x11 display 0";
    display.currentMode = "1920 x 1080 (32 bit) (60Hz)";
    display.driverDate = "n/a";
    display.accelerated = true;
    report.displays.push_back(display);
    // The same display is added twice, so that a second device is listed and read too.
    report.displays.push_back(display);
    platform::SSoundReport sound;
    sound.description = "OpenAL Soft";
    sound.defaultPlayback = true;
    sound.accelerationLevel = "n/a";
    sound.sampleRates = "8000, 48000";
    report.sounds.push_back(sound);
    report.extendedCpuMasks = {{1, 2, 3, 4}, {5, 6, 7, 8}};
    return report;
}
} // namespace

// The machine's tree holds every property the records read: the report's
// records read to their ends, not to the first property Linux lacks.
TEST(SystemReportProvider, RecordsOfTheMachineReadToTheirEnds)
{
    CFakeReportSource source;
    source.m_Report = MakeMachine();
    platform::CSystemReportProvider provider(source);
    platform::CDxDiagInfo info(&provider);
    // Initialize comes first and GatherAll then fills the records; the getters below have nothing
    // to show before that.
    ASSERT_EQ(info.Initialize(false), S_OK);
    ASSERT_EQ(info.GatherAll(), S_OK);
    // One description of the machine must serve the whole run, for the start and for the
    // gathering.
    EXPECT_EQ(source.m_GatherCalls, 1);

    const platform::SDxDiagSystemInfo* system = info.GetSystemInfo();
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->dwDirectXVersionMajor, 4u);
    EXPECT_EQ(system->dwDirectXVersionMinor, 6u);
    // 16000 MB is 16777216000 bytes, more than 32 bits can hold. The LL keeps the multiplication
    // here in 64 bits.
    EXPECT_EQ(system->ullPhysicalMemory, 16000LL * 1024 * 1024);
    // The text names two sizes, "100MB used, 900MB available", and the second is the one wanted.
    EXPECT_EQ(system->ullAvailPageFile, 900LL * 1024 * 1024);
    EXPECT_STREQ(system->szDirectXVersionLongEnglish, "4.6 (Core Profile) Test");
    EXPECT_STREQ(system->szOSExLongEnglish, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_STREQ(system->szTimeEnglish, "Monday, December 21, 2026, 05:00:00");
    EXPECT_STREQ(system->szBuildLab, "n/a");
    // The last number of the second row given. The row after it was not given and must read as
    // zero.
    EXPECT_EQ(system->ExtendedCPUFunctionBitmasks[1][3], 8u);
    EXPECT_EQ(system->ExtendedCPUFunctionBitmasks[2][0], 0u);

    ASSERT_EQ(info.GetDisplayDevices().size(), 2u);
    const platform::SDxDiagDisplayInfo& display = info.GetDisplayDevices()[1].info;
    EXPECT_STREQ(display.szDeviceName, "x11 display 0");
    EXPECT_EQ(display.dwWidth, 1920u);
    EXPECT_EQ(display.dwRefreshRate, 60u);
    EXPECT_TRUE(display.b3DAccelerationEnabled);
    EXPECT_STREQ(display.szTestResultD3DLocalized, "n/a");

    ASSERT_EQ(info.GetSoundDevices().size(), 1u);
    const platform::SDxDiagSoundInfo& sound = info.GetSoundDevices()[0];
    EXPECT_TRUE(sound.bDefaultSoundPlayback);
    // The level was given as "n/a", which must come out as 0 and not stop the reading of the
    // record.
    EXPECT_EQ(sound.lAccelerationLevel, 0);
    // The rates arrive as the list "8000, 48000", and the maximum is its highest entry.
    EXPECT_EQ(sound.dwMaxSecondarySampleRate, 48000u);
    EXPECT_STREQ(sound.szTestResultLocalized, "n/a");
    EXPECT_TRUE(info.GetSoundCaptureDevices().empty());
    // Linux has none of the other sections.
    EXPECT_TRUE(info.GetSystemDevices().empty());
    EXPECT_EQ(info.GetMusic(), nullptr);
}

TEST(SystemReportProvider, TheVersionAloneOpensNoDevices)
{
    CFakeReportSource source;
    using platform::CSystemReportProvider;
    CSystemReportProvider provider(source, CSystemReportProvider::SYSTEM_REPORT_VERSION_ONLY);
    uint32_t version = 0;
    char text[20] = {};
    ASSERT_EQ(platform::GetDirectXVersion(provider, &version, text, sizeof(text)), S_OK);
    // The major number sits above bit 16 and the minor above bit 8: 4 * 65536 + 6 * 256 =
    // 0x00040600.
    EXPECT_EQ(version, 0x00040600u);
    // Just the short number is expected, not the source's full text "4.6 (Core Profile) Test".
    EXPECT_STREQ(text, "4.6");
    // Asking for the version must not set off the full gathering of the machine's devices.
    EXPECT_EQ(source.m_GatherCalls, 0);

    // The same provider is asked again, so the failure shows only if the source is read anew and
    // no earlier answer is reused.
    source.m_VersionRead = false;
    EXPECT_EQ(platform::GetDirectXVersion(provider, &version, text, sizeof(text)), E_FAIL);
}

TEST(SystemReportProvider, AMachineThatCannotBeDescribedFailsItsStart)
{
    CFakeReportSource source;
    source.m_Gathers = false;
    platform::CSystemReportProvider provider(source);
    EXPECT_EQ(provider.Initialize(false), E_FAIL);
    const platform::CDxDiagContainer* root = nullptr;
    // After a failed start there is no tree to give out, and the caller's pointer must stay null.
    EXPECT_EQ(provider.GetRootContainer(root), E_FAIL);
    EXPECT_EQ(root, nullptr);
}
