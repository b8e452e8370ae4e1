#include "engine/Shell/SystemReport.h"

#include "platform/os/MessageBox.h"
#include "platform/os/SystemReportSource.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/RegistryFunctions.h"
#include "engine/Shell/BasicGameShell.h"

#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
constexpr int REQUIRED_GL_MAJOR = 4;
constexpr int REQUIRED_GL_MINOR = 5;
constexpr const char* REQUIRED_GL_TEXT = "OpenGL 4.5";
constexpr const char* GL_DRIVERS_PAGE = "https://www.khronos.org/opengl/wiki/Getting_Started";
constexpr int SAFE_WIDTH = 1024;
constexpr int SAFE_HEIGHT = 768;
constexpr int REQUIRED_COLOUR_DEPTH = 32;
constexpr unsigned long REQUIRED_VIDEO_MEMORY_MB = 32;
constexpr int OLDEST_DRIVER_YEAR = 2005;
constexpr const char* DRIVER_TOO_OLD_VALUE = "VideoDriverTooOld";
constexpr const char* DEFAULT_REGISTRY_KEY = "SOFTWARE\\Quentari\\Pellory.net\\OrvaneSM";

std::string FormatReportText(const char* format, ...) __attribute__((format(printf, 1, 2)));

std::string FormatReportText(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    va_list copy;
    va_copy(copy, arguments);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text(length > 0 ? size_t(length) : 0, '\0');
    if (length > 0) {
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
    int major = 0;
    int minor = 0;
    std::string version;
    const bool read = source.ReadGraphicsVersion(major, minor, version);
    if (read && (major > REQUIRED_GL_MAJOR || (major == REQUIRED_GL_MAJOR && minor >= REQUIRED_GL_MINOR))) {
        return true;
    }
    DebugMessage("OpenGL version: %s", read ? version.c_str() : "none");
    ShowReportBox(texts.folderName,
                  FormatReportText("%s requires %s to run. Please go to %s and download the latest version",
                                   texts.caption.c_str(), REQUIRED_GL_TEXT, GL_DRIVERS_PAGE));
    DebugMessage("exiting.");
    return false;
}

void ReportSystem(const platform::SMachineReport& report)
{
    RawDebugMessage("System Info");
    RawDebugMessage("Time: %s", report.time.c_str());
    RawDebugMessage("OpenGL Version: %s", report.graphicsVersion.c_str());
    RawDebugMessage("Machine Name: %s", report.machineName.c_str());
    RawDebugMessage("Operating System: %s", report.operatingSystem.c_str());
    RawDebugMessage("Languages: %s", report.languages.c_str());
    RawDebugMessage("System Manufacturer: %s", report.systemManufacturer.c_str());
    RawDebugMessage("System Model: %s", report.systemModel.c_str());
    RawDebugMessage("BIOS: %s", report.bios.c_str());
    RawDebugMessage("Processor: %s", report.processor.c_str());
    RawDebugMessage("Physical Memory: %s", report.physicalMemory.c_str());
    RawDebugMessage("Page File: %s", report.pageFile.c_str());
    RawDebugMessage("Windows Dir: %s", report.systemFolder.c_str());
    RawDebugMessage("\n");
}

// The checks of one display's desktop, memory and driver date. A text that
// does not read as a number (the machine's "n/a") warns about nothing.
void CheckDisplay(const platform::SDisplayReport& display, const platform::SMachineReport& report,
                  const SShellTexts& texts)
{
    int width = 0;
    int height = 0;
    int depth = 0;
    int refresh = 0;
    const int modeFields =
        std::sscanf(display.currentMode.c_str(), "%d x %d (%d bit) (%dHz)", &width, &height, &depth, &refresh);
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
    RawDebugMessage("OpenGL Acceleration Enabled: %s", ReportYesNo(display.accelerated));
    RawDebugMessage(" ");

    unsigned long memoryMB = 0;
    if (std::sscanf(display.displayMemory.c_str(), "%lu", &memoryMB) == 1 && memoryMB < REQUIRED_VIDEO_MEMORY_MB) {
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
        std::sscanf(display.driverDate.c_str(), "%d/%d/%d %d:%d:%d", &month, &day, &year, &hour, &minute, &second);
    if (dateFields < 3 || year >= OLDEST_DRIVER_YEAR) {
        return;
    }
    uint32_t shownBefore = 0;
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
        texts.caption.c_str(), REQUIRED_GL_TEXT, report.systemManufacturer.c_str(), display.manufacturer.c_str(),
        display.driverDate.c_str());
    ShowReportBox(texts.caption, text);
    DebugMessage("WARNING: %s", text.c_str());
    WriteRegistryDWORD(1, platform::REGISTRY_LOCAL_MACHINE, texts.registryKey.c_str(), DRIVER_TOO_OLD_VALUE);
}

// 1 when any display is drawn by the graphics hardware.
bool ReportDisplays(const platform::SMachineReport& report, const SShellTexts& texts)
{
    RawDebugMessage("Display Info");
    bool accelerated = false;
    unsigned long number = 0;
    for (const platform::SDisplayReport& display : report.displays) {
        RawDebugMessage("Display device %lu:", ++number);
        RawDebugMessage("Device Name: %s", display.deviceName.c_str());
        RawDebugMessage("Card Name: %s", display.cardName.c_str());
        RawDebugMessage("Manufacturer: %s", display.manufacturer.c_str());
        RawDebugMessage("Chip Type: %s", display.chipType.c_str());
        RawDebugMessage("DAC Type: %s", display.dacType.c_str());
        RawDebugMessage("Key Device: %s", display.keyDevice.c_str());
        RawDebugMessage("Display Memory: %s", display.displayMemory.c_str());
        RawDebugMessage("Current Display Mode: %s", display.currentMode.c_str());
        RawDebugMessage("Monitor Name: %s", display.monitorName.c_str());
        RawDebugMessage("Monitor Max Resolution: %s", display.monitorMaxResolution.c_str());
        RawDebugMessage("Driver Name: %s", display.driverName.c_str());
        RawDebugMessage("Driver Version: %s", display.driverVersion.c_str());
        RawDebugMessage("Driver Date: %s", display.driverDate.c_str());
        CheckDisplay(display, report, texts);
        accelerated = accelerated || display.accelerated;
    }
    return accelerated;
}

void ReportSounds(const platform::SMachineReport& report)
{
    RawDebugMessage("\n");
    RawDebugMessage("Sound info");
    unsigned long number = 0;
    for (const platform::SSoundReport& sound : report.sounds) {
        RawDebugMessage("Sound device %lu:", ++number);
        RawDebugMessage("Description: %s", sound.description.c_str());
        RawDebugMessage("Default Sound Playback: %s", ReportYesNo(sound.defaultPlayback));
        RawDebugMessage("Default Voice Playback: %s", ReportYesNo(sound.defaultVoicePlayback));
        RawDebugMessage("Hardware ID: %s", sound.hardwareId.c_str());
        RawDebugMessage("Manufacturer ID: %s", sound.manufacturerId.c_str());
        RawDebugMessage("Product ID: %s", sound.productId.c_str());
        RawDebugMessage("Driver Name: %s", sound.driverName.c_str());
        RawDebugMessage("Provider: %s", sound.provider.c_str());
        RawDebugMessage("Driver Version: %s", sound.driverVersion.c_str());
        RawDebugMessage("Driver Date: %s", sound.driverDate.c_str());
        RawDebugMessage("Type: %s", sound.type.c_str());
        RawDebugMessage("Other Drivers: %s", sound.otherDrivers.c_str());
        RawDebugMessage("Acceleration Level: %s", sound.accelerationLevel.c_str());
        RawDebugMessage("Cap Flags: %s", sound.capFlags.c_str());
        RawDebugMessage("Min/Max Sample Rate: %s", sound.sampleRates.c_str());
        RawDebugMessage(" ");
    }
}
}  // namespace

int RunSystemReport()
{
    platform::CSystemReportSource source;
    return RunSystemReport(source);
}

int RunSystemReport(platform::CSystemReportSource& source)
{
    const SShellTexts texts = ReadShellTexts();
    if (!CheckGraphicsVersion(source, texts)) {
        return 0;
    }
    platform::SMachineReport report;
    if (!source.Gather(report)) {
        DebugMessage("Error gathering dxdiag info.");
        return 1;
    }
    DebugMessage("*********DXDiag info follows.*********");
    ReportSystem(report);
    if (CBasicGameShell* shell = GetBasicGameShell()) {
        shell->SetText(CBasicGameShell::TEXT_OS_DESCRIPTION, report.operatingSystem.c_str());
    }
    const bool accelerated = ReportDisplays(report, texts);
    ReportSounds(report);
    RawDebugMessage("\n");
    DebugMessage("*********END dxdiag info.*********");
    if (!accelerated) {
        DebugMessage("WARNING: OpenGL Acceleration is not enabled.");
        ShowReportBox(texts.caption,
                      "WARNING: OpenGL Acceleration is not enabled. You may experience difficulties "
                      "running " +
                          texts.caption + ".");
    }
    return 1;
}
