/*
 * Holds the results of a DirectX diagnostic query as value types without code of their own. Flat
 * records carry one set of properties each; four wrapper types pair a flat record with vectors of
 * the child records that belong to it. The flat records have no member initialisers, so a plain
 * local is indeterminate until it is declared with {}, while the wrappers zero their own info.
 * Everything is owned by value: copying a wrapper copies its whole contents, and no record refers
 * to another by pointer.
 */
#pragma once

#include <cstdint>
#include <vector>

// The plain records the diagnostic reader fills, one per section or one per
// child of a list section. Every field is named after the provider property
// it holds and has that property's type; texts are narrow, cut to the
// array's size - 1 and always terminated. A record starts zero-filled, and a
// read that stops early leaves the fields after it zero.
namespace platform
{
// Sixteen rows cover extended functions 0x80000009 to 0x80000018, and with four 32-bit words each
// the table takes 16 * 4 * 4 = 256 bytes of the system record.
constexpr int DXDIAG_CPU_MASK_ROWS = 16;
constexpr int DXDIAG_CPU_MASK_WORDS = 4;

struct SDxDiagSystemInfo
{
    uint32_t dwOSMajorVersion;
    uint32_t dwOSMinorVersion;
    uint32_t dwOSBuildNumber;
    uint32_t dwOSPlatformID;
    uint32_t dwDirectXVersionMajor;
    uint32_t dwDirectXVersionMinor;
    // Room for one character and the terminator: "c" fits whole, anything longer keeps just its
    // first character.
    char szDirectXVersionLetter[2];
    bool bDebug;
    bool bNECPC98;
    // Signed in spite of the prefix, so mixing it with unsigned values in a comparison converts
    // it. The 64 bits matter: a value of 8,589,934,592 would be cut to 0 in a 32-bit field.
    int64_t ullPhysicalMemory;
    int64_t ullUsedPageFile;
    int64_t ullAvailPageFile;
    bool bNetMeetingRunning;
    bool bIsD3D8DebugRuntimeAvailable;
    bool bIsD3DDebugRuntime;
    bool bIsDInput8DebugRuntimeAvailable;
    bool bIsDInput8DebugRuntime;
    bool bIsDMusicDebugRuntimeAvailable;
    bool bIsDMusicDebugRuntime;
    bool bIsDDrawDebugRuntime;
    bool bIsDPlayDebugRuntime;
    bool bIsDSoundDebugRuntime;
    // Zero is ambiguous in these levels: it is both a level the provider may report and what
    // remains when the read stopped before the field.
    int32_t nD3DDebugLevel;
    int32_t nDDrawDebugLevel;
    int32_t nDIDebugLevel;
    int32_t nDMusicDebugLevel;
    int32_t nDPlayDebugLevel;
    int32_t nDSoundDebugLevel;
    int32_t nDShowDebugLevel;
    // Holds 259 characters, one fewer than the 261-byte path arrays of the other records, so a
    // copy between them needs the size of its own target.
    char szWindowsDir[260];
    char szBuildLab[100];
    char szDxDiagVersion[100];
    char szSetupParamEnglish[100];
    char szProcessorEnglish[200];
    char szSystemManufacturerEnglish[200];
    char szSystemModelEnglish[200];
    char szBIOSEnglish[200];
    char szPhysicalMemoryEnglish[100];
    char szCSDVersion[200];
    char szDirectXVersionEnglish[100];
    char szDirectXVersionLongEnglish[100];
    char szMachineNameLocalized[200];
    char szOSLocalized[100];
    char szOSExLocalized[100];
    char szOSExLongLocalized[300];
    char szLanguagesLocalized[200];
    char szPageFileLocalized[100];
    char szTimeLocalized[100];
    char szMachineNameEnglish[200];
    char szOSEnglish[100];
    char szOSExEnglish[100];
    char szOSExLongEnglish[300];
    char szLanguagesEnglish[200];
    char szPageFileEnglish[100];
    char szTimeEnglish[100];
    // Row i holds the four masks of extended function 0x80000009 + i.
    uint32_t ExtendedCPUFunctionBitmasks[DXDIAG_CPU_MASK_ROWS][DXDIAG_CPU_MASK_WORDS];
};

// The seven 3000-byte texts at the end alone make 21,000 bytes, so pass this record by reference
// and think twice before placing several on the stack.
struct SDxDiagDisplayInfo
{
    char szDeviceName[100];
    char szDescription[200];
    char szKeyDeviceID[200];
    char szKeyDeviceKey[200];
    char szManufacturer[200];
    char szChipType[100];
    char szDACType[100];
    char szRevision[100];
    char szDisplayMemoryLocalized[100];
    char szDisplayMemoryEnglish[100];
    char szDisplayModeLocalized[100];
    char szDisplayModeEnglish[100];
    // The mode as numbers, next to the display mode texts above. Nothing in the record ties the
    // two together, so code that changes one must change the other.
    uint32_t dwWidth;
    uint32_t dwHeight;
    uint32_t dwBpp;
    uint32_t dwRefreshRate;
    char szMonitorName[100];
    char szMonitorMaxRes[100];
    char szDriverName[100];
    char szDriverVersion[100];
    char szDriverAttributes[100];
    char szDriverLanguageEnglish[100];
    char szDriverLanguageLocalized[100];
    char szDriverDateEnglish[100];
    char szDriverDateLocalized[100];
    // Signed 32-bit, so it tops out at 2,147,483,647.
    int32_t lDriverSize;
    char szMiniVdd[100];
    char szMiniVddDateLocalized[100];
    char szMiniVddDateEnglish[100];
    int32_t lMiniVddSize;
    char szVdd[100];
    bool bCanRenderWindow;
    bool bDriverBeta;
    bool bDriverDebug;
    bool bDriverSigned;
    bool bDriverSignedValid;
    char szDeviceIdentifier[100];
    char szDriverSignDate[100];
    uint32_t dwDDIVersion;
    char szDDIVersionEnglish[100];
    char szDDIVersionLocalized[100];
    uint32_t iAdapter;
    // These four identifiers are texts, whereas the input records keep vendor and product as
    // numbers; comparing across the two needs a conversion first.
    char szVendorId[50];
    char szDeviceId[50];
    char szSubSysId[50];
    char szRevisionId[50];
    uint32_t dwWHQLLevel;
    bool bNoHardware;
    bool bDDAccelerationEnabled;
    bool b3DAccelerationExists;
    bool b3DAccelerationEnabled;
    bool bAGPEnabled;
    bool bAGPExists;
    bool bAGPExistenceValid;
    char szDXVAModes[100];
    char szDDStatusEnglish[100];
    char szDDStatusLocalized[100];
    char szD3DStatusEnglish[100];
    char szD3DStatusLocalized[100];
    char szAGPStatusEnglish[100];
    char szAGPStatusLocalized[100];
    char szNotesEnglish[3000];
    char szNotesLocalized[3000];
    char szRegHelpText[3000];
    char szTestResultDDEnglish[3000];
    char szTestResultDDLocalized[3000];
    char szTestResultD3DEnglish[3000];
    char szTestResultD3DLocalized[3000];
};

// Formats, GUID and caps are all kept as text of up to 99 characters; just the three frame and
// sample counts can be used as numbers directly.
struct SDxDiagDeinterlaceCaps
{
    char szD3DInputFormat[100];
    char szD3DOutputFormat[100];
    char szGuid[100];
    char szCaps[100];
    uint32_t dwNumPreviousOutputFrames;
    uint32_t dwNumForwardRefSamples;
    uint32_t dwNumBackwardRefSamples;
};

// A display adapter together with its deinterlace entries. Because of the vector it must not be
// cleared with memset or copied as raw bytes, which the flat records would tolerate.
struct SDxDiagDisplayDevice
{
    // The braces zero every field; without them a default-constructed device would hold
    // indeterminate values.
    SDxDiagDisplayInfo info{};
    std::vector<SDxDiagDeinterlaceCaps> deinterlaceCaps;
};

// Five 3000-byte texts make up 15,000 bytes of this record, so it too is better passed by
// reference.
struct SDxDiagSoundInfo
{
    uint32_t dwDevnode;
    char szGuidDeviceID[100];
    char szHardwareID[200];
    char szRegKey[200];
    char szManufacturerID[100];
    char szProductID[100];
    char szDescription[200];
    char szDriverName[200];
    // 260 characters plus the terminator.
    char szDriverPath[261];
    char szDriverVersion[100];
    char szDriverLanguageEnglish[100];
    char szDriverLanguageLocalized[100];
    char szDriverAttributes[100];
    // Dates get 60 bytes here but 100 in the display record, so shared copying code has to take
    // the limit from the target array and not from a common constant.
    char szDriverDateEnglish[60];
    char szDriverDateLocalized[60];
    char szOtherDrivers[200];
    char szProvider[200];
    char szType[100];
    int32_t lNumBytes;
    bool bDriverBeta;
    bool bDriverDebug;
    bool bDriverSigned;
    bool bDriverSignedValid;
    int32_t lAccelerationLevel;
    bool bDefaultSoundPlayback;
    bool bDefaultVoicePlayback;
    bool bVoiceManager;
    bool bEAX20Listener;
    bool bEAX20Source;
    bool bI3DL2Listener;
    bool bI3DL2Source;
    bool bZoomFX;
    uint32_t dwFlags;
    uint32_t dwMinSecondarySampleRate;
    uint32_t dwMaxSecondarySampleRate;
    uint32_t dwPrimaryBuffers;
    uint32_t dwMaxHwMixingAllBuffers;
    uint32_t dwMaxHwMixingStaticBuffers;
    uint32_t dwMaxHwMixingStreamingBuffers;
    uint32_t dwFreeHwMixingAllBuffers;
    uint32_t dwFreeHwMixingStaticBuffers;
    uint32_t dwFreeHwMixingStreamingBuffers;
    uint32_t dwMaxHw3DAllBuffers;
    uint32_t dwMaxHw3DStaticBuffers;
    uint32_t dwMaxHw3DStreamingBuffers;
    uint32_t dwFreeHw3DAllBuffers;
    uint32_t dwFreeHw3DStaticBuffers;
    uint32_t dwFreeHw3DStreamingBuffers;
    uint32_t dwTotalHwMemBytes;
    uint32_t dwFreeHwMemBytes;
    uint32_t dwMaxContigFreeHwMemBytes;
    uint32_t dwUnlockTransferRateHwBuffers;
    uint32_t dwPlayCpuOverheadSwBuffers;
    char szNotesEnglish[3000];
    char szNotesLocalized[3000];
    char szRegHelpText[3000];
    char szTestResultEnglish[3000];
    char szTestResultLocalized[3000];
};

// Resembles the playback record but orders its fields differently and has no signing flags, notes
// or test results. The two layouts do not overlap, so fields must be copied by name.
struct SDxDiagSoundCaptureInfo
{
    char szDescription[200];
    char szGuidDeviceID[100];
    char szDriverName[200];
    char szDriverPath[261];
    char szDriverVersion[100];
    char szDriverLanguageEnglish[100];
    char szDriverLanguageLocalized[100];
    char szDriverAttributes[100];
    char szDriverDateEnglish[60];
    char szDriverDateLocalized[60];
    int32_t lNumBytes;
    bool bDriverBeta;
    bool bDriverDebug;
    bool bDefaultSoundRecording;
    bool bDefaultVoiceRecording;
    uint32_t dwFlags;
    uint32_t dwFormats;
};

// One file: a system file, a device's driver, a port's driver.
struct SDxDiagFileInfo
{
    char szPath[261];
    char szName[100];
    char szVersion[50];
    char szLanguageEnglish[100];
    char szLanguageLocalized[100];
    // The two halves of a Windows FILETIME, which counts 100 ns steps since 1601. Join them as
    // (uint64_t(high) << 32) | low: high 1 and low 0 give 4,294,967,296 steps, about 429.5
    // seconds.
    uint32_t dwFileTimeLow;
    uint32_t dwFileTimeHigh;
    char szDatestampEnglish[30];
    char szDatestampLocalized[30];
    char szAttributes[50];
    int32_t lNumBytes;
    // Independent flags, several of which can be set at once. In a zero-filled record bExists is
    // false, so a file whose read stopped early looks the same as one reported absent.
    bool bExists;
    bool bBeta;
    bool bDebug;
    bool bObsolete;
    bool bProblem;
};

struct SDxDiagSystemDeviceInfo
{
    char szDescription[200];
    char szDeviceID[200];
};

// A device with its driver files in the same shape as the tree nodes and logical disks below, so
// code that walks SDxDiagFileInfo lists serves all three.
struct SDxDiagSystemDevice
{
    SDxDiagSystemDeviceInfo info{};
    std::vector<SDxDiagFileInfo> drivers;
};

// One record of 6,000 bytes for the file section as a whole; the notes do not say by structure
// which SDxDiagFileInfo they concern.
struct SDxDiagFileNotes
{
    char szDXFileNotesEnglish[3000];
    char szDXFileNotesLocalized[3000];
};

// Keeps just the English texts, unlike the display and sound records. The ports are a separate
// type that this record does not contain, so whoever holds both must keep them together.
struct SDxDiagMusicInfo
{
    bool bDMusicInstalled;
    char szGMFilePath[261];
    char szGMFileVersion[100];
    bool bAccelerationEnabled;
    bool bAccelerationExists;
    char szNotesEnglish[3000];
    char szTestResultEnglish[3000];
};

struct SDxDiagMusicPort
{
    char szDescription[300];
    bool bSoftware;
    bool bKernelMode;
    bool bUsesDLS;
    bool bExternal;
    uint32_t dwMaxAudioChannels;
    uint32_t dwMaxChannelGroups;
    bool bDefaultPort;
    bool bOutputPort;
    char szGuid[100];
};

// Settings of the input section as a whole; devices and tree nodes are held apart from it.
struct SDxDiagInputInfo
{
    bool bPollFlags;
    char szInputNotesEnglish[3000];
};

struct SDxDiagInputDevice
{
    char szInstanceName[100];
    bool bAttached;
    uint32_t dwJoystickID;
    // Numeric identifiers, with zero also standing for a value that was not read.
    uint32_t dwVendorID;
    uint32_t dwProductID;
    uint32_t dwDevType;
    char szFFDriverName[100];
    char szFFDriverDateEnglish[100];
    char szFFDriverVersion[100];
    int32_t lFFDriverSize;
};

// A node of the game-port, USB or PS/2 device trees.
struct SDxDiagInputTreeNodeInfo
{
    char szDescription[100];
    uint32_t dwVendorID;
    uint32_t dwProductID;
    char szLocation[100];
    char szMatchingDeviceId[100];
    char szUpperFilters[100];
    char szService[100];
    char szLowerFilters[100];
    char szOEMData[100];
    char szFlags1[100];
    char szFlags2[100];
};

// A node owns its whole subtree by value, so copying one copies all its descendants and destroying
// it frees them, recursively. A pointer or reference to a child goes stale when the parent's
// vector grows.
struct SDxDiagInputTreeNode
{
    SDxDiagInputTreeNodeInfo info{};
    // A vector of the type still being defined is allowed since C++17, as the type is complete
    // before the vector's members are used; a fixed array of nodes here would not compile.
    std::vector<SDxDiagInputTreeNode> children;
    std::vector<SDxDiagFileInfo> drivers;
};

// File names are cut at 99 characters but paths at 260, so a long name can be complete in the path
// and shortened in the file field.
struct SDxDiagNetworkApp
{
    char szName[200];
    char szGuid[100];
    char szExeFile[100];
    char szExePath[261];
    char szExeVersion[100];
    char szLauncherFile[100];
    char szLauncherPath[261];
    char szLauncherVersion[100];
    bool bRegistryOK;
    bool bProblem;
    bool bFileMissing;
    uint32_t dwDXVer;
};

// bInstalled is extra compared with the application record; the remaining flags have the same
// names but sit at other offsets.
struct SDxDiagNetworkProvider
{
    char szNameEnglish[200];
    char szGuid[100];
    char szFile[100];
    char szPath[261];
    char szVersionEnglish[100];
    bool bRegistryOK;
    bool bProblem;
    bool bFileMissing;
    bool bInstalled;
    uint32_t dwDXVer;
};

struct SDxDiagNetworkAdapter
{
    char szAdapterName[200];
    char szSPNameEnglish[200];
    char szGuid[100];
    uint32_t dwFlags;
};

struct SDxDiagNetworkVoiceCodec
{
    char szName[200];
    char szGuid[100];
    char szDescription[300];
    uint32_t dwFlags;
    uint32_t dwMaxBitsPerSecond;
};

// Section-wide texts only. Applications, providers, adapters and voice codecs are separate
// records, with no vector here to hold them.
struct SDxDiagNetworkInfo
{
    char szNetworkNotesEnglish[3000];
    char szTestResultEnglish[3000];
    char szVoiceWizardFullDuplexTestEnglish[100];
    char szVoiceWizardHalfDuplexTestEnglish[100];
    char szVoiceWizardMicTestEnglish[100];
};

struct SDxDiagShowFilter
{
    char szName[100];
    char szVersion[100];
    // Text like its neighbours, although the name lacks their prefix: up to 99 characters and a
    // terminator, not a binary CLSID.
    char ClsidFilter[100];
    char szFileName[100];
    char szFileVersion[100];
    char szCatName[100];
    char ClsidCat[100];
    uint32_t dwInputs;
    uint32_t dwOutputs;
    uint32_t dwMerit;
};

struct SDxDiagLogicalDiskInfo
{
    char szDriveLetter[10];
    // Sizes arrive as display text of at most 29 characters, so they cannot be added or compared
    // without parsing.
    char szFreeSpace[30];
    char szMaxSpace[30];
    char szFileSystem[30];
    char szModel[100];
    char szPNPDeviceID[200];
    // Zero can be a real index, so it does not by itself show that the drive is unknown.
    uint32_t dwHardDriveIndex;
};

struct SDxDiagLogicalDisk
{
    SDxDiagLogicalDiskInfo info{};
    std::vector<SDxDiagFileInfo> drivers;
};
} // namespace platform
