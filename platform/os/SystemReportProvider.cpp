/*
 * Turns the texts of a machine report into a tree of named, typed properties. Initialize has the
 * source gather the report, then adds a system container and one container per display and per
 * sound device, and last writes the OpenGL version over the system container's defaults. Each fill
 * function first gives every listed property a neutral value and then sets what the report knows,
 * so a text that does not parse leaves the neutral value in place. Numbers are recovered from the
 * report's texts with sscanf and strtoul, so these patterns and the texts the source formats must
 * change together. GetRootContainer hands out the tree once Initialize has succeeded.
 */
#include "platform/os/SystemReportProvider.h"

#include "platform/os/DxDiagFields.h"
#include "platform/os/DxDiagRecords.h"
#include "platform/os/SystemReportSource.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform
{
namespace
{
constexpr uint64_t BYTES_PER_MEGABYTE = 1024u * 1024u;


// Every property a record reads, with the value of a machine that tells nothing.
void SetNeutralProperties(CDxDiagContainer& container, SDxDiagFieldList list)
{
    // This has to run before a container's real values are set, since it writes to every name in
    // the list.
    for (size_t index = 0; index < list.count; ++index) {
        const SDxDiagField& field = list.fields[index];
        switch (field.kind) {
        case DXDIAG_FIELD_TEXT:
            container.SetText(field.name, REPORT_NOT_AVAILABLE);
            break;
        case DXDIAG_FIELD_UINT32:
            container.SetUInt(field.name, 0);
            break;
        case DXDIAG_FIELD_INT32:
            container.SetInt(field.name, 0);
            break;
        case DXDIAG_FIELD_BOOL:
            container.SetBool(field.name, false);
            break;
        case DXDIAG_FIELD_INT64:
            // 64-bit figures are kept as decimal text, so their neutral value is "0" and not
            // "n/a", which would not read as a number.
            container.SetText(field.name, "0");
            break;
        }
    }
}

// "%llu..." texts of the source in megabytes, as bytes in decimal; "0" when
// the text holds no number.
std::string MegabytesAsBytes(unsigned long long megabytes)
{
    // The product is taken in 64 bits: 16384 MB gives 17179869184, which 32 bits could not hold.
    return std::to_string(uint64_t(megabytes) * BYTES_PER_MEGABYTE);
}

void SetPairedText(CDxDiagContainer& container, const std::string& stem, const std::string& text)
{
    // The report has one wording for each of these texts, so both names of the pair get the same
    // one.
    container.SetText(stem + "English", text);
    container.SetText(stem + "Localized", text);
}

void FillSystemInfo(CDxDiagContainer& system, const SMachineReport& report)
{
    SetNeutralProperties(system, GetDxDiagSystemInfoFields());
    // 0.0 until the GL query tells the version; never a letter.
    system.SetText("szDirectXVersionLetter", " ");
    system.SetText("szDirectXVersionLongEnglish", report.graphicsVersion);
    unsigned long long megabytes = 0;
    // "16000MB RAM" yields one number and is stored as "16777216000". "n/a" yields none, so the
    // neutral "0" stays.
    if (std::sscanf(report.physicalMemory.c_str(), "%lluMB", &megabytes) == 1) {
        system.SetText("ullPhysicalMemory", MegabytesAsBytes(megabytes));
    }
    unsigned long long usedMB = 0;
    unsigned long long freeMB = 0;
    // Both numbers must be read before either is stored: "512MB used, 1536MB available" gives
    // "536870912" and "1610612736".
    if (std::sscanf(report.pageFile.c_str(), "%lluMB used, %lluMB available", &usedMB, &freeMB) == 2) {
        system.SetText("ullUsedPageFile", MegabytesAsBytes(usedMB));
        system.SetText("ullAvailPageFile", MegabytesAsBytes(freeMB));
    }
    system.SetText("szWindowsDir", report.systemFolder);
    system.SetText("szProcessorEnglish", report.processor);
    system.SetText("szSystemManufacturerEnglish", report.systemManufacturer);
    system.SetText("szSystemModelEnglish", report.systemModel);
    system.SetText("szBIOSEnglish", report.bios);
    system.SetText("szPhysicalMemoryEnglish", report.physicalMemory);
    SetPairedText(system, "szMachineName", report.machineName);
    SetPairedText(system, "szOS", report.operatingSystem);
    SetPairedText(system, "szOSEx", report.operatingSystem);
    SetPairedText(system, "szOSExLong", report.operatingSystem);
    SetPairedText(system, "szLanguages", report.languages);
    SetPairedText(system, "szPageFile", report.pageFile);
    SetPairedText(system, "szTime", report.time);
    // Rows beyond DXDIAG_CPU_MASK_ROWS are dropped, and a shorter report writes just the rows it
    // has. A build or processor that reports no masks writes none here.
    const size_t rows = std::min<size_t>(report.extendedCpuMasks.size(), DXDIAG_CPU_MASK_ROWS);
    for (size_t row = 0; row < rows; ++row) {
        for (int word = 0; word < DXDIAG_CPU_MASK_WORDS; ++word) {
            char name[96];
            FormatDxDiagCpuMaskName(int(row), word, name, sizeof(name));
            system.SetUInt(name, report.extendedCpuMasks[row][word]);
        }
    }
}

void FillDisplay(CDxDiagContainer& device, const SDisplayReport& display)
{
    SetNeutralProperties(device, GetDxDiagDisplayInfoFields());
    device.SetText("szDeviceName", display.deviceName);
    device.SetText("szDescription", display.cardName);
    device.SetText("szKeyDeviceKey", display.keyDevice);
    device.SetText("szManufacturer", display.manufacturer);
    device.SetText("szChipType", display.chipType);
    device.SetText("szDACType", display.dacType);
    SetPairedText(device, "szDisplayMemory", display.displayMemory);
    SetPairedText(device, "szDisplayMode", display.currentMode);
    unsigned width = 0;
    unsigned height = 0;
    unsigned depth = 0;
    unsigned refresh = 0;
    const char* mode = display.currentMode.c_str();
    // The four numbers are stored together or not at all. "1920 x 1080 (32 bit) (60Hz)" gives
    // 1920, 1080, 32 and 60, while "n/a" leaves all four at 0.
    if (std::sscanf(mode, "%u x %u (%u bit) (%uHz)", &width, &height, &depth, &refresh) == 4) {
        device.SetUInt("dwWidth", width);
        device.SetUInt("dwHeight", height);
        device.SetUInt("dwBpp", depth);
        device.SetUInt("dwRefreshRate", refresh);
    }
    device.SetText("szMonitorName", display.monitorName);
    device.SetText("szMonitorMaxRes", display.monitorMaxResolution);
    device.SetText("szDriverName", display.driverName);
    device.SetText("szDriverVersion", display.driverVersion);
    SetPairedText(device, "szDriverDate", display.driverDate);
    // One flag decides all four properties, the first of them inverted, so a software renderer
    // shows up as no hardware and no acceleration.
    device.SetBool("bNoHardware", !display.accelerated);
    device.SetBool("bDDAccelerationEnabled", display.accelerated);
    device.SetBool("b3DAccelerationExists", display.accelerated);
    device.SetBool("b3DAccelerationEnabled", display.accelerated);
}

// A figure the source gives as text; 0 when it has none ("n/a").
uint32_t ReadFigure(const std::string& text, int base)
{
    char* end = nullptr;
    const unsigned long value = std::strtoul(text.c_str(), &end, base);
    // strtoul leaves end at the start of the text when it finds no digits; testing that makes the
    // "no number" case explicit.
    return end != text.c_str() ? uint32_t(value) : 0u;
}

void FillSound(CDxDiagContainer& device, const SSoundReport& sound)
{
    SetNeutralProperties(device, GetDxDiagSoundInfoFields());
    device.SetText("szDescription", sound.description);
    device.SetBool("bDefaultSoundPlayback", sound.defaultPlayback);
    device.SetBool("bDefaultVoicePlayback", sound.defaultVoicePlayback);
    device.SetText("szHardwareID", sound.hardwareId);
    device.SetText("szManufacturerID", sound.manufacturerId);
    device.SetText("szProductID", sound.productId);
    device.SetText("szDriverName", sound.driverName);
    device.SetText("szProvider", sound.provider);
    device.SetText("szDriverVersion", sound.driverVersion);
    SetPairedText(device, "szDriverDate", sound.driverDate);
    device.SetText("szType", sound.type);
    device.SetText("szOtherDrivers", sound.otherDrivers);
    // The level is read as decimal and the flags as hexadecimal: a flags text of "F5F" becomes
    // 3935.
    device.SetInt("lAccelerationLevel", int32_t(ReadFigure(sound.accelerationLevel, 10)));
    device.SetUInt("dwFlags", ReadFigure(sound.capFlags, 16));
    unsigned minRate = 0;
    unsigned maxRate = 0;
    // The rates come as one text, "minimum, maximum"; unless both are there, the two properties
    // keep their 0.
    if (std::sscanf(sound.sampleRates.c_str(), "%u, %u", &minRate, &maxRate) == 2) {
        device.SetUInt("dwMinSecondarySampleRate", minRate);
        device.SetUInt("dwMaxSecondarySampleRate", maxRate);
    }
}
}  // namespace

// Nothing is read from the machine here. Until Initialize succeeds, the tree is empty and
// GetRootContainer fails.
CSystemReportProvider::CSystemReportProvider(CSystemReportSource& source, EContent content)
    : m_Source(source)
    , m_Content(content)
{
}

HRESULT CSystemReportProvider::Initialize(bool /*allowWhqlChecks*/)
{
    // The flag drops and the tree is emptied first, so a failed call leaves no earlier tree to be
    // handed out and a repeated one does not add the same children twice.
    m_Initialized = false;
    m_Root = CDxDiagContainer();
    SMachineReport report;
    // The content is tested first, so a version-only provider does not call Gather and its report
    // stays empty.
    if (m_Content == SYSTEM_REPORT_WHOLE && !m_Source.Gather(report)) {
        return E_FAIL;
    }
    // This reference is used again for the version after sibling containers have been added to the
    // root, so adding a child must not move the earlier ones.
    CDxDiagContainer& system = m_Root.AddChild("DxDiag_SystemInfo");
    if (m_Content == SYSTEM_REPORT_WHOLE) {
        FillSystemInfo(system, report);
        CDxDiagContainer& displays = m_Root.AddChild("DxDiag_DisplayDevices");
        for (size_t index = 0; index < report.displays.size(); ++index) {
            // Children are named by position, "0", "1" and so on, in the order of the report.
            FillDisplay(displays.AddChild(std::to_string(index)), report.displays[index]);
        }
        CDxDiagContainer& sound = m_Root.AddChild("DxDiag_DirectSound");
        CDxDiagContainer& playback = sound.AddChild("DxDiag_SoundDevices");
        for (size_t index = 0; index < report.sounds.size(); ++index) {
            FillSound(playback.AddChild(std::to_string(index)), report.sounds[index]);
        }
        // OpenAL's capture devices are not part of the report.
        sound.AddChild("DxDiag_SoundCaptureDevices");
    }
    int major = 0;
    int minor = 0;
    std::string versionText;
    // Negative numbers are refused because both are stored unsigned. A failure here does not fail
    // Initialize: the whole tree keeps its neutral version, and the version-only tree simply has
    // none.
    if (m_Source.ReadGraphicsVersion(major, minor, versionText) && major >= 0 && minor >= 0) {
        system.SetUInt("dwDirectXVersionMajor", uint32_t(major));
        system.SetUInt("dwDirectXVersionMinor", uint32_t(minor));
        // OpenGL versions carry no letter.
        system.SetText("szDirectXVersionLetter", " ");
        system.SetText("szDirectXVersionEnglish", std::to_string(major) + "." + std::to_string(minor));
    }
    m_Initialized = true;
    return S_OK;
}

HRESULT CSystemReportProvider::GetRootContainer(const CDxDiagContainer*& root)
{
    // The root stays owned by the provider, and a later Initialize rebuilds it in place, so
    // anything a caller holds from inside the tree ends with that call.
    root = m_Initialized ? &m_Root : nullptr;
    return m_Initialized ? S_OK : E_FAIL;
}
} // namespace platform
