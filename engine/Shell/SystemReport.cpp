/*
 * Checks the OpenGL version, writes a description of the machine to the log and opens warning
 * boxes for weak hardware. The shell's texts are read first, then the version check runs over its
 * own short-lived provider and alone can make the result 0. After it, a second provider feeds the
 * diagnostic reader, which must be initialized, told its sections and made to gather, in that
 * order, before the report functions read from it. A failure in the reader is logged and start-up
 * goes on with 1. The display pass both logs and warns, and hands back whether hardware
 * acceleration was found, which decides the last box.
 */
#include "engine/Shell/SystemReport.h"

#include "platform/os/DirectXVersion.h"
#include "platform/os/DxDiagInfo.h"
#include "platform/os/MessageBox.h"
#include "platform/os/SystemReportProvider.h"
#include "platform/os/SystemReportSource.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RegistryFunctions.h"
#include "engine/Shell/BasicGameShell.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
// 4.5 as a runtime version number: major in bits 16..23, minor in 8..15.
constexpr uint32_t REQUIRED_GL_VERSION = 0x00040500;
// Size in bytes of the version text buffer, terminating zero included.
constexpr size_t VERSION_TEXT_SIZE = 20;
// Shown in the boxes but not derived from REQUIRED_GL_VERSION: the two must be changed together.
constexpr const char* REQUIRED_GL_TEXT = "OpenGL 4.5";
constexpr const char* GL_DRIVERS_PAGE = "https://www.khronos.org/opengl/wiki/Getting_Started";
// Smallest accepted desktop: 1024 x 768 itself passes, and one side below its limit is enough for
// the warning.
constexpr int SAFE_WIDTH = 1024;
constexpr int SAFE_HEIGHT = 768;
constexpr int REQUIRED_COLOUR_DEPTH = 32;
// Exactly 32 passes. The warning spells out "32 MB" in its text, so a new limit here needs a new
// text there.
constexpr unsigned long REQUIRED_VIDEO_MEMORY_MB = 32;
// A driver dated in 2005 passes, one from 2004 does not. The warning text names the year by
// itself.
constexpr int OLDEST_DRIVER_YEAR = 2005;
constexpr const char* DRIVER_TOO_OLD_VALUE = "VideoDriverTooOld";
constexpr const char* DEFAULT_REGISTRY_KEY = "SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM";

// The attribute lets GCC and Clang check the arguments against the format at compile time: the
// format is parameter 1, its values begin at 2. It sits on a separate declaration because GCC does
// not take it in this place on a definition.
std::string FormatReportText(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Formats in two passes: the first measures the text, the second writes it into a string of that
// length, so no text is cut. An empty result or a formatting error gives an empty string.
std::string FormatReportText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    // A va_list cannot be used again after vsnprintf has walked it, so the measuring pass takes a
    // copy and leaves the original for the writing pass.
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) {
        // The extra byte is for the terminating zero, which lands on the string's own terminator.
        // For "%d bit" with 16 the length is 6 and the limit passed is 7.
        std::vsnprintf(text.data(), text.size() + 1, format, arguments);
    }
    va_end(arguments);
    return text;
}

const char* ReportYesNo(bool value)
{
    return value ? "Yes" : "No";
}

// The texts the boxes and the registry need from the shell, with the
// game's own values when a tool runs the report without one.
struct SShellTexts
{
    std::string caption = "Orvane: Sundermoor";
    std::string folderName = "Sundermoor";
    std::string registryKey = DEFAULT_REGISTRY_KEY;
};

// Copies the texts out of the shell. An empty caption or folder name leaves the default in place,
// while the registry key is taken from the shell whenever there is one.
SShellTexts ReadShellTexts()
{
    SShellTexts texts;
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        if (!shell->GetCaption().empty()) {
            texts.caption = shell->GetCaption();
        }
        if (!shell->GetFolderName().empty()) {
            texts.folderName = shell->GetFolderName();
        }
        texts.registryKey = shell->GetRegistryBaseKey();
    }
    return texts;
}

void ShowReportBox(const std::string& title, const std::string& text)
{
    platform::ShowMessageBox(title, text, platform::MESSAGE_BOX_ERROR);
}

// Step 1: an OpenGL below 4.5, or none, ends start-up.
bool CheckGraphicsVersion(platform::CSystemReportSource& source, const SShellTexts& texts)
{
    using platform::CSystemReportProvider;
    // This provider is asked for the version alone; the full one is built in RunSystemReport after
    // this check has passed.
    CSystemReportProvider provider(source, CSystemReportProvider::SYSTEM_REPORT_VERSION_ONLY);
    uint32_t version = 0;
    char versionText[VERSION_TEXT_SIZE] = {};
    const bool read =
        SUCCEEDED(platform::GetDirectXVersion(provider, &version, versionText, sizeof(versionText)));
    // The packed form compares as a plain number because the major part lies above the minor: 4.6
    // is 0x00040600 and passes, 3.3 is 0x00030300 and fails, 5.0 is 0x00050000 and passes. A
    // failed read fails the check whatever the number holds.
    if (read && version >= REQUIRED_GL_VERSION) {
        return true;
    }
    DebugMessage("OpenGL version: %s", read ? versionText : "none");
    ShowReportBox(texts.folderName,
                  FormatReportText("%s requires %s to run. Please go to %s and download the latest version",
                                   texts.caption.c_str(), REQUIRED_GL_TEXT, GL_DRIVERS_PAGE));
    DebugMessage("exiting.");
    return false;
}

// The machine's texts go in as arguments of "%s", not as the format, so a percent sign inside one
// is printed as it stands.
void ReportSystem(const platform::SDxDiagSystemInfo& system)
{
    RawDebugMessage("System Info");
    RawDebugMessage("Time: %s", system.szTimeEnglish);
    RawDebugMessage("OpenGL Version: %s", system.szDirectXVersionLongEnglish);
    RawDebugMessage("Machine Name: %s", system.szMachineNameEnglish);
    RawDebugMessage("Operating System: %s", system.szOSExLongEnglish);
    RawDebugMessage("Languages: %s", system.szLanguagesEnglish);
    RawDebugMessage("System Manufacturer: %s", system.szSystemManufacturerEnglish);
    RawDebugMessage("System Model: %s", system.szSystemModelEnglish);
    RawDebugMessage("BIOS: %s", system.szBIOSEnglish);
    RawDebugMessage("Processor: %s", system.szProcessorEnglish);
    RawDebugMessage("Physical Memory: %s", system.szPhysicalMemoryEnglish);
    RawDebugMessage("Page File: %s", system.szPageFileEnglish);
    RawDebugMessage("Windows Dir: %s", system.szWindowsDir);
    RawDebugMessage("\n");
}

// The checks of one display's desktop, memory and driver date. A text that
// does not read as a number (the machine's "n/a") warns about nothing.
void CheckDisplay(const platform::SDxDiagDisplayInfo& display, const platform::SDxDiagSystemInfo& system,
                  const SShellTexts& texts)
{
    int width = 0;
    int height = 0;
    int depth = 0;
    int refresh = 0;
    // sscanf returns how many fields it filled. "800 x 600 (16 bit) (60Hz)" gives 4 and leads to
    // both the resolution and the depth box; "n/a" gives 0 and an empty text a negative number,
    // and both skip the checks.
    const int modeFields =
        std::sscanf(display.szDisplayModeEnglish, "%d x %d (%d bit) (%dHz)", &width, &height, &depth, &refresh);
    // Width, height and depth are enough; a mode text without a refresh rate is still checked.
    if (modeFields >= 3) {
        if (width < SAFE_WIDTH || height < SAFE_HEIGHT) {
            ShowReportBox(texts.folderName,
                          FormatReportText(
                              "Your desktop resolution is currently set to %d x %d.  The minimum supported "
                              "resolution for %s is %ld x %ld. Right click on your desktop and choose properties, "
                              "and then click on the settings tab to adjust your desktop resolution.",
                              width, height, texts.caption.c_str(), long(SAFE_WIDTH), long(SAFE_HEIGHT)));
        }
        if (depth != REQUIRED_COLOUR_DEPTH) {
            ShowReportBox(
                texts.folderName,
                FormatReportText("Your desktop color depth is currently set to %d bit.  %s runs best in 32 bit "
                                 "color. To change your desktop color, right click on your desktop and choose "
                                 "properties, and then click on the settings tab.",
                                 depth, texts.caption.c_str()));
        }
    }
    // These two lines close the display's block in the log that ReportDisplays began, so they are
    // written whether or not the mode could be read.
    RawDebugMessage("OpenGL Acceleration Enabled: %s", ReportYesNo(display.b3DAccelerationEnabled));
    RawDebugMessage(" ");

    unsigned long memoryMB = 0;
    // Reads the leading number and takes it as megabytes: "16 MB" gives 16 and warns, "64 MB" does
    // not. The test for 1 keeps an unreadable text from warning through the initial 0.
    if (std::sscanf(display.szDisplayMemoryEnglish, "%lu", &memoryMB) == 1 && memoryMB < REQUIRED_VIDEO_MEMORY_MB) {
        ShowReportBox(
            texts.folderName,
            FormatReportText(
                "This video card is reporting less than 32 MB of Video RAM. It may not be able to run %s",
                texts.caption.c_str()));
    }

    int month = 0;
    int day = 0;
    int year = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    const int dateFields =
        std::sscanf(display.szDriverDateEnglish, "%d/%d/%d %d:%d:%d", &month, &day, &year, &hour, &minute, &second);
    // Month, day and year suffice; the time may be missing. "6/21/2004 10:30:00" gives year 2004
    // and goes on to the warning. This return leaves the whole function, so a check added below it
    // would be skipped for displays with a recent or unreadable date.
    if (dateFields < 3 || year >= OLDEST_DRIVER_YEAR) {
        return;
    }
    uint32_t shownBefore = 0;
    // A successful read counts as already warned; the number stored there is not looked at.
    if (ReadRegistryDWORD(shownBefore, platform::REGISTRY_LOCAL_MACHINE, texts.registryKey.c_str(),
                          DRIVER_TOO_OLD_VALUE, 0)) {
        return;
    }
    const std::string text = FormatReportText(
        "Your video drivers may be too old to run %s properly. Installed video drivers must support %s, "
        "which means you should try to have a driver from at least 2005 installed.\n\nPlease visit the "
        "website for your computer manufacturer or video card for more recent drivers.\n\nYour computer "
        "manufacturer was reported to be %s.\nYour video card manufacturer was reported to be %s.\n"
        "Reported driver date: %s",
        texts.caption.c_str(), REQUIRED_GL_TEXT, system.szSystemManufacturerEnglish, display.szManufacturer,
        display.szDriverDateEnglish);
    ShowReportBox(texts.caption, text);
    // The text contains names reported by the machine, so it is passed through "%s" and not used
    // as the format.
    DebugMessage("WARNING: %s", text.c_str());
    // Written after the box has been shown, and found by the read above on the next start or for
    // the next display with an old driver.
    WriteRegistryDWORD(1, platform::REGISTRY_LOCAL_MACHINE, texts.registryKey.c_str(), DRIVER_TOO_OLD_VALUE);
}

// 1 when any display is drawn by the graphics hardware.
bool ReportDisplays(const platform::CDxDiagInfo& info, const platform::SDxDiagSystemInfo& system,
                    const SShellTexts& texts)
{
    RawDebugMessage("Display Info");
    bool accelerated = false;
    unsigned long number = 0;
    for (const platform::SDxDiagDisplayDevice& device : info.GetDisplayDevices()) {
        const platform::SDxDiagDisplayInfo& display = device.info;
        // Counted up before printing, so the first device is number 1.
        RawDebugMessage("Display device %lu:", ++number);
        RawDebugMessage("Device Name: %s", display.szDeviceName);
        RawDebugMessage("Card Name: %s", display.szDescription);
        RawDebugMessage("Manufacturer: %s", display.szManufacturer);
        RawDebugMessage("Chip Type: %s", display.szChipType);
        RawDebugMessage("DAC Type: %s", display.szDACType);
        RawDebugMessage("Key Device: %s", display.szKeyDeviceKey);
        RawDebugMessage("Display Memory: %s", display.szDisplayMemoryEnglish);
        RawDebugMessage("Current Display Mode: %s", display.szDisplayModeEnglish);
        RawDebugMessage("Monitor Name: %s", display.szMonitorName);
        RawDebugMessage("Monitor Max Resolution: %s", display.szMonitorMaxRes);
        RawDebugMessage("Driver Name: %s", display.szDriverName);
        RawDebugMessage("Driver Version: %s", display.szDriverVersion);
        RawDebugMessage("Driver Date: %s", display.szDriverDateEnglish);
        // Comes after the device's own lines because it also logs the end of their block.
        CheckDisplay(display, system, texts);
        accelerated = accelerated || display.b3DAccelerationEnabled;
    }
    return accelerated;
}

// Logs the playback devices only; nothing here warns or affects the result. The casts make each
// number's type match its format whatever integer type the field has.
void ReportSounds(const platform::CDxDiagInfo& info)
{
    RawDebugMessage("\n");
    RawDebugMessage("Sound info");
    unsigned long number = 0;
    for (const platform::SDxDiagSoundInfo& sound : info.GetSoundDevices()) {
        RawDebugMessage("Sound device %lu:", ++number);
        RawDebugMessage("Description: %s", sound.szDescription);
        RawDebugMessage("Default Sound Playback: %s", ReportYesNo(sound.bDefaultSoundPlayback));
        RawDebugMessage("Default Voice Playback: %s", ReportYesNo(sound.bDefaultVoicePlayback));
        RawDebugMessage("Hardware ID: %s", sound.szHardwareID);
        RawDebugMessage("Manufacturer ID: %s", sound.szManufacturerID);
        RawDebugMessage("Product ID: %s", sound.szProductID);
        RawDebugMessage("Driver Name: %s", sound.szDriverName);
        RawDebugMessage("Provider: %s", sound.szProvider);
        RawDebugMessage("Driver Version: %s", sound.szDriverVersion);
        RawDebugMessage("Driver Date: %s", sound.szDriverDateEnglish);
        RawDebugMessage("Type: %s", sound.szType);
        RawDebugMessage("Other Drivers: %s", sound.szOtherDrivers);
        RawDebugMessage("Acceleration Level: %ld", long(sound.lAccelerationLevel));
        RawDebugMessage("Cap Flags: %X", unsigned(sound.dwFlags));
        RawDebugMessage("Min/Max Sample Rate: %lu, %lu",
                        static_cast<unsigned long>(sound.dwMinSecondarySampleRate),
                        static_cast<unsigned long>(sound.dwMaxSecondarySampleRate));
        RawDebugMessage(" ");
    }
}
}  // namespace

int RunSystemReport()
{
    // Lives on the stack until the report is done, so it outlasts the providers built over it.
    platform::CSystemReportSource source;
    return RunSystemReport(source);
}

int RunSystemReport(platform::CSystemReportSource& source)
{
    const SShellTexts texts = ReadShellTexts();
    if (!CheckGraphicsVersion(source, texts)) {
        return 0;
    }
    platform::CSystemReportProvider provider(source);
    // The reader is given the provider's address. Declared after the provider, it is destroyed
    // before it; the order of these two lines must stay.
    platform::CDxDiagInfo info(&provider);
    // A reader that cannot start costs the log its description but does not stop the game: the
    // result is 1, as it is when gathering fails.
    if (FAILED(info.Initialize(false))) {
        DebugMessage("Error initializing dxdiag info.");
        return 1;
    }
    // The report shows only these three.
    info.SetSections({.systemInfo = true,
                      .systemDevices = false,
                      .directXFiles = false,
                      .displayDevices = true,
                      .soundPlaybackDevices = true,
                      .soundCaptureDevices = false,
                      .music = false,
                      .input = false,
                      .network = false,
                      .showFilters = false,
                      .logicalDisks = false});
    if (FAILED(info.GatherAll())) {
        DebugMessage("Error gathering dxdiag info.");
        return 1;
    }
    // A provider without a system container reports empty lines, not a crash.
    static const platform::SDxDiagSystemInfo NO_SYSTEM_INFO = {};
    const platform::SDxDiagSystemInfo& system =
        info.GetSystemInfo() != nullptr ? *info.GetSystemInfo() : NO_SYSTEM_INFO;
    DebugMessage("*********DXDiag info follows.*********");
    ReportSystem(system);
    // Without a shell, as when a tool runs the report, the operating system text goes to the log
    // alone.
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->SetText(CBasicGameShell::TEXT_OS_DESCRIPTION, system.szOSExLongEnglish);
    }
    const bool accelerated = ReportDisplays(info, system, texts);
    ReportSounds(info);
    RawDebugMessage("\n");
    DebugMessage("*********END dxdiag info.*********");
    // Tested after the closing line, so the machine's description is complete in the log before
    // this box opens. One accelerated display among several is enough to avoid it.
    if (!accelerated) {
        DebugMessage("WARNING: OpenGL Acceleration is not enabled.");
        ShowReportBox(texts.caption,
                      "WARNING: OpenGL Acceleration is not enabled. You may experience difficulties "
                      "running " +
                          texts.caption + ".");
    }
    return 1;
}
