/*
 * Runs the start-up system report against a fake machine and checks its three results: the answer
 * returned, the message boxes and the log. The fixture makes the run headless and points the
 * registry at a scratch folder, so boxes arrive as text on stderr and remembered values stay
 * inside one test. The graphics version is checked first; when it passes, the machine is gathered
 * and its displays and sound devices are logged with their warnings. A test fills the fake source,
 * calls Run, then searches the captured boxes and the log.
 */
#include "engine/Shell/SystemReport.h"

#include "platform/os/SystemReportSource.h"
#include "engine/Core/RegistryFunctions.h"
#include "tests/engine/Core/TestLog.h"
#include "tests/platform/os/ScratchFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
const char* const REPORT_REGISTRY_KEY = "SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM";

// A machine described by the test; counts what the report asked.
class CFakeReportSource : public platform::CSystemReportSource
{
public:
    // The outputs are filled even when the read is reported as failed, so a failing case still
    // hands over a version text that the report must not use.
    bool ReadGraphicsVersion(int& major, int& minor, std::string& text) override
    {
        major = m_Major;
        minor = m_Minor;
        text = m_VersionText;
        return m_VersionRead;
    }

    // Counts the call before reporting success or failure, so a failed gathering is counted too.
    bool Gather(platform::SMachineReport& report) override
    {
        ++m_GatherCalls;
        report = m_Report;
        return m_Gathers;
    }

    int m_Major = 4;
    int m_Minor = 6;
    std::string m_VersionText = "4.6 (Core Profile) Test";
    bool m_VersionRead = true;
    bool m_Gathers = true;
    int m_GatherCalls = 0;
    platform::SMachineReport m_Report;
};

platform::SDisplayReport MakeReportDisplay(const char* mode, const char* memory, const char* date,
                                           bool accelerated)
{
    platform::SDisplayReport display;
    display.deviceName = "x11 display 0";
    display.manufacturer = "Acme Graphics";
    display.currentMode = mode;
    display.displayMemory = memory;
    display.driverDate = date;
    display.accelerated = accelerated;
    return display;
}

// Runs the report headless: its boxes come out on stderr, one line each.
class SystemReportTest : public testing::Test
{
protected:
    // Replaces the content of boxes, so a second run in the same test sees its own boxes and not
    // those of the first.
    int Run(std::string& boxes)
    {
        testing::internal::CaptureStderr();
        const int answer = RunSystemReport(m_Source);
        boxes = testing::internal::GetCapturedStderr();
        return answer;
    }

    // Cuts the text at each "Message box: " and counts the pieces that contain needle. A needle
    // found twice in one box counts once, and an empty needle counts every box.
    static size_t CountBoxes(const std::string& boxes, const std::string& needle)
    {
        size_t count = 0;
        // The search resumes one character past the current marker; starting at the marker itself
        // would find it again without end.
        for (size_t at = boxes.find("Message box: "); at != std::string::npos;
             at = boxes.find("Message box: ", at + 1)) {
            const size_t end = boxes.find("Message box: ", at + 1);
            // The last box has no marker after it, so its piece runs to the end of the text.
            if (boxes.substr(at, end == std::string::npos ? std::string::npos : end - at).find(needle) !=
                std::string::npos) {
                ++count;
            }
        }
        return count;
    }

    // Must stay declared before m_RegistryDir, whose initializer takes this folder's path. Members
    // are destroyed in reverse order, so the folder also outlives everything that uses it.
    CScratchFolder m_Folder;
    CScopedEnvironment m_RegistryDir{"SUNDERMOOR_REGISTRY_DIR", m_Folder.Path().c_str()};
    CScopedEnvironment m_Headless{"SUNDERMOOR_HEADLESS", "1"};
    CTestLog m_Log;
    CFakeReportSource m_Source;
};
} // namespace

TEST_F(SystemReportTest, OpenGLBelowFourFiveOrUnreadableStopsStartUp)
{
    struct SCase { const char* name; int major; int minor; bool read; int answer; };
    const SCase cases[] = {
        {"4.4 stops",         4, 4, true,  0},
        {"3.3 stops",         3, 3, true,  0},
        {"unreadable stops",  0, 0, false, 0},
        {"4.5 passes",        4, 5, true,  1},
        {"4.6 passes",        4, 6, true,  1},
        {"5.0 passes",        5, 0, true,  1},
    };
    m_Source.m_Report.displays.push_back(MakeReportDisplay("1920 x 1080 (32 bit) (60Hz)", "2048 MB", "n/a", true));
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        m_Source.m_Major = c.major;
        m_Source.m_Minor = c.minor;
        m_Source.m_VersionRead = c.read;
        // The source is shared by all rows, so without this reset the count would carry over from
        // one passing row to the next.
        m_Source.m_GatherCalls = 0;
        std::string boxes;
        EXPECT_EQ(Run(boxes), c.answer);
        EXPECT_EQ(CountBoxes(boxes, "requires OpenGL 4.5 to run"), c.answer == 0 ? 1u : 0u);
        // The answer doubles as the expected number of calls: a start stopped by the version never
        // gathers the machine, and one that goes on gathers it once.
        EXPECT_EQ(m_Source.m_GatherCalls, c.answer);
    }
    // The log spans all six rows, and the three that answer 0 each leave this line.
    EXPECT_EQ(m_Log.Count("exiting."), 3u);
    EXPECT_EQ(m_Log.Count("OpenGL version: 3.3"), 1u);
    // The failed read is logged as "none", although the source also supplied 0, 0 and a text.
    EXPECT_EQ(m_Log.Count("OpenGL version: none"), 1u);
}

TEST_F(SystemReportTest, WritesTheWholeReportInOrderAndWarnsPerFinding)
{
    platform::SMachineReport& report = m_Source.m_Report;
    report.operatingSystem = "Debian GNU/Linux 12 (bookworm)";
    report.systemManufacturer = "Acme Computers";
    report.systemFolder = "n/a";
    report.displays.push_back(
        MakeReportDisplay("1024 x 600 (16 bit) (60Hz)", "16 MB", "4/12/2004 10:00:00", false));
    // Its unknown memory and driver date must not add boxes to those raised by the first display.
    report.displays.push_back(MakeReportDisplay("1920 x 1080 (32 bit) (60Hz)", "n/a", "n/a", true));
    platform::SSoundReport sound;
    sound.description = "OpenAL Soft";
    sound.defaultPlayback = true;
    // An unknown level is expected in the log as 0, not as "n/a".
    sound.accelerationLevel = "n/a";
    sound.capFlags = "F1F";
    sound.sampleRates = "100, 200000";
    report.sounds.push_back(sound);

    std::string boxes;
    // Warnings do not stop the start: the answer is 1 in spite of four boxes.
    ASSERT_EQ(Run(boxes), 1);
    EXPECT_EQ(CountBoxes(boxes, "Your desktop resolution is currently set to 1024 x 600.  The minimum supported "
                                "resolution for Orvane: Sundermoor is 1024 x 768."), 1u);
    EXPECT_EQ(CountBoxes(boxes, "Your desktop color depth is currently set to 16 bit."), 1u);
    EXPECT_EQ(CountBoxes(boxes, "less than 32 MB of Video RAM"), 1u);
    EXPECT_EQ(CountBoxes(boxes, "Reported driver date: 4/12/2004 10:00:00"), 1u);
    // The second display is drawn by the hardware: no acceleration box.
    EXPECT_EQ(CountBoxes(boxes, "Acceleration is not enabled"), 0u);
    // The empty needle counts all boxes: resolution, color depth, video memory and driver date,
    // with nothing else raised.
    EXPECT_EQ(CountBoxes(boxes, ""), 4u);

    // Starts at 0 so that the 1 expected below has to come from the registry.
    uint32_t tooOld = 0;
    EXPECT_EQ(
        ReadRegistryDWORD(tooOld, platform::REGISTRY_LOCAL_MACHINE, REPORT_REGISTRY_KEY, "VideoDriverTooOld", 0),
        1);
    EXPECT_EQ(tooOld, 1u);

    const std::string log = m_Log.Read();
    const char* const ordered[] = {
        "*********DXDiag info follows.*********", "System Info", "Operating System: Debian GNU/Linux 12",
        "Windows Dir: n/a", "Display Info", "Display device 1:",
        "Current Display Mode: 1024 x 600 (16 bit) (60Hz)",
        "OpenGL Acceleration Enabled: No", "WARNING: Your video drivers may be too old", "Display device 2:",
        "OpenGL Acceleration Enabled: Yes", "Sound info", "Sound device 1:", "Description: OpenAL Soft",
        "Default Sound Playback: Yes", "Default Voice Playback: No", "Acceleration Level: 0", "Cap Flags: F1F",
        "Min/Max Sample Rate: 100, 200000",
        "*********END dxdiag info.*********",
    };
    // Each search begins where the previous line was found, so a line that stands only earlier in
    // the log counts as missing. After a miss the position stays, and the remaining lines are
    // still checked.
    size_t at = 0;
    for (const char* line : ordered) {
        const size_t found = log.find(line, at);
        EXPECT_NE(found, std::string::npos) << "missing or out of order: " << line;
        at = found == std::string::npos ? at : found;
    }

    // The next start on the same machine does not warn about the driver again.
    ASSERT_EQ(Run(boxes), 1);
    EXPECT_EQ(CountBoxes(boxes, "Reported driver date"), 0u);
    // Only the driver warning is remembered; the resolution box comes again on every start.
    EXPECT_EQ(CountBoxes(boxes, "1024 x 600"), 1u);
}

TEST_F(SystemReportTest, UnknownValuesWarnAboutNothingButMissingAcceleration)
{
    m_Source.m_Report.displays.push_back(MakeReportDisplay("n/a", "n/a", "n/a", false));
    std::string boxes;
    ASSERT_EQ(Run(boxes), 1);
    EXPECT_EQ(CountBoxes(boxes, ""), 1u);
    EXPECT_EQ(CountBoxes(boxes, "WARNING: OpenGL Acceleration is not enabled. You may experience difficulties "
                                "running Orvane: Sundermoor."),
              1u);
    // The missing acceleration is the only warning in the log as well, so unknown values are not
    // warned about there either.
    EXPECT_EQ(m_Log.Count("WARNING: "), 1u);
}

// The machine is described when the diagnostic reader is made, so a source
// that cannot describe it fails the reader's start.
TEST_F(SystemReportTest, FailedGatheringLogsAndGoesOn)
{
    m_Source.m_Gathers = false;
    std::string boxes;
    // A failed gathering differs from a version that is too low: the answer stays 1 and no box is
    // shown, only the log tells of it.
    EXPECT_EQ(Run(boxes), 1);
    EXPECT_EQ(m_Log.Count("Error initializing dxdiag info."), 1u);
    EXPECT_EQ(m_Log.Count("DXDiag info follows"), 0u);
    EXPECT_TRUE(boxes.empty());
}
