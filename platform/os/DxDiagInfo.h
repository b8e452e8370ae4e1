#pragma once

#include "platform/os/DxDiagRecords.h"
#include "platform/os/HResult.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

// Reads a diagnostic provider's container tree into plain records, one
// section at a time: the start-up report asks for the system, display and
// sound sections and logs what they hold.
//
// Every operation answers a result code and logs nothing; the caller decides
// what to log. A property that is missing or has another type ends its
// section early (the records read so far stay, the rest of the record stays
// zero); a missing container leaves its section empty.
//
// Threads: the main thread, once, during start-up.
namespace platform
{
class CDxDiagContainer;
class IDxDiagProvider;

// The sections to gather, all on after construction.
struct SDxDiagSections
{
    bool systemInfo = true;
    bool systemDevices = true;
    bool directXFiles = true;
    bool displayDevices = true;
    bool soundPlaybackDevices = true;
    bool soundCaptureDevices = true;
    bool music = true;
    bool input = true;
    bool network = true;
    bool showFilters = true;
    bool logicalDisks = true;
};

struct SDxDiagMusic
{
    SDxDiagMusicInfo info{};
    std::vector<SDxDiagMusicPort> ports;
};

struct SDxDiagInput
{
    SDxDiagInputInfo info{};
    std::vector<SDxDiagInputDevice> devices;
    std::vector<SDxDiagInputTreeNode> gamePorts;
    std::vector<SDxDiagInputTreeNode> usbDevices;
    std::vector<SDxDiagInputTreeNode> ps2Devices;
};

struct SDxDiagNetwork
{
    SDxDiagNetworkInfo info{};
    std::vector<SDxDiagNetworkApp> applications;
    std::vector<SDxDiagNetworkProvider> serviceProviders;
    std::vector<SDxDiagNetworkAdapter> adapters;
    std::vector<SDxDiagNetworkVoiceCodec> voiceCodecs;
};

class CDxDiagInfo
{
public:
    // provider is borrowed and must outlive this reader; null makes
    // Initialize answer E_POINTER.
    explicit CDxDiagInfo(IDxDiagProvider* provider);
    ~CDxDiagInfo();

    CDxDiagInfo(const CDxDiagInfo&) = delete;
    CDxDiagInfo& operator=(const CDxDiagInfo&) = delete;

    // S_OK, E_POINTER without a provider, or the provider's failure.
    HRESULT Initialize(bool allowWhqlChecks);
    void SetSections(const SDxDiagSections& sections);
    // E_INVALIDARG before a successful Initialize, else S_OK whatever the
    // sections found: their records hold what could be read.
    HRESULT GatherAll();
    // Frees every record and lets go of the provider's tree.
    void Release();

    // The typed readers. Each answers the container's failure (E_INVALIDARG
    // for a null container or name) or E_INVALIDARG when the property holds
    // another type. GetStringValue cuts a long text to size - 1 characters
    // and always terminates; GetInt64Value reads a text holding a signed
    // decimal and refuses one that holds anything else.
    static HRESULT GetStringValue(const CDxDiagContainer* container, const char* property, char* buffer,
                                  size_t size);
    static HRESULT GetUIntValue(const CDxDiagContainer* container, const char* property, uint32_t& value);
    static HRESULT GetIntValue(const CDxDiagContainer* container, const char* property, int32_t& value);
    static HRESULT GetBoolValue(const CDxDiagContainer* container, const char* property, bool& value);
    static HRESULT GetInt64Value(const CDxDiagContainer* container, const char* property, int64_t& value);

    // Null until the system section was gathered.
    const SDxDiagSystemInfo* GetSystemInfo() const { return m_SystemInfo.get(); }
    const std::vector<SDxDiagDisplayDevice>& GetDisplayDevices() const { return m_DisplayDevices; }
    const std::vector<SDxDiagSoundInfo>& GetSoundDevices() const { return m_SoundDevices; }
    const std::vector<SDxDiagSoundCaptureInfo>& GetSoundCaptureDevices() const { return m_SoundCaptureDevices; }
    const std::vector<SDxDiagSystemDevice>& GetSystemDevices() const { return m_SystemDevices; }
    const SDxDiagFileNotes* GetDirectXFileNotes() const { return m_FileNotes.get(); }
    const std::vector<SDxDiagFileInfo>& GetDirectXFiles() const { return m_DirectXFiles; }
    const SDxDiagMusic* GetMusic() const { return m_Music.get(); }
    const SDxDiagInput* GetInput() const { return m_Input.get(); }
    const SDxDiagNetwork* GetNetwork() const { return m_Network.get(); }
    const std::vector<SDxDiagShowFilter>& GetShowFilters() const { return m_ShowFilters; }
    const std::vector<SDxDiagLogicalDisk>& GetLogicalDisks() const { return m_LogicalDisks; }

private:
    HRESULT GatherSystemInfo();
    HRESULT GatherSystemDevices();
    HRESULT GatherDirectXFiles();
    HRESULT GatherDisplayDevices();
    HRESULT GatherSoundDevices();
    HRESULT GatherMusic();
    HRESULT GatherInput();
    HRESULT GatherNetwork();
    HRESULT GatherShowFilters();
    HRESULT GatherLogicalDisks();

    SDxDiagSections m_Sections;
    IDxDiagProvider* m_Provider;               // borrowed
    const CDxDiagContainer* m_Root = nullptr;  // the provider's, null until Initialize

    std::unique_ptr<SDxDiagSystemInfo> m_SystemInfo;
    std::vector<SDxDiagSystemDevice> m_SystemDevices;
    std::unique_ptr<SDxDiagFileNotes> m_FileNotes;
    std::vector<SDxDiagFileInfo> m_DirectXFiles;
    std::vector<SDxDiagDisplayDevice> m_DisplayDevices;
    std::vector<SDxDiagSoundInfo> m_SoundDevices;
    std::vector<SDxDiagSoundCaptureInfo> m_SoundCaptureDevices;
    std::unique_ptr<SDxDiagMusic> m_Music;
    std::unique_ptr<SDxDiagInput> m_Input;
    std::unique_ptr<SDxDiagNetwork> m_Network;
    std::vector<SDxDiagShowFilter> m_ShowFilters;
    std::vector<SDxDiagLogicalDisk> m_LogicalDisks;
};
} // namespace platform
