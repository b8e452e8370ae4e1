/*
 * Collects a description of the machine as display-ready texts, with "n/a" where nothing is known.
 * A short-lived hidden window supplies the OpenGL texts, which are kept after the first query and
 * serve both ReadGraphicsVersion and Gather. Gather joins them with SDL's displays, the first
 * graphics card under /sys, OpenAL's playback devices, the processor's extended CPUID rows and the
 * system queries. The physical memory, page file and display mode texts are parsed back into
 * numbers by the report provider, so their wording is part of the contract between the two.
 */
#include "platform/os/SystemReportSource.h"

#include "platform/os/AsciiText.h"
#include "platform/os/SystemInfo.h"
#include "platform/os/TextFile.h"

#include <AL/alc.h>
#include <epoxy/gl.h>
#include <SDL.h>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string_view>

namespace platform
{
// This text holds no digits at its start, so readers that look for a number there find none and
// fall back to their neutral value.
const char* const REPORT_NOT_AVAILABLE = "n/a";

namespace
{
// GL_NVX_gpu_memory_info's dedicated video memory, in KB.
constexpr GLenum GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX = 0x9047;
constexpr uint64_t MEGABYTE = 1024u * 1024u;

std::string TextOrNotAvailable(const std::string& text)
{
    return text.empty() ? std::string(REPORT_NOT_AVAILABLE) : text;
}

std::string ReadSysFirstLine(const std::string& path)
{
    std::string text;
    // 4096 bytes are plenty for a /sys attribute, and just its first line is used.
    ReadTextFile(path, text, 4096);
    return std::string(TrimAsciiSpace(std::string_view(text).substr(0, text.find('\n'))));
}

std::string ReadGlText(GLenum name)
{
    // glGetString needs a current context and gives null on an error, which a std::string must not
    // be built from.
    const GLubyte* text = glGetString(name);
    return text != nullptr ? std::string(reinterpret_cast<const char*>(text)) : std::string();
}

bool RendererContainsNoCase(const std::string& text, std::string_view word)
{
    // The bound is written as a sum because text.size() - word.size() would wrap round for a text
    // shorter than the word.
    for (size_t at = 0; at + word.size() <= text.size(); ++at) {
        if (EqualsNoCase(std::string_view(text).substr(at, word.size()), word)) {
            return true;
        }
    }
    return false;
}

// Mesa's and others' renderers that draw on the processor.
bool IsSoftwareRenderer(const std::string& renderer)
{
    for (const char* name : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer", "lavapipe"}) {
        // A part of the text is enough, since renderers add details after the name, as in
        // "llvmpipe (LLVM 15.0.6, 256 bits)".
        if (RendererContainsNoCase(renderer, name)) {
            return true;
        }
    }
    return false;
}

// A core 4.5 context first (some drivers offer their newest version only
// in the core profile), then whatever the driver makes by default, so an
// older driver's version can still be named.
SDL_GLContext CreateBestContext(SDL_Window* window)
{
    // The attributes are global to SDL, so settings left by earlier code are cleared before the
    // core context is asked for.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    // Cleared again, both so that the second attempt really asks for the defaults and so that the
    // 4.5 core request does not reach windows made later.
    SDL_GL_ResetAttributes();
    if (context == nullptr) {
        context = SDL_GL_CreateContext(window);
    }
    return context;
}

// The first graphics card the kernel lists; empty when /sys shows none
// (a container, a virtual display without a card).
std::string FindGraphicsCardFolder()
{
    std::error_code error;
    for (int index = 0; index < 8; ++index) {
        const std::string folder = "/sys/class/drm/card" + std::to_string(index) + "/device";
        // card0 to card7 are tried, and one whose device has no vendor file is passed over. The
        // error_code form keeps an unreadable path from throwing.
        if (std::filesystem::exists(folder + "/vendor", error)) {
            return folder;
        }
    }
    return std::string();
}

std::string ReadCardDriverName(const std::string& cardFolder)
{
    std::error_code error;
    // The driver entry is a link into the kernel's driver folder, so the last part of its target
    // is the name: ".../drivers/amdgpu" gives "amdgpu".
    const std::filesystem::path driver = std::filesystem::read_symlink(cardFolder + "/driver", error);
    return error ? std::string() : driver.filename().string();
}

uint64_t ReadCardMemoryMB(const std::string& cardFolder)
{
    // Not every driver offers this file; where it is absent the result is 0, meaning unknown. It
    // counts bytes, so 8589934592 becomes 8192 MB.
    const std::string bytes = ReadSysFirstLine(cardFolder + "/mem_info_vram_total");
    return bytes.empty() ? 0 : std::strtoull(bytes.c_str(), nullptr, 10) / MEGABYTE;
}

std::string FormatMode(const SDL_DisplayMode& mode)
{
    int bits = int(SDL_BITSPERPIXEL(mode.format));
    // 24-bit colour kept in 32-bit pixels is what the game calls 32 bits.
    if (bits == 24 && SDL_BYTESPERPIXEL(mode.format) == 4) {
        bits = 32;
    }
    char text[96];
    // The provider scans this text with the same layout to get width, height, depth and refresh
    // rate; a change here must be made there too.
    std::snprintf(text, sizeof(text), "%d x %d (%d bit) (%dHz)", mode.w, mode.h, bits, mode.refresh_rate);
    return text;
}

std::string FindMaxResolution(int display)
{
    int bestWidth = 0;
    int bestHeight = 0;
    // SDL gives a negative count on an error, so the loop is skipped and the result is "n/a".
    const int count = SDL_GetNumDisplayModes(display);
    for (int index = 0; index < count; ++index) {
        SDL_DisplayMode mode;
        // Modes are ranked by area, multiplied in 64 bits: 2560 x 1440 (3686400) beats 1920 x 1200
        // (2304000). Of equal areas the first listed stays.
        if (SDL_GetDisplayMode(display, index, &mode) == 0 &&
            int64_t(mode.w) * mode.h > int64_t(bestWidth) * bestHeight) {
            bestWidth = mode.w;
            bestHeight = mode.h;
        }
    }
    if (bestWidth == 0) {
        return REPORT_NOT_AVAILABLE;
    }
    return std::to_string(bestWidth) + " x " + std::to_string(bestHeight);
}

// The displays SDL knows; the context's texts describe the card that draws them all.
void GatherDisplays(const std::string& renderer, const std::string& vendor, const std::string& version,
                    uint64_t contextMemoryMB, bool accelerated, std::vector<SDisplayReport>& displays)
{
    // SDL counts these starts, so the matching quit at the end leaves video running if someone
    // else had started it. On failure the list stays as it was and the report has no displays.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return;
    }
    const std::string cardFolder = FindGraphicsCardFolder();
    std::string chipType;
    // The figure from the OpenGL context comes first; the card's own file is asked when that is 0.
    uint64_t memoryMB = contextMemoryMB;
    if (!cardFolder.empty()) {
        chipType = ReadSysFirstLine(cardFolder + "/vendor") + ":" + ReadSysFirstLine(cardFolder + "/device");
        if (memoryMB == 0) {
            memoryMB = ReadCardMemoryMB(cardFolder);
        }
    }
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    const int count = SDL_GetNumVideoDisplays();
    for (int index = 0; index < count; ++index) {
        SDisplayReport display;
        display.deviceName =
            std::string(videoDriver != nullptr ? videoDriver : "display") + " display " + std::to_string(index);
        display.cardName = TextOrNotAvailable(renderer);
        display.manufacturer = TextOrNotAvailable(vendor);
        display.chipType = TextOrNotAvailable(chipType);
        display.dacType = REPORT_NOT_AVAILABLE;
        // The display SDL lists first is reported as the key device.
        display.keyDevice = index == 0 ? "Yes" : "No";
        display.displayMemory = memoryMB > 0 ? std::to_string(memoryMB) + " MB" : REPORT_NOT_AVAILABLE;
        SDL_DisplayMode mode;
        display.currentMode =
            SDL_GetDesktopDisplayMode(index, &mode) == 0 ? FormatMode(mode) : REPORT_NOT_AVAILABLE;
        // SDL owns this text and the driver's name above, so both are copied into strings before
        // the video subsystem is closed.
        const char* name = SDL_GetDisplayName(index);
        display.monitorName = TextOrNotAvailable(name != nullptr ? name : "");
        display.monitorMaxResolution = FindMaxResolution(index);
        display.driverName =
            TextOrNotAvailable(cardFolder.empty() ? std::string() : ReadCardDriverName(cardFolder));
        display.driverVersion = TextOrNotAvailable(version);
        // Neither the kernel nor OpenGL dates a driver.
        display.driverDate = REPORT_NOT_AVAILABLE;
        display.accelerated = accelerated;
        displays.push_back(display);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// A list of names, each ended by a NUL and the list by a second one.
std::vector<std::string> SplitDeviceList(const ALCchar* list)
{
    std::vector<std::string> names;
    while (list != nullptr && *list != '\0') {
        names.emplace_back(list);
        // The step covers the name and its NUL. For "One", NUL, "Two", NUL, NUL, two steps of 4
        // land on the final NUL, which ends the loop. A null list gives no names.
        list += names.back().size() + 1;
    }
    return names;
}

void GatherSounds(std::vector<SSoundReport>& sounds)
{
    // The extension lists each output separately. The same choice must govern both the list and
    // the default name, since the two are compared as texts below.
    const bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
    const std::vector<std::string> names =
        SplitDeviceList(alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER));
    const ALCchar* defaultName =
        alcGetString(nullptr, all ? ALC_DEFAULT_ALL_DEVICES_SPECIFIER : ALC_DEFAULT_DEVICE_SPECIFIER);
    // Both numbers start at 0, so a query that writes nothing leaves the version empty and it is
    // reported as "n/a".
    ALCint major = 0;
    ALCint minor = 0;
    alcGetIntegerv(nullptr, ALC_MAJOR_VERSION, 1, &major);
    alcGetIntegerv(nullptr, ALC_MINOR_VERSION, 1, &minor);
    const std::string version =
        major > 0 ? "ALC " + std::to_string(major) + "." + std::to_string(minor) : std::string();
    for (const std::string& name : names) {
        SSoundReport sound;
        sound.description = name;
        sound.defaultPlayback = defaultName != nullptr && name == defaultName;
        // OpenAL has one default device for every kind of playback.
        sound.defaultVoicePlayback = sound.defaultPlayback;
        sound.hardwareId = REPORT_NOT_AVAILABLE;
        sound.manufacturerId = REPORT_NOT_AVAILABLE;
        sound.productId = REPORT_NOT_AVAILABLE;
        sound.driverName = "OpenAL";
        sound.provider = REPORT_NOT_AVAILABLE;
        sound.driverVersion = TextOrNotAvailable(version);
        sound.driverDate = REPORT_NOT_AVAILABLE;
        sound.type = REPORT_NOT_AVAILABLE;
        sound.otherDrivers = REPORT_NOT_AVAILABLE;
        // OpenAL is not asked for this or the two figures after it; the provider turns "n/a" here
        // into 0.
        sound.accelerationLevel = REPORT_NOT_AVAILABLE;
        sound.capFlags = REPORT_NOT_AVAILABLE;
        sound.sampleRates = REPORT_NOT_AVAILABLE;
        sounds.push_back(sound);
    }
}

std::string FormatLocalTime()
{
    const std::time_t now = std::time(nullptr);
    std::tm local = {};
    // localtime_r fills our own tm and not the C library's shared one, so another thread's call
    // cannot change it midway.
    if (::localtime_r(&now, &local) == nullptr) {
        return REPORT_NOT_AVAILABLE;
    }
    char text[96];
    // strftime returns 0 when the text does not fit, and the buffer's content is then undefined,
    // hence the test before it is used.
    return std::strftime(text, sizeof(text), "%A, %B %d, %Y, %H:%M:%S", &local) > 0 ? std::string(text)
                                                                                    : REPORT_NOT_AVAILABLE;
}

// At most 16 rows: the report keeps the functions 0x80000009 to 0x80000018.
void GatherExtendedCpuMasks(std::vector<std::array<uint32_t, 4>>& rows)
{
#if defined(__x86_64__) || defined(__i386__)
    constexpr unsigned FIRST_LEAF = 0x80000009u;
    constexpr unsigned MAX_ROWS = 16;
    // The result is 0 when the processor has no extended functions, so the loop does not run. With
    // a highest leaf of 0x8000001F it stops after 0x80000018, which makes 16 rows; with 0x80000008
    // there are none.
    const unsigned highest = __get_cpuid_max(0x80000000u, nullptr);
    for (unsigned leaf = FIRST_LEAF; leaf <= highest && leaf < FIRST_LEAF + MAX_ROWS; ++leaf) {
        unsigned a = 0;
        unsigned b = 0;
        unsigned c = 0;
        unsigned d = 0;
        __cpuid(leaf, a, b, c, d);
        // The order in a row is eax, ebx, ecx, edx, and the provider numbers its words by that
        // position.
        rows.push_back({a, b, c, d});
    }
#else
    (void)rows;
#endif
}

std::string FormatProcessor()
{
    const std::string name = GetProcessorName();
    const std::string count = "(" + std::to_string(GetProcessorCount()) + " CPUs)";
    // With an unknown processor name the count still stands alone, as in "(8 CPUs)".
    return name.empty() ? count : name + " " + count;
}
}  // namespace

bool CSystemReportSource::ReadGraphicsVersion(int& major, int& minor, std::string& text)
{
    // The text is handed out even when the result is false; major and minor count just when it is
    // true.
    const SGraphicsContextInfo& info = GetGraphicsContext();
    text = info.version;
    major = 0;
    minor = 0;
    // "4.5 (Core Profile) Mesa 22.3.6", "OpenGL ES 3.2 ...": the first number pair.
    const size_t digit = text.find_first_of("0123456789");
    return info.read && digit != std::string::npos &&
           std::sscanf(text.c_str() + digit, "%d.%d", &major, &minor) == 2;
}

bool CSystemReportSource::Gather(SMachineReport& report)
{
    // Asked first because the display entries below need its texts. The reference is to the cached
    // member, so nothing is copied.
    const SGraphicsContextInfo& graphics = GetGraphicsContext();
    report.time = FormatLocalTime();
    report.graphicsVersion = TextOrNotAvailable(graphics.version);
    report.machineName = TextOrNotAvailable(GetMachineName());
    report.operatingSystem = TextOrNotAvailable(GetOsDescription());
    report.languages = TextOrNotAvailable(GetSystemLanguages());
    report.systemManufacturer = TextOrNotAvailable(GetSystemManufacturer());
    report.systemModel = TextOrNotAvailable(GetSystemModel());
    report.bios = TextOrNotAvailable(GetBiosDescription());
    report.processor = FormatProcessor();
    // Division rounds down to whole megabytes; a failed query gives 0 and is reported as "n/a".
    const uint64_t memoryMB = GetPhysicalMemoryBytes() / MEGABYTE;
    report.physicalMemory = memoryMB > 0 ? std::to_string(memoryMB) + "MB RAM" : REPORT_NOT_AVAILABLE;
    const uint64_t swapTotal = GetSwapTotalBytes() / MEGABYTE;
    const uint64_t swapFree = GetSwapFreeBytes() / MEGABYTE;
    // Total and free come from two separate queries, so free is capped to keep the unsigned
    // subtraction from wrapping. With 2048 and 1500 the text is "548MB used, 1500MB available";
    // without swap both numbers are 0.
    report.pageFile = std::to_string(swapTotal - std::min(swapFree, swapTotal)) + "MB used, " +
                      std::to_string(swapFree) + "MB available";
    // Linux has no system folder of the Windows kind.
    report.systemFolder = REPORT_NOT_AVAILABLE;
    // Acceleration is claimed when a context could be read and its renderer is not a known
    // software one.
    GatherDisplays(graphics.renderer, graphics.vendor, graphics.version, graphics.dedicatedMemoryMB,
                   graphics.read && !IsSoftwareRenderer(graphics.renderer), report.displays);
    GatherSounds(report.sounds);
    GatherExtendedCpuMasks(report.extendedCpuMasks);
    // What could not be found is marked in the texts themselves and does not make the call fail.
    return true;
}

const CSystemReportSource::SGraphicsContextInfo& CSystemReportSource::GetGraphicsContext()
{
    if (m_GraphicsQueried) {
        return m_Graphics;
    }
    // Set before the attempt, so a failure is remembered too: later calls return the empty texts
    // and do not open another window.
    m_GraphicsQueried = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        return m_Graphics;
    }
    // OpenGL answers no questions without a context, and SDL ties a context to a window, so a
    // small hidden one is made for the purpose.
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 64, 64, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window != nullptr) {
        SDL_GLContext context = CreateBestContext(window);
        if (context != nullptr) {
            if (SDL_GL_MakeCurrent(window, context) == 0) {
                m_Graphics.version = ReadGlText(GL_VERSION);
                m_Graphics.renderer = ReadGlText(GL_RENDERER);
                m_Graphics.vendor = ReadGlText(GL_VENDOR);
                // An empty version text counts as not read, even though a context was made.
                m_Graphics.read = !m_Graphics.version.empty();
                // The memory query is defined by this extension alone; without it the enum is an
                // error. The answer is in KB, so 8388608 becomes 8192 MB.
                if (epoxy_has_gl_extension("GL_NVX_gpu_memory_info")) {
                    GLint kilobytes = 0;
                    glGetIntegerv(GPU_MEMORY_INFO_DEDICATED_VIDMEM_NVX, &kilobytes);
                    m_Graphics.dedicatedMemoryMB = kilobytes > 0 ? uint64_t(kilobytes) / 1024u : 0;
                }
                // Taken down in the reverse order of creation: the context is released before it
                // is deleted, and the window goes after it.
                SDL_GL_MakeCurrent(nullptr, nullptr);
            }
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return m_Graphics;
}
}  // namespace platform
