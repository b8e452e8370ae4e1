/*
 * Describes the diagnostic records as tables, one row per member, and fills any of them with a
 * single loop. A row ties a property name to the kind, byte offset and size of the member that
 * receives it. A caller takes the list for its record type from one of the getters and passes it,
 * with a container and a record of that same type, to ReadDxDiagFields, which calls the matching
 * CDxDiagInfo reader for each row and stops at the first failure. The tables are constant and keep
 * no state between calls. FormatDxDiagCpuMaskName stands apart: it builds property names that
 * depend on two numbers.
 */
#include "platform/os/DxDiagFields.h"

#include "platform/os/DxDiagContainer.h"
#include "platform/os/DxDiagInfo.h"
#include "platform/os/DxDiagRecords.h"

#include <cstddef>
#include <cstdio>
#include <iterator>

namespace platform
{
namespace
{
// Each field is named after the property it holds.
#define TEXT_FIELD(Record, field) {#field, DXDIAG_FIELD_TEXT, offsetof(Record, field), sizeof(Record::field)}
// The values follow the order name, kind, offset, size. UINT32_FIELD(SDxDiagSystemInfo,
// dwOSMajorVersion) becomes the name "dwOSMajorVersion", the unsigned kind, the member's offset in
// the record and 4. Since # turns the member's name into the property's name, renaming a member
// also changes which property is read.
#define UINT32_FIELD(Record, field) {#field, DXDIAG_FIELD_UINT32, offsetof(Record, field), sizeof(uint32_t)}
// The size is that of int32_t and not of the member, so a member of another width would not be
// noticed here; the reading loop writes it as an int32_t whatever its declaration says.
#define INT32_FIELD(Record, field) {#field, DXDIAG_FIELD_INT32, offsetof(Record, field), sizeof(int32_t)}
// The kind must agree with the member's declared type, because the loop later forms a bool
// reference at this offset. A flag declared as a 32-bit integer would need another macro.
#define BOOL_FIELD(Record, field) {#field, DXDIAG_FIELD_BOOL, offsetof(Record, field), sizeof(bool)}
// For members of eight bytes. The reader fills them through an int64_t reference, so the value
// arrives as signed even where the member's name starts with ull.
#define INT64_FIELD(Record, field) {#field, DXDIAG_FIELD_INT64, offsetof(Record, field), sizeof(int64_t)}

// Rows are read from top to bottom, so their order decides which members are already filled when
// one of them fails. The runtime's major, minor and letter rows name the same properties that
// GetDirectXVersionViaDxDiag reads, there without the rest of the record. The memory and page file
// sizes are the rows of the 64-bit kind; the debug levels are signed.
const SDxDiagField SYSTEM_INFO_FIELDS[] = {
    UINT32_FIELD(SDxDiagSystemInfo, dwOSMajorVersion),
    UINT32_FIELD(SDxDiagSystemInfo, dwOSMinorVersion),
    UINT32_FIELD(SDxDiagSystemInfo, dwOSBuildNumber),
    UINT32_FIELD(SDxDiagSystemInfo, dwOSPlatformID),
    UINT32_FIELD(SDxDiagSystemInfo, dwDirectXVersionMajor),
    UINT32_FIELD(SDxDiagSystemInfo, dwDirectXVersionMinor),
    TEXT_FIELD(SDxDiagSystemInfo, szDirectXVersionLetter),
    BOOL_FIELD(SDxDiagSystemInfo, bDebug),
    BOOL_FIELD(SDxDiagSystemInfo, bNECPC98),
    INT64_FIELD(SDxDiagSystemInfo, ullPhysicalMemory),
    INT64_FIELD(SDxDiagSystemInfo, ullUsedPageFile),
    INT64_FIELD(SDxDiagSystemInfo, ullAvailPageFile),
    BOOL_FIELD(SDxDiagSystemInfo, bNetMeetingRunning),
    BOOL_FIELD(SDxDiagSystemInfo, bIsD3D8DebugRuntimeAvailable),
    BOOL_FIELD(SDxDiagSystemInfo, bIsD3DDebugRuntime),
    BOOL_FIELD(SDxDiagSystemInfo, bIsDInput8DebugRuntimeAvailable),
    BOOL_FIELD(SDxDiagSystemInfo, bIsDInput8DebugRuntime),
    BOOL_FIELD(SDxDiagSystemInfo, bIsDMusicDebugRuntimeAvailable),
    BOOL_FIELD(SDxDiagSystemInfo, bIsDMusicDebugRuntime),
    BOOL_FIELD(SDxDiagSystemInfo, bIsDDrawDebugRuntime),
    BOOL_FIELD(SDxDiagSystemInfo, bIsDPlayDebugRuntime),
    BOOL_FIELD(SDxDiagSystemInfo, bIsDSoundDebugRuntime),
    INT32_FIELD(SDxDiagSystemInfo, nD3DDebugLevel),
    INT32_FIELD(SDxDiagSystemInfo, nDDrawDebugLevel),
    INT32_FIELD(SDxDiagSystemInfo, nDIDebugLevel),
    INT32_FIELD(SDxDiagSystemInfo, nDMusicDebugLevel),
    INT32_FIELD(SDxDiagSystemInfo, nDPlayDebugLevel),
    INT32_FIELD(SDxDiagSystemInfo, nDSoundDebugLevel),
    INT32_FIELD(SDxDiagSystemInfo, nDShowDebugLevel),
    TEXT_FIELD(SDxDiagSystemInfo, szWindowsDir),
    TEXT_FIELD(SDxDiagSystemInfo, szBuildLab),
    TEXT_FIELD(SDxDiagSystemInfo, szDxDiagVersion),
    TEXT_FIELD(SDxDiagSystemInfo, szSetupParamEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szProcessorEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szSystemManufacturerEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szSystemModelEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szBIOSEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szPhysicalMemoryEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szCSDVersion),
    TEXT_FIELD(SDxDiagSystemInfo, szDirectXVersionEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szDirectXVersionLongEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szMachineNameLocalized),
    TEXT_FIELD(SDxDiagSystemInfo, szOSLocalized),
    TEXT_FIELD(SDxDiagSystemInfo, szOSExLocalized),
    TEXT_FIELD(SDxDiagSystemInfo, szOSExLongLocalized),
    TEXT_FIELD(SDxDiagSystemInfo, szLanguagesLocalized),
    TEXT_FIELD(SDxDiagSystemInfo, szPageFileLocalized),
    TEXT_FIELD(SDxDiagSystemInfo, szTimeLocalized),
    TEXT_FIELD(SDxDiagSystemInfo, szMachineNameEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szOSEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szOSExEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szOSExLongEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szLanguagesEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szPageFileEnglish),
    TEXT_FIELD(SDxDiagSystemInfo, szTimeEnglish),
};

// The kind in the row counts, not the prefix of the name: iAdapter is read as unsigned, while
// lDriverSize and lMiniVddSize are signed. Localized and English texts are separate properties
// with a row each, and neither is derived from the other.
const SDxDiagField DISPLAY_INFO_FIELDS[] = {
    TEXT_FIELD(SDxDiagDisplayInfo, szDeviceName),
    TEXT_FIELD(SDxDiagDisplayInfo, szDescription),
    TEXT_FIELD(SDxDiagDisplayInfo, szKeyDeviceID),
    TEXT_FIELD(SDxDiagDisplayInfo, szKeyDeviceKey),
    TEXT_FIELD(SDxDiagDisplayInfo, szManufacturer),
    TEXT_FIELD(SDxDiagDisplayInfo, szChipType),
    TEXT_FIELD(SDxDiagDisplayInfo, szDACType),
    TEXT_FIELD(SDxDiagDisplayInfo, szRevision),
    TEXT_FIELD(SDxDiagDisplayInfo, szDisplayMemoryLocalized),
    TEXT_FIELD(SDxDiagDisplayInfo, szDisplayMemoryEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szDisplayModeLocalized),
    TEXT_FIELD(SDxDiagDisplayInfo, szDisplayModeEnglish),
    UINT32_FIELD(SDxDiagDisplayInfo, dwWidth),
    UINT32_FIELD(SDxDiagDisplayInfo, dwHeight),
    UINT32_FIELD(SDxDiagDisplayInfo, dwBpp),
    UINT32_FIELD(SDxDiagDisplayInfo, dwRefreshRate),
    TEXT_FIELD(SDxDiagDisplayInfo, szMonitorName),
    TEXT_FIELD(SDxDiagDisplayInfo, szMonitorMaxRes),
    TEXT_FIELD(SDxDiagDisplayInfo, szDriverName),
    TEXT_FIELD(SDxDiagDisplayInfo, szDriverVersion),
    TEXT_FIELD(SDxDiagDisplayInfo, szDriverAttributes),
    TEXT_FIELD(SDxDiagDisplayInfo, szDriverLanguageEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szDriverLanguageLocalized),
    TEXT_FIELD(SDxDiagDisplayInfo, szDriverDateEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szDriverDateLocalized),
    INT32_FIELD(SDxDiagDisplayInfo, lDriverSize),
    TEXT_FIELD(SDxDiagDisplayInfo, szMiniVdd),
    TEXT_FIELD(SDxDiagDisplayInfo, szMiniVddDateLocalized),
    TEXT_FIELD(SDxDiagDisplayInfo, szMiniVddDateEnglish),
    INT32_FIELD(SDxDiagDisplayInfo, lMiniVddSize),
    TEXT_FIELD(SDxDiagDisplayInfo, szVdd),
    BOOL_FIELD(SDxDiagDisplayInfo, bCanRenderWindow),
    BOOL_FIELD(SDxDiagDisplayInfo, bDriverBeta),
    BOOL_FIELD(SDxDiagDisplayInfo, bDriverDebug),
    BOOL_FIELD(SDxDiagDisplayInfo, bDriverSigned),
    BOOL_FIELD(SDxDiagDisplayInfo, bDriverSignedValid),
    TEXT_FIELD(SDxDiagDisplayInfo, szDeviceIdentifier),
    TEXT_FIELD(SDxDiagDisplayInfo, szDriverSignDate),
    UINT32_FIELD(SDxDiagDisplayInfo, dwDDIVersion),
    TEXT_FIELD(SDxDiagDisplayInfo, szDDIVersionEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szDDIVersionLocalized),
    UINT32_FIELD(SDxDiagDisplayInfo, iAdapter),
    TEXT_FIELD(SDxDiagDisplayInfo, szVendorId),
    TEXT_FIELD(SDxDiagDisplayInfo, szDeviceId),
    TEXT_FIELD(SDxDiagDisplayInfo, szSubSysId),
    TEXT_FIELD(SDxDiagDisplayInfo, szRevisionId),
    UINT32_FIELD(SDxDiagDisplayInfo, dwWHQLLevel),
    BOOL_FIELD(SDxDiagDisplayInfo, bNoHardware),
    BOOL_FIELD(SDxDiagDisplayInfo, bDDAccelerationEnabled),
    BOOL_FIELD(SDxDiagDisplayInfo, b3DAccelerationExists),
    BOOL_FIELD(SDxDiagDisplayInfo, b3DAccelerationEnabled),
    BOOL_FIELD(SDxDiagDisplayInfo, bAGPEnabled),
    BOOL_FIELD(SDxDiagDisplayInfo, bAGPExists),
    BOOL_FIELD(SDxDiagDisplayInfo, bAGPExistenceValid),
    TEXT_FIELD(SDxDiagDisplayInfo, szDXVAModes),
    TEXT_FIELD(SDxDiagDisplayInfo, szDDStatusEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szDDStatusLocalized),
    TEXT_FIELD(SDxDiagDisplayInfo, szD3DStatusEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szD3DStatusLocalized),
    TEXT_FIELD(SDxDiagDisplayInfo, szAGPStatusEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szAGPStatusLocalized),
    TEXT_FIELD(SDxDiagDisplayInfo, szNotesEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szNotesLocalized),
    TEXT_FIELD(SDxDiagDisplayInfo, szRegHelpText),
    TEXT_FIELD(SDxDiagDisplayInfo, szTestResultDDEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szTestResultDDLocalized),
    TEXT_FIELD(SDxDiagDisplayInfo, szTestResultD3DEnglish),
    TEXT_FIELD(SDxDiagDisplayInfo, szTestResultD3DLocalized),
};

// The formats, the GUID and the capabilities arrive as text, so nothing here turns them into
// numbers or binary identifiers; the three frame and sample counts are unsigned numbers.
const SDxDiagField DEINTERLACE_CAPS_FIELDS[] = {
    TEXT_FIELD(SDxDiagDeinterlaceCaps, szD3DInputFormat),
    TEXT_FIELD(SDxDiagDeinterlaceCaps, szD3DOutputFormat),
    TEXT_FIELD(SDxDiagDeinterlaceCaps, szGuid),
    TEXT_FIELD(SDxDiagDeinterlaceCaps, szCaps),
    UINT32_FIELD(SDxDiagDeinterlaceCaps, dwNumPreviousOutputFrames),
    UINT32_FIELD(SDxDiagDeinterlaceCaps, dwNumForwardRefSamples),
    UINT32_FIELD(SDxDiagDeinterlaceCaps, dwNumBackwardRefSamples),
};

// lNumBytes and lAccelerationLevel are signed, while the buffer counts, sample rates and memory
// sizes are unsigned. The free and maximum counts are read as separate properties, and no row
// checks one against the other.
const SDxDiagField SOUND_INFO_FIELDS[] = {
    UINT32_FIELD(SDxDiagSoundInfo, dwDevnode),
    TEXT_FIELD(SDxDiagSoundInfo, szGuidDeviceID),
    TEXT_FIELD(SDxDiagSoundInfo, szHardwareID),
    TEXT_FIELD(SDxDiagSoundInfo, szRegKey),
    TEXT_FIELD(SDxDiagSoundInfo, szManufacturerID),
    TEXT_FIELD(SDxDiagSoundInfo, szProductID),
    TEXT_FIELD(SDxDiagSoundInfo, szDescription),
    TEXT_FIELD(SDxDiagSoundInfo, szDriverName),
    TEXT_FIELD(SDxDiagSoundInfo, szDriverPath),
    TEXT_FIELD(SDxDiagSoundInfo, szDriverVersion),
    TEXT_FIELD(SDxDiagSoundInfo, szDriverLanguageEnglish),
    TEXT_FIELD(SDxDiagSoundInfo, szDriverLanguageLocalized),
    TEXT_FIELD(SDxDiagSoundInfo, szDriverAttributes),
    TEXT_FIELD(SDxDiagSoundInfo, szDriverDateEnglish),
    TEXT_FIELD(SDxDiagSoundInfo, szDriverDateLocalized),
    TEXT_FIELD(SDxDiagSoundInfo, szOtherDrivers),
    TEXT_FIELD(SDxDiagSoundInfo, szProvider),
    TEXT_FIELD(SDxDiagSoundInfo, szType),
    INT32_FIELD(SDxDiagSoundInfo, lNumBytes),
    BOOL_FIELD(SDxDiagSoundInfo, bDriverBeta),
    BOOL_FIELD(SDxDiagSoundInfo, bDriverDebug),
    BOOL_FIELD(SDxDiagSoundInfo, bDriverSigned),
    BOOL_FIELD(SDxDiagSoundInfo, bDriverSignedValid),
    INT32_FIELD(SDxDiagSoundInfo, lAccelerationLevel),
    BOOL_FIELD(SDxDiagSoundInfo, bDefaultSoundPlayback),
    BOOL_FIELD(SDxDiagSoundInfo, bDefaultVoicePlayback),
    BOOL_FIELD(SDxDiagSoundInfo, bVoiceManager),
    BOOL_FIELD(SDxDiagSoundInfo, bEAX20Listener),
    BOOL_FIELD(SDxDiagSoundInfo, bEAX20Source),
    BOOL_FIELD(SDxDiagSoundInfo, bI3DL2Listener),
    BOOL_FIELD(SDxDiagSoundInfo, bI3DL2Source),
    BOOL_FIELD(SDxDiagSoundInfo, bZoomFX),
    UINT32_FIELD(SDxDiagSoundInfo, dwFlags),
    UINT32_FIELD(SDxDiagSoundInfo, dwMinSecondarySampleRate),
    UINT32_FIELD(SDxDiagSoundInfo, dwMaxSecondarySampleRate),
    UINT32_FIELD(SDxDiagSoundInfo, dwPrimaryBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwMaxHwMixingAllBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwMaxHwMixingStaticBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwMaxHwMixingStreamingBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwFreeHwMixingAllBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwFreeHwMixingStaticBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwFreeHwMixingStreamingBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwMaxHw3DAllBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwMaxHw3DStaticBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwMaxHw3DStreamingBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwFreeHw3DAllBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwFreeHw3DStaticBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwFreeHw3DStreamingBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwTotalHwMemBytes),
    UINT32_FIELD(SDxDiagSoundInfo, dwFreeHwMemBytes),
    UINT32_FIELD(SDxDiagSoundInfo, dwMaxContigFreeHwMemBytes),
    UINT32_FIELD(SDxDiagSoundInfo, dwUnlockTransferRateHwBuffers),
    UINT32_FIELD(SDxDiagSoundInfo, dwPlayCpuOverheadSwBuffers),
    TEXT_FIELD(SDxDiagSoundInfo, szNotesEnglish),
    TEXT_FIELD(SDxDiagSoundInfo, szNotesLocalized),
    TEXT_FIELD(SDxDiagSoundInfo, szRegHelpText),
    TEXT_FIELD(SDxDiagSoundInfo, szTestResultEnglish),
    TEXT_FIELD(SDxDiagSoundInfo, szTestResultLocalized),
};

// Many property names are the same as in the playback table, but the offsets belong to
// SDxDiagSoundCaptureInfo. Using one table with the other record would write to the wrong places,
// so shared names are listed in both.
const SDxDiagField SOUND_CAPTURE_INFO_FIELDS[] = {
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szDescription),
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szGuidDeviceID),
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szDriverName),
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szDriverPath),
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szDriverVersion),
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szDriverLanguageEnglish),
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szDriverLanguageLocalized),
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szDriverAttributes),
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szDriverDateEnglish),
    TEXT_FIELD(SDxDiagSoundCaptureInfo, szDriverDateLocalized),
    INT32_FIELD(SDxDiagSoundCaptureInfo, lNumBytes),
    BOOL_FIELD(SDxDiagSoundCaptureInfo, bDriverBeta),
    BOOL_FIELD(SDxDiagSoundCaptureInfo, bDriverDebug),
    BOOL_FIELD(SDxDiagSoundCaptureInfo, bDefaultSoundRecording),
    BOOL_FIELD(SDxDiagSoundCaptureInfo, bDefaultVoiceRecording),
    UINT32_FIELD(SDxDiagSoundCaptureInfo, dwFlags),
    UINT32_FIELD(SDxDiagSoundCaptureInfo, dwFormats),
};

// The file's time stays split into a low and a high 32-bit half, each with its own row; whoever
// needs one 64-bit time has to join them. The date stamps are ready-made texts beside it.
const SDxDiagField FILE_INFO_FIELDS[] = {
    TEXT_FIELD(SDxDiagFileInfo, szPath),
    TEXT_FIELD(SDxDiagFileInfo, szName),
    TEXT_FIELD(SDxDiagFileInfo, szVersion),
    TEXT_FIELD(SDxDiagFileInfo, szLanguageEnglish),
    TEXT_FIELD(SDxDiagFileInfo, szLanguageLocalized),
    UINT32_FIELD(SDxDiagFileInfo, dwFileTimeLow),
    UINT32_FIELD(SDxDiagFileInfo, dwFileTimeHigh),
    TEXT_FIELD(SDxDiagFileInfo, szDatestampEnglish),
    TEXT_FIELD(SDxDiagFileInfo, szDatestampLocalized),
    TEXT_FIELD(SDxDiagFileInfo, szAttributes),
    INT32_FIELD(SDxDiagFileInfo, lNumBytes),
    BOOL_FIELD(SDxDiagFileInfo, bExists),
    BOOL_FIELD(SDxDiagFileInfo, bBeta),
    BOOL_FIELD(SDxDiagFileInfo, bDebug),
    BOOL_FIELD(SDxDiagFileInfo, bObsolete),
    BOOL_FIELD(SDxDiagFileInfo, bProblem),
};

// A list of two texts, so the loop runs for index 0 and 1 and the description is read before the
// identifier.
const SDxDiagField SYSTEM_DEVICE_INFO_FIELDS[] = {
    TEXT_FIELD(SDxDiagSystemDeviceInfo, szDescription),
    TEXT_FIELD(SDxDiagSystemDeviceInfo, szDeviceID),
};

// Notes on the files as a whole, kept out of the per-file table because their record is a
// different one.
const SDxDiagField FILE_NOTES_FIELDS[] = {
    TEXT_FIELD(SDxDiagFileNotes, szDXFileNotesEnglish),
    TEXT_FIELD(SDxDiagFileNotes, szDXFileNotesLocalized),
};

// Notes and test result have an English row only; a localized property in the container would
// simply not be looked at.
const SDxDiagField MUSIC_INFO_FIELDS[] = {
    BOOL_FIELD(SDxDiagMusicInfo, bDMusicInstalled),
    TEXT_FIELD(SDxDiagMusicInfo, szGMFilePath),
    TEXT_FIELD(SDxDiagMusicInfo, szGMFileVersion),
    BOOL_FIELD(SDxDiagMusicInfo, bAccelerationEnabled),
    BOOL_FIELD(SDxDiagMusicInfo, bAccelerationExists),
    TEXT_FIELD(SDxDiagMusicInfo, szNotesEnglish),
    TEXT_FIELD(SDxDiagMusicInfo, szTestResultEnglish),
};

// Describes a single port, so a list of ports needs one read per container. szGuid comes last and
// stays untouched when an earlier row fails.
const SDxDiagField MUSIC_PORT_FIELDS[] = {
    TEXT_FIELD(SDxDiagMusicPort, szDescription),
    BOOL_FIELD(SDxDiagMusicPort, bSoftware),
    BOOL_FIELD(SDxDiagMusicPort, bKernelMode),
    BOOL_FIELD(SDxDiagMusicPort, bUsesDLS),
    BOOL_FIELD(SDxDiagMusicPort, bExternal),
    UINT32_FIELD(SDxDiagMusicPort, dwMaxAudioChannels),
    UINT32_FIELD(SDxDiagMusicPort, dwMaxChannelGroups),
    BOOL_FIELD(SDxDiagMusicPort, bDefaultPort),
    BOOL_FIELD(SDxDiagMusicPort, bOutputPort),
    TEXT_FIELD(SDxDiagMusicPort, szGuid),
};

// bPollFlags is read as a single bool, although its name speaks of flags.
const SDxDiagField INPUT_INFO_FIELDS[] = {
    BOOL_FIELD(SDxDiagInputInfo, bPollFlags),
    TEXT_FIELD(SDxDiagInputInfo, szInputNotesEnglish),
};

// The vendor, product, joystick and type values are unsigned 32-bit numbers, and the force
// feedback driver's size is signed. The driver's name, date and version come as texts.
const SDxDiagField INPUT_DEVICE_FIELDS[] = {
    TEXT_FIELD(SDxDiagInputDevice, szInstanceName),
    BOOL_FIELD(SDxDiagInputDevice, bAttached),
    UINT32_FIELD(SDxDiagInputDevice, dwJoystickID),
    UINT32_FIELD(SDxDiagInputDevice, dwVendorID),
    UINT32_FIELD(SDxDiagInputDevice, dwProductID),
    UINT32_FIELD(SDxDiagInputDevice, dwDevType),
    TEXT_FIELD(SDxDiagInputDevice, szFFDriverName),
    TEXT_FIELD(SDxDiagInputDevice, szFFDriverDateEnglish),
    TEXT_FIELD(SDxDiagInputDevice, szFFDriverVersion),
    INT32_FIELD(SDxDiagInputDevice, lFFDriverSize),
};

// Covers the properties of one node and has no row for a parent or children, so walking the tree
// is the caller's work. szFlags1 and szFlags2 are texts, unlike the dwFlags rows of other tables.
const SDxDiagField INPUT_TREE_NODE_FIELDS[] = {
    TEXT_FIELD(SDxDiagInputTreeNodeInfo, szDescription),
    UINT32_FIELD(SDxDiagInputTreeNodeInfo, dwVendorID),
    UINT32_FIELD(SDxDiagInputTreeNodeInfo, dwProductID),
    TEXT_FIELD(SDxDiagInputTreeNodeInfo, szLocation),
    TEXT_FIELD(SDxDiagInputTreeNodeInfo, szMatchingDeviceId),
    TEXT_FIELD(SDxDiagInputTreeNodeInfo, szUpperFilters),
    TEXT_FIELD(SDxDiagInputTreeNodeInfo, szService),
    TEXT_FIELD(SDxDiagInputTreeNodeInfo, szLowerFilters),
    TEXT_FIELD(SDxDiagInputTreeNodeInfo, szOEMData),
    TEXT_FIELD(SDxDiagInputTreeNodeInfo, szFlags1),
    TEXT_FIELD(SDxDiagInputTreeNodeInfo, szFlags2),
};

// The program and its launcher each have file, path and version rows. The three state flags are
// read as the container gives them and are not worked out from those texts.
const SDxDiagField NETWORK_APP_FIELDS[] = {
    TEXT_FIELD(SDxDiagNetworkApp, szName),
    TEXT_FIELD(SDxDiagNetworkApp, szGuid),
    TEXT_FIELD(SDxDiagNetworkApp, szExeFile),
    TEXT_FIELD(SDxDiagNetworkApp, szExePath),
    TEXT_FIELD(SDxDiagNetworkApp, szExeVersion),
    TEXT_FIELD(SDxDiagNetworkApp, szLauncherFile),
    TEXT_FIELD(SDxDiagNetworkApp, szLauncherPath),
    TEXT_FIELD(SDxDiagNetworkApp, szLauncherVersion),
    BOOL_FIELD(SDxDiagNetworkApp, bRegistryOK),
    BOOL_FIELD(SDxDiagNetworkApp, bProblem),
    BOOL_FIELD(SDxDiagNetworkApp, bFileMissing),
    UINT32_FIELD(SDxDiagNetworkApp, dwDXVer),
};

// Close to the application table, but the names differ (szNameEnglish, szFile, szVersionEnglish)
// and bInstalled is added, so the rows cannot be shared.
const SDxDiagField NETWORK_PROVIDER_FIELDS[] = {
    TEXT_FIELD(SDxDiagNetworkProvider, szNameEnglish),
    TEXT_FIELD(SDxDiagNetworkProvider, szGuid),
    TEXT_FIELD(SDxDiagNetworkProvider, szFile),
    TEXT_FIELD(SDxDiagNetworkProvider, szPath),
    TEXT_FIELD(SDxDiagNetworkProvider, szVersionEnglish),
    BOOL_FIELD(SDxDiagNetworkProvider, bRegistryOK),
    BOOL_FIELD(SDxDiagNetworkProvider, bProblem),
    BOOL_FIELD(SDxDiagNetworkProvider, bFileMissing),
    BOOL_FIELD(SDxDiagNetworkProvider, bInstalled),
    UINT32_FIELD(SDxDiagNetworkProvider, dwDXVer),
};

// The adapter's own name and the service provider's English name are two properties; dwFlags is
// stored whole, without taking its bits apart.
const SDxDiagField NETWORK_ADAPTER_FIELDS[] = {
    TEXT_FIELD(SDxDiagNetworkAdapter, szAdapterName),
    TEXT_FIELD(SDxDiagNetworkAdapter, szSPNameEnglish),
    TEXT_FIELD(SDxDiagNetworkAdapter, szGuid),
    UINT32_FIELD(SDxDiagNetworkAdapter, dwFlags),
};

// Name, GUID and description are texts; the flags and the highest bit rate are unsigned numbers.
const SDxDiagField NETWORK_VOICE_CODEC_FIELDS[] = {
    TEXT_FIELD(SDxDiagNetworkVoiceCodec, szName),
    TEXT_FIELD(SDxDiagNetworkVoiceCodec, szGuid),
    TEXT_FIELD(SDxDiagNetworkVoiceCodec, szDescription),
    UINT32_FIELD(SDxDiagNetworkVoiceCodec, dwFlags),
    UINT32_FIELD(SDxDiagNetworkVoiceCodec, dwMaxBitsPerSecond),
};

// Text rows only: the notes and test results that belong to the network section as a whole.
// Applications, providers, adapters and codecs have tables and records of their own.
const SDxDiagField NETWORK_INFO_FIELDS[] = {
    TEXT_FIELD(SDxDiagNetworkInfo, szNetworkNotesEnglish),
    TEXT_FIELD(SDxDiagNetworkInfo, szTestResultEnglish),
    TEXT_FIELD(SDxDiagNetworkInfo, szVoiceWizardFullDuplexTestEnglish),
    TEXT_FIELD(SDxDiagNetworkInfo, szVoiceWizardHalfDuplexTestEnglish),
    TEXT_FIELD(SDxDiagNetworkInfo, szVoiceWizardMicTestEnglish),
};

// ClsidFilter and ClsidCat carry no sz prefix but are text rows like the others. The names have to
// stay in this form, since they are also the property names looked up.
const SDxDiagField SHOW_FILTER_FIELDS[] = {
    TEXT_FIELD(SDxDiagShowFilter, szName),
    TEXT_FIELD(SDxDiagShowFilter, szVersion),
    TEXT_FIELD(SDxDiagShowFilter, ClsidFilter),
    TEXT_FIELD(SDxDiagShowFilter, szFileName),
    TEXT_FIELD(SDxDiagShowFilter, szFileVersion),
    TEXT_FIELD(SDxDiagShowFilter, szCatName),
    TEXT_FIELD(SDxDiagShowFilter, ClsidCat),
    UINT32_FIELD(SDxDiagShowFilter, dwInputs),
    UINT32_FIELD(SDxDiagShowFilter, dwOutputs),
    UINT32_FIELD(SDxDiagShowFilter, dwMerit),
};

// Free and total space are texts, so a caller that wants to calculate with them must parse them
// first. The drive index is the one numeric row.
const SDxDiagField LOGICAL_DISK_INFO_FIELDS[] = {
    TEXT_FIELD(SDxDiagLogicalDiskInfo, szDriveLetter),
    TEXT_FIELD(SDxDiagLogicalDiskInfo, szFreeSpace),
    TEXT_FIELD(SDxDiagLogicalDiskInfo, szMaxSpace),
    TEXT_FIELD(SDxDiagLogicalDiskInfo, szFileSystem),
    TEXT_FIELD(SDxDiagLogicalDiskInfo, szModel),
    TEXT_FIELD(SDxDiagLogicalDiskInfo, szPNPDeviceID),
    UINT32_FIELD(SDxDiagLogicalDiskInfo, dwHardDriveIndex),
};
#undef TEXT_FIELD
#undef UINT32_FIELD
#undef INT32_FIELD
#undef BOOL_FIELD
#undef INT64_FIELD
}  // namespace

// Hands out a pointer to the constant table, which lives as long as the program, and its row
// count. std::size takes the count from the array itself, so a row added to the table is read
// without a change here.
SDxDiagFieldList GetDxDiagSystemInfoFields()
{
    return {SYSTEM_INFO_FIELDS, std::size(SYSTEM_INFO_FIELDS)};
}

SDxDiagFieldList GetDxDiagDisplayInfoFields()
{
    return {DISPLAY_INFO_FIELDS, std::size(DISPLAY_INFO_FIELDS)};
}

// The list holds 7 rows: four texts followed by three counts. It carries no mark of its record
// type, so the caller must pair it with SDxDiagDeinterlaceCaps.
SDxDiagFieldList GetDxDiagDeinterlaceCapsFields()
{
    return {DEINTERLACE_CAPS_FIELDS, std::size(DEINTERLACE_CAPS_FIELDS)};
}

SDxDiagFieldList GetDxDiagSoundInfoFields()
{
    return {SOUND_INFO_FIELDS, std::size(SOUND_INFO_FIELDS)};
}

SDxDiagFieldList GetDxDiagSoundCaptureInfoFields()
{
    return {SOUND_CAPTURE_INFO_FIELDS, std::size(SOUND_CAPTURE_INFO_FIELDS)};
}

SDxDiagFieldList GetDxDiagFileInfoFields()
{
    return {FILE_INFO_FIELDS, std::size(FILE_INFO_FIELDS)};
}

// Must be paired with SDxDiagSystemDeviceInfo, not with SDxDiagSystemInfo, in spite of the similar
// names.
SDxDiagFieldList GetDxDiagSystemDeviceInfoFields()
{
    return {SYSTEM_DEVICE_INFO_FIELDS, std::size(SYSTEM_DEVICE_INFO_FIELDS)};
}

SDxDiagFieldList GetDxDiagFileNotesFields()
{
    return {FILE_NOTES_FIELDS, std::size(FILE_NOTES_FIELDS)};
}

SDxDiagFieldList GetDxDiagMusicInfoFields()
{
    return {MUSIC_INFO_FIELDS, std::size(MUSIC_INFO_FIELDS)};
}

SDxDiagFieldList GetDxDiagMusicPortFields()
{
    return {MUSIC_PORT_FIELDS, std::size(MUSIC_PORT_FIELDS)};
}

SDxDiagFieldList GetDxDiagInputInfoFields()
{
    return {INPUT_INFO_FIELDS, std::size(INPUT_INFO_FIELDS)};
}

SDxDiagFieldList GetDxDiagInputDeviceFields()
{
    return {INPUT_DEVICE_FIELDS, std::size(INPUT_DEVICE_FIELDS)};
}

// The record to pass along is SDxDiagInputTreeNodeInfo; its name ends in Info, the getter's does
// not.
SDxDiagFieldList GetDxDiagInputTreeNodeFields()
{
    return {INPUT_TREE_NODE_FIELDS, std::size(INPUT_TREE_NODE_FIELDS)};
}

SDxDiagFieldList GetDxDiagNetworkInfoFields()
{
    return {NETWORK_INFO_FIELDS, std::size(NETWORK_INFO_FIELDS)};
}

SDxDiagFieldList GetDxDiagNetworkAppFields()
{
    return {NETWORK_APP_FIELDS, std::size(NETWORK_APP_FIELDS)};
}

SDxDiagFieldList GetDxDiagNetworkProviderFields()
{
    return {NETWORK_PROVIDER_FIELDS, std::size(NETWORK_PROVIDER_FIELDS)};
}

SDxDiagFieldList GetDxDiagNetworkAdapterFields()
{
    return {NETWORK_ADAPTER_FIELDS, std::size(NETWORK_ADAPTER_FIELDS)};
}

SDxDiagFieldList GetDxDiagNetworkVoiceCodecFields()
{
    return {NETWORK_VOICE_CODEC_FIELDS, std::size(NETWORK_VOICE_CODEC_FIELDS)};
}

SDxDiagFieldList GetDxDiagShowFilterFields()
{
    return {SHOW_FILTER_FIELDS, std::size(SHOW_FILTER_FIELDS)};
}

// With 7 rows, the loop ends after index 6, the drive index.
SDxDiagFieldList GetDxDiagLogicalDiskInfoFields()
{
    return {LOGICAL_DISK_INFO_FIELDS, std::size(LOGICAL_DISK_INFO_FIELDS)};
}

// Builds the name of one 32-bit word of a processor feature mask: row chooses the function number,
// word the range of bits. Row 0 and word 0 give "ExtendedCPUFunctionBitmasks_0x80000009_bits0_31";
// row 1 and word 3 give "ExtendedCPUFunctionBitmasks_0x8000000a_bits96_127". A name longer than
// size - 1 is cut by snprintf.
void FormatDxDiagCpuMaskName(int row, int word, char* name, size_t size)
{
    static const char* const WORD_SUFFIXES[] = {"0_31", "32_63", "64_95", "96_127"};
    // The row is offset by 9 and written as at least two lowercase hex digits, so row 7 gives
    // "10". Rows 0 to 246 keep the number at eight digits; row 247 would add a ninth. The mask on
    // word keeps the index inside the four suffixes, so word 4 is named like word 0.
    std::snprintf(name, size, "ExtendedCPUFunctionBitmasks_0x800000%.2x_bits%s", unsigned(row + 9),
                  WORD_SUFFIXES[word & 3]);
}

// Fills record from container, row by row. The void pointer hides the record's type from the
// compiler, so the caller must pass the type the list was made for. On a failure the rows before
// it have already been written, which leaves the record partly filled; this function neither
// clears it beforehand nor undoes anything.
HRESULT ReadDxDiagFields(const CDxDiagContainer* container, SDxDiagFieldList list, void* record)
{
    // Offsets are counted in bytes, hence the char pointer: adding 8 to it moves by eight bytes.
    char* base = static_cast<char*>(record);
    for (size_t index = 0; index < list.count; ++index) {
        const SDxDiagField& field = list.fields[index];
        char* at = base + field.offset;
        HRESULT result = S_OK;
        // There is no default case, so a row of a kind not listed would be passed over with result
        // still S_OK. A new kind needs a case here as well as a macro.
        switch (field.kind) {
        case DXDIAG_FIELD_TEXT:
            // Text is the one kind that uses field.size. It is the sizeof of the member, which has
            // to be a char array for this to be the buffer's length; a pointer member would give
            // the size of the pointer.
            result = CDxDiagInfo::GetStringValue(container, field.name, at, field.size);
            break;
        case DXDIAG_FIELD_UINT32:
            // The cast relies on the row's offset and kind: the member at this place must really
            // be a uint32_t. The signed, bool and 64-bit cases below rest on the same rule for
            // their own types.
            result = CDxDiagInfo::GetUIntValue(container, field.name, *reinterpret_cast<uint32_t*>(at));
            break;
        case DXDIAG_FIELD_INT32:
            result = CDxDiagInfo::GetIntValue(container, field.name, *reinterpret_cast<int32_t*>(at));
            break;
        case DXDIAG_FIELD_BOOL:
            result = CDxDiagInfo::GetBoolValue(container, field.name, *reinterpret_cast<bool*>(at));
            break;
        case DXDIAG_FIELD_INT64:
            // Writes eight bytes, so a 32-bit member listed under this kind would have its
            // neighbour overwritten.
            result = CDxDiagInfo::GetInt64Value(container, field.name, *reinterpret_cast<int64_t*>(at));
            break;
        }
        // The failing reader's own code goes back to the caller unchanged, but without the name of
        // the row. Success codes other than S_OK do not stop the loop.
        if (FAILED(result)) {
            return result;
        }
    }
    // Also the answer for an empty list, for which neither the container nor the record is
    // touched.
    return S_OK;
}
} // namespace platform
