/*
 * Copies a provider's tree of named containers into plain records that the reader owns. Initialize
 * must succeed first, because it fetches the root container the gathering starts from; GatherAll
 * then runs the sections switched on, and the getters hand out what was stored. Most sections
 * follow one path: FindContainer resolves a container, GatherChildren appends a record per child,
 * and a property list or a small lambda fills that record. Result codes travel back up through
 * these helpers and decide how far a section goes, but GatherAll drops them. The static typed
 * readers share ReadProperty and can be used on a container without any gathering.
 */
#include "platform/os/DxDiagInfo.h"

#include "platform/os/DxDiagContainer.h"
#include "platform/os/DxDiagFields.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform
{
namespace
{
// The device trees of the input section nest; a provider's tree deeper than
// this is cut there rather than followed without end.
constexpr int MAX_INPUT_TREE_DEPTH = 16;

// The container under parent at a dotted path; null when there is none.
const CDxDiagContainer* FindContainer(const CDxDiagContainer* parent, const char* path)
{
    // A failed lookup and a null parent both come back as null, so callers can pass the result
    // straight on to GatherChildren, which turns null into E_FAIL.
    const CDxDiagContainer* child = nullptr;
    if (parent == nullptr || FAILED(parent->GetChildContainer(path, child))) {
        return nullptr;
    }
    return child;
}

HRESULT GetChildAt(const CDxDiagContainer* parent, uint32_t index, const CDxDiagContainer*& child)
{
    // Children are reached in two steps, index to name and then name to container. The extra byte
    // leaves room for the terminator after a name of the maximum length.
    char name[CDxDiagContainer::MAX_CHILD_NAME + 1];
    const HRESULT result = parent->EnumChildContainerNames(index, name, sizeof(name));
    if (FAILED(result)) {
        child = nullptr;
        return result;
    }
    return parent->GetChildContainer(name, child);
}

// One zero-filled record per child of parent, appended before it is read
// so that a record read part way stays with the ones before it. A missing
// parent leaves the list empty.
template <class TRecord, class TReadRecord>
HRESULT GatherChildren(const CDxDiagContainer* parent, std::vector<TRecord>& records, TReadRecord readRecord)
{
    if (parent == nullptr) {
        return E_FAIL;
    }
    // If the count itself fails, result is already a failure and the loop body is never entered.
    uint32_t count = 0;
    HRESULT result = parent->GetNumberOfChildContainers(count);
    // The first failure ends the walk, including one from readRecord. With three children where
    // the second fails part way, records ends up with two entries, the second incomplete, and the
    // third child is never looked at.
    for (uint32_t index = 0; SUCCEEDED(result) && index < count; ++index) {
        const CDxDiagContainer* child = nullptr;
        result = GetChildAt(parent, index, child);
        if (SUCCEEDED(result)) {
            records.emplace_back();
            result = readRecord(child, records.back());
        }
    }
    return result;
}

// The children of parent read by one property list.
template <class TRecord>
HRESULT GatherRecordList(const CDxDiagContainer* parent, SDxDiagFieldList list, std::vector<TRecord>& records)
{
    // The record reaches ReadDxDiagFields as an untyped pointer and is filled by the offsets in
    // the list. The compiler can't check the pairing, so TRecord must be the very type the list
    // describes.
    return GatherChildren(parent, records, [list](const CDxDiagContainer* child, TRecord& record) {
        return ReadDxDiagFields(child, list, &record);
    });
}

// A device's "Drivers" child lists its files; a device without one has none.
HRESULT GatherDrivers(const CDxDiagContainer* device, std::vector<SDxDiagFileInfo>& drivers)
{
    const CDxDiagContainer* list = FindContainer(device, "Drivers");
    // Without a "Drivers" child the answer has to be S_OK: a failure here would stop
    // GatherChildren and lose the devices that follow.
    return list != nullptr ? GatherRecordList(list, GetDxDiagFileInfoFields(), drivers) : S_OK;
}

// A node of an input device tree: its own properties, its "Drivers", and
// every other child as a node below it.
HRESULT ReadInputTreeNode(const CDxDiagContainer* container, SDxDiagInputTreeNode& node, int depth)
{
    HRESULT result = ReadDxDiagFields(container, GetDxDiagInputTreeNodeFields(), &node.info);
    if (FAILED(result)) {
        return result;
    }
    result = GatherDrivers(container, node.drivers);
    // The depth test comes after the node's own properties and drivers are read, so a node at
    // depth 16 is still complete in itself; just its children are left out, and the cut counts as
    // success.
    if (FAILED(result) || depth >= MAX_INPUT_TREE_DEPTH) {
        return result;
    }
    uint32_t count = 0;
    result = container->GetNumberOfChildContainers(count);
    for (uint32_t index = 0; SUCCEEDED(result) && index < count; ++index) {
        char name[CDxDiagContainer::MAX_CHILD_NAME + 1];
        result = container->EnumChildContainerNames(index, name, sizeof(name));
        // On a failure, continue leads to the loop condition, which ends the loop with that
        // result. "Drivers" is skipped because GatherDrivers has already read it, and it is a file
        // list rather than a device.
        if (FAILED(result) || std::strcmp(name, "Drivers") == 0) {
            continue;
        }
        const CDxDiagContainer* child = nullptr;
        result = container->GetChildContainer(name, child);
        if (SUCCEEDED(result)) {
            // The recursion appends to the new child's own children and never to this vector, so
            // the reference from back() stays valid while the subtree is read.
            node.children.emplace_back();
            result = ReadInputTreeNode(child, node.children.back(), depth + 1);
        }
    }
    return result;
}

HRESULT GatherInputTree(const CDxDiagContainer* parent, std::vector<SDxDiagInputTreeNode>& nodes)
{
    return GatherChildren(parent, nodes, [](const CDxDiagContainer* child, SDxDiagInputTreeNode& node) {
        // The direct children of parent count as depth 1, which gives at most MAX_INPUT_TREE_DEPTH
        // levels of nodes below it.
        return ReadInputTreeNode(child, node, 1);
    });
}

// The first failure of several steps that each run regardless.
void KeepFirstFailure(HRESULT& first, HRESULT result)
{
    // The step's result is passed in as an argument, so the step has already run by the time this
    // test is made. An earlier failure therefore never prevents a later step, it just keeps its
    // place as the reported result.
    if (SUCCEEDED(first) && FAILED(result)) {
        first = result;
    }
}

HRESULT ReadProperty(const CDxDiagContainer* container, const char* property, EDxDiagVariantType type,
                     SDxDiagVariant& value)
{
    if (container == nullptr || property == nullptr) {
        return E_INVALIDARG;
    }
    const HRESULT result = container->GetProp(property, value);
    if (FAILED(result)) {
        return result;
    }
    // On a type mismatch value has already been filled in, so callers must look at the result
    // before they use it.
    return value.type == type ? S_OK : E_INVALIDARG;
}
}  // namespace

// The pointer is just stored; the provider isn't called until Initialize.
CDxDiagInfo::CDxDiagInfo(IDxDiagProvider* provider)
    : m_Provider(provider)
{
}

CDxDiagInfo::~CDxDiagInfo()
{
    Release();
}

HRESULT CDxDiagInfo::Initialize(bool allowWhqlChecks)
{
    // Old records and the old root go first, so a failure at any later step leaves m_Root null and
    // GatherAll refuses to run.
    Release();
    if (m_Provider == nullptr) {
        return E_POINTER;
    }
    HRESULT result = m_Provider->Initialize(allowWhqlChecks);
    if (FAILED(result)) {
        return result;
    }
    const CDxDiagContainer* root = nullptr;
    result = m_Provider->GetRootContainer(root);
    if (FAILED(result)) {
        return result;
    }
    // A provider can report success and still hand back no root. That is treated as a failure
    // here, since a null m_Root means "not initialized" elsewhere in this class.
    if (root == nullptr) {
        return E_POINTER;
    }
    m_Root = root;
    return S_OK;
}

void CDxDiagInfo::SetSections(const SDxDiagSections& sections)
{
    // Takes effect at the next GatherAll. Records already gathered stay, and neither Release nor
    // Initialize resets the selection.
    m_Sections = sections;
}

HRESULT CDxDiagInfo::GatherAll()
{
    if (m_Root == nullptr) {
        return E_INVALIDARG;
    }
    // Release also clears m_Root, so the root is kept aside and put back afterwards. Without that,
    // the sections would find no containers.
    const CDxDiagContainer* root = m_Root;
    // A second gathering starts over rather than appending to the first.
    Release();
    m_Root = root;
    // Each section keeps what it read; how far it got is not the caller's concern.
    if (m_Sections.systemInfo) {
        GatherSystemInfo();
    }
    if (m_Sections.systemDevices) {
        GatherSystemDevices();
    }
    if (m_Sections.directXFiles) {
        GatherDirectXFiles();
    }
    if (m_Sections.displayDevices) {
        GatherDisplayDevices();
    }
    if (m_Sections.soundPlaybackDevices || m_Sections.soundCaptureDevices) {
        GatherSoundDevices();
    }
    if (m_Sections.music) {
        GatherMusic();
    }
    if (m_Sections.input) {
        GatherInput();
    }
    if (m_Sections.network) {
        GatherNetwork();
    }
    if (m_Sections.showFilters) {
        GatherShowFilters();
    }
    if (m_Sections.logicalDisks) {
        GatherLogicalDisks();
    }
    return S_OK;
}

// Pointers and references into records obtained from the getters are invalid after this, and
// GatherAll calls it too. The provider pointer and the section selection survive, so Initialize
// can be called again. Calling it twice is harmless.
void CDxDiagInfo::Release()
{
    m_SystemInfo.reset();
    m_SystemDevices.clear();
    m_FileNotes.reset();
    m_DirectXFiles.clear();
    m_DisplayDevices.clear();
    m_SoundDevices.clear();
    m_SoundCaptureDevices.clear();
    m_Music.reset();
    m_Input.reset();
    m_Network.reset();
    m_ShowFilters.clear();
    m_LogicalDisks.clear();
    m_Root = nullptr;
}

HRESULT CDxDiagInfo::GetStringValue(const CDxDiagContainer* container, const char* property, char* buffer,
                                    size_t size)
{
    if (buffer == nullptr || size == 0) {
        return E_INVALIDARG;
    }
    SDxDiagVariant value;
    const HRESULT result = ReadProperty(container, property, DXDIAG_VARIANT_TEXT, value);
    if (FAILED(result)) {
        return result;
    }
    // One byte is reserved for the terminator: with size 8, "DirectSound" is cut to "DirectS". The
    // test above rules out size 0, for which size - 1 would wrap around. On a failed read the
    // buffer isn't touched.
    const size_t length = std::min(value.text.size(), size - 1);
    std::memcpy(buffer, value.text.data(), length);
    buffer[length] = '\0';
    return S_OK;
}

HRESULT CDxDiagInfo::GetUIntValue(const CDxDiagContainer* container, const char* property, uint32_t& number)
{
    SDxDiagVariant value;
    const HRESULT result = ReadProperty(container, property, DXDIAG_VARIANT_UINT32, value);
    // number is written on success and otherwise keeps the caller's value. GatherSystemInfo relies
    // on this: a mask that can't be read stays zero in its record.
    if (SUCCEEDED(result)) {
        number = value.uintValue;
    }
    return result;
}

HRESULT CDxDiagInfo::GetIntValue(const CDxDiagContainer* container, const char* property, int32_t& number)
{
    SDxDiagVariant value;
    const HRESULT result = ReadProperty(container, property, DXDIAG_VARIANT_INT32, value);
    if (SUCCEEDED(result)) {
        number = value.intValue;
    }
    return result;
}

HRESULT CDxDiagInfo::GetBoolValue(const CDxDiagContainer* container, const char* property, bool& flag)
{
    SDxDiagVariant value;
    const HRESULT result = ReadProperty(container, property, DXDIAG_VARIANT_BOOL, value);
    if (SUCCEEDED(result)) {
        flag = value.boolValue;
    }
    return result;
}

HRESULT CDxDiagInfo::GetInt64Value(const CDxDiagContainer* container, const char* property, int64_t& number)
{
    SDxDiagVariant value;
    const HRESULT result = ReadProperty(container, property, DXDIAG_VARIANT_TEXT, value);
    if (FAILED(result)) {
        return result;
    }
    // A text that is not a whole decimal, or one out of range, would
    // otherwise read as 0 or a clamped figure reported as success.
    const char* text = value.text.c_str();
    char* end = nullptr;
    // strtoll sets errno on a range error but doesn't clear it on success, so a stale ERANGE from
    // an earlier call would reject a good number.
    errno = 0;
    const long long parsed = std::strtoll(text, &end, 10);
    // The three tests catch different texts: "" or "abc" leaves end at the start, "12abc" leaves
    // it at the 'a', and "9223372036854775808" is one past the largest value and sets ERANGE.
    // Leading white space is accepted, as strtoll skips it; trailing white space is not.
    if (end == text || *end != '\0' || errno == ERANGE) {
        return E_INVALIDARG;
    }
    number = int64_t(parsed);
    return S_OK;
}

HRESULT CDxDiagInfo::GatherSystemInfo()
{
    const CDxDiagContainer* container = FindContainer(m_Root, "DxDiag_SystemInfo");
    if (container == nullptr) {
        return E_FAIL;
    }
    // The record is created once the container is found, so GetSystemInfo returning non-null tells
    // that the section existed, not that it was read to the end. The same holds for the file
    // notes, music, input and network records.
    m_SystemInfo = std::make_unique<SDxDiagSystemInfo>();
    HRESULT result = ReadDxDiagFields(container, GetDxDiagSystemInfoFields(), m_SystemInfo.get());
    // The extended processor masks, row by row, until the first one missing.
    for (int row = 0; SUCCEEDED(result) && row < DXDIAG_CPU_MASK_ROWS; ++row) {
        // Both loop conditions test result, so one missing mask stops the rows as well as the
        // words. If row 2, word 1 is missing, the four words of rows 0 and 1 and the first of row
        // 2 are filled, nine in total, and the method answers that read's failure.
        for (int word = 0; SUCCEEDED(result) && word < DXDIAG_CPU_MASK_WORDS; ++word) {
            char name[96];
            FormatDxDiagCpuMaskName(row, word, name, sizeof(name));
            result = GetUIntValue(container, name, m_SystemInfo->ExtendedCPUFunctionBitmasks[row][word]);
        }
    }
    return result;
}

HRESULT CDxDiagInfo::GatherSystemDevices()
{
    return GatherChildren(FindContainer(m_Root, "DxDiag_SystemDevices"), m_SystemDevices,
                          [](const CDxDiagContainer* child, SDxDiagSystemDevice& device) {
                              const HRESULT result =
                                  ReadDxDiagFields(child, GetDxDiagSystemDeviceInfoFields(), &device.info);
                              // Drivers are read after the device's own properties succeed; a
                              // failure in either ends the list of devices at this one.
                              return FAILED(result) ? result : GatherDrivers(child, device.drivers);
                          });
}

HRESULT CDxDiagInfo::GatherDirectXFiles()
{
    const CDxDiagContainer* container = FindContainer(m_Root, "DxDiag_DirectXFiles");
    if (container == nullptr) {
        return E_FAIL;
    }
    m_FileNotes = std::make_unique<SDxDiagFileNotes>();
    const HRESULT result = ReadDxDiagFields(container, GetDxDiagFileNotesFields(), m_FileNotes.get());
    // The same container carries the notes as its properties and the files as its children. If the
    // notes fail, the files aren't read.
    return FAILED(result) ? result : GatherRecordList(container, GetDxDiagFileInfoFields(), m_DirectXFiles);
}

HRESULT CDxDiagInfo::GatherDisplayDevices()
{
    return GatherChildren(
        FindContainer(m_Root, "DxDiag_DisplayDevices"), m_DisplayDevices,
        [](const CDxDiagContainer* child, SDxDiagDisplayDevice& device) {
            const HRESULT result = ReadDxDiagFields(child, GetDxDiagDisplayInfoFields(), &device.info);
            if (FAILED(result)) {
                return result;
            }
            const CDxDiagContainer* caps = FindContainer(child, "DXVADeinterlaceCaps");
            if (caps == nullptr) {
                // A display device without this child is complete as it is. Passing null on to
                // GatherRecordList would give E_FAIL and end the walk before the next display
                // device.
                return S_OK;
            }
            return GatherRecordList(caps, GetDxDiagDeinterlaceCapsFields(), device.deinterlaceCaps);
        });
}

HRESULT CDxDiagInfo::GatherSoundDevices()
{
    HRESULT result = GatherRecordList(FindContainer(m_Root, "DxDiag_DirectSound.DxDiag_SoundDevices"),
                                      GetDxDiagSoundInfoFields(), m_SoundDevices);
    // Playback and capture lists are independent, so the capture list is read even when the
    // playback list is missing or breaks off.
    KeepFirstFailure(result,
                     GatherRecordList(FindContainer(m_Root, "DxDiag_DirectSound.DxDiag_SoundCaptureDevices"),
                                      GetDxDiagSoundCaptureInfoFields(), m_SoundCaptureDevices));
    return result;
}

HRESULT CDxDiagInfo::GatherMusic()
{
    const CDxDiagContainer* container = FindContainer(m_Root, "DxDiag_DirectMusic");
    if (container == nullptr) {
        return E_FAIL;
    }
    m_Music = std::make_unique<SDxDiagMusic>();
    const HRESULT result = ReadDxDiagFields(container, GetDxDiagMusicInfoFields(), &m_Music->info);
    if (FAILED(result)) {
        return result;
    }
    // A missing port container gives E_FAIL, but m_Music keeps the properties read above and an
    // empty port list.
    return GatherRecordList(FindContainer(m_Root, "DxDiag_DirectMusic.DxDiag_DirectMusicPorts"),
                            GetDxDiagMusicPortFields(), m_Music->ports);
}

HRESULT CDxDiagInfo::GatherInput()
{
    const CDxDiagContainer* container = FindContainer(m_Root, "DxDiag_DirectInput");
    if (container == nullptr) {
        return E_FAIL;
    }
    m_Input = std::make_unique<SDxDiagInput>();
    HRESULT result = ReadDxDiagFields(container, GetDxDiagInputInfoFields(), &m_Input->info);
    if (FAILED(result)) {
        return result;
    }
    // From here on the paths are relative to the input container. The device list is flat, while
    // the other three are trees read by GatherInputTree; a failure in one leaves the others to be
    // read.
    result = GatherRecordList(FindContainer(container, "DxDiag_DirectInputDevices"),
                              GetDxDiagInputDeviceFields(), m_Input->devices);
    KeepFirstFailure(result, GatherInputTree(FindContainer(container, "DxDiag_DirectInputGameports"),
                                             m_Input->gamePorts));
    KeepFirstFailure(result, GatherInputTree(FindContainer(container, "DxDiag_DirectInputUSBRoot"),
                                             m_Input->usbDevices));
    KeepFirstFailure(result, GatherInputTree(FindContainer(container, "DxDiag_DirectInputPS2Devices"),
                                             m_Input->ps2Devices));
    return result;
}

HRESULT CDxDiagInfo::GatherNetwork()
{
    const CDxDiagContainer* container = FindContainer(m_Root, "DxDiag_DirectPlay");
    if (container == nullptr) {
        return E_FAIL;
    }
    m_Network = std::make_unique<SDxDiagNetwork>();
    HRESULT result = ReadDxDiagFields(container, GetDxDiagNetworkInfoFields(), &m_Network->info);
    if (FAILED(result)) {
        return result;
    }
    // The properties had to succeed to get here, but the four lists below don't depend on one
    // another: with no applications container, the providers, adapters and codecs are still
    // gathered and E_FAIL is returned.
    result = GatherRecordList(FindContainer(container, "DxDiag_DirectPlayApps"), GetDxDiagNetworkAppFields(),
                              m_Network->applications);
    KeepFirstFailure(result, GatherRecordList(FindContainer(container, "DxDiag_DirectPlaySPs"),
                                              GetDxDiagNetworkProviderFields(), m_Network->serviceProviders));
    KeepFirstFailure(result, GatherRecordList(FindContainer(container, "DxDiag_DirectPlayAdapters"),
                                              GetDxDiagNetworkAdapterFields(), m_Network->adapters));
    KeepFirstFailure(result, GatherRecordList(FindContainer(container, "DxDiag_DirectPlayVoiceCodecs"),
                                              GetDxDiagNetworkVoiceCodecFields(), m_Network->voiceCodecs));
    return result;
}

HRESULT CDxDiagInfo::GatherShowFilters()
{
    return GatherRecordList(FindContainer(m_Root, "DxDiag_DirectShowFilters"), GetDxDiagShowFilterFields(),
                            m_ShowFilters);
}

HRESULT CDxDiagInfo::GatherLogicalDisks()
{
    return GatherChildren(FindContainer(m_Root, "DxDiag_LogicalDisks"), m_LogicalDisks,
                          [](const CDxDiagContainer* child, SDxDiagLogicalDisk& disk) {
                              const HRESULT result =
                                  ReadDxDiagFields(child, GetDxDiagLogicalDiskInfoFields(), &disk.info);
                              // Works as for system devices: a disk without "Drivers" is a
                              // success, so the disks after it are still read.
                              return FAILED(result) ? result : GatherDrivers(child, disk.drivers);
                          });
}
} // namespace platform
