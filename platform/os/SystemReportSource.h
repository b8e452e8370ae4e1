#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// What the start-up report asks of the machine, as the texts the report
// shows. The real source reads a hidden window's OpenGL context, SDL's
// displays, OpenAL's playback devices, /proc and /sys; a value the machine
// does not tell reads as "n/a". Tests derive from it and answer what they
// like.
//
// Threads: the main thread, before the game's window exists (the GL query
// makes and drops a window of its own).
namespace platform
{
// The text of a value Linux does not have or the machine did not tell.
extern const char* const REPORT_NOT_AVAILABLE;

struct SDisplayReport
{
    std::string deviceName;
    std::string cardName;
    std::string manufacturer;
    std::string chipType;
    std::string dacType;
    std::string keyDevice;
    std::string displayMemory;         // "%lu MB" when known
    std::string currentMode;           // "%d x %d (%d bit) (%dHz)"
    std::string monitorName;
    std::string monitorMaxResolution;
    std::string driverName;
    std::string driverVersion;
    std::string driverDate;            // "%d/%d/%d %d:%d:%d" (month first) when known
    bool accelerated = false;          // drawn by the graphics hardware, not a software rasterizer
};

struct SSoundReport
{
    std::string description;
    bool defaultPlayback = false;
    bool defaultVoicePlayback = false;
    std::string hardwareId;
    std::string manufacturerId;
    std::string productId;
    std::string driverName;
    std::string provider;
    std::string driverVersion;
    std::string driverDate;
    std::string type;
    std::string otherDrivers;
    std::string accelerationLevel;
    std::string capFlags;
    std::string sampleRates;           // "min, max"
};

struct SMachineReport
{
    std::string time;
    std::string graphicsVersion;
    std::string machineName;
    std::string operatingSystem;
    std::string languages;
    std::string systemManufacturer;
    std::string systemModel;
    std::string bios;
    std::string processor;
    std::string physicalMemory;
    std::string pageFile;
    std::string systemFolder;
    std::vector<SDisplayReport> displays;
    std::vector<SSoundReport> sounds;
    // The processor's extended functions from 0x80000009 up, as far as it
    // has them: the four registers each answers. Empty off x86.
    std::vector<std::array<uint32_t, 4>> extendedCpuMasks;
};

class CSystemReportSource
{
public:
    virtual ~CSystemReportSource() = default;

    // The OpenGL version a hidden window's best context offers: its
    // GL_VERSION text and the major and minor numbers read from it. False
    // when no context could be made or its version not read.
    virtual bool ReadGraphicsVersion(int& major, int& minor, std::string& text);
    // False when the machine's description could not be gathered at all;
    // single values it lacks are "n/a", not a failure.
    virtual bool Gather(SMachineReport& report);

private:
    struct SGraphicsContextInfo
    {
        bool read = false;
        std::string version;
        std::string renderer;
        std::string vendor;
        uint64_t dedicatedMemoryMB = 0;   // 0 when the driver does not say
    };

    // The hidden window's context is made once; both calls read what it told.
    const SGraphicsContextInfo& GetGraphicsContext();

    bool m_GraphicsQueried = false;
    SGraphicsContextInfo m_Graphics;
};
} // namespace platform
