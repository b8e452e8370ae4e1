/*
 * Keeps named groups of sound files, fills them from XML tags or a save stream, and hands out one
 * file of a group at random. The packs live in one list behind GetSoundPackList, which the free
 * functions at the end work on and the registry reaches through a forwarder. FindSoundPackByName
 * ignores letter case, while slot names inside a pack must match exactly. SetField and Load both
 * add to a slot, so a pack filled twice grows.
 */
#include "game/Defs/SoundPack.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <mutex>

namespace
{
// Built on the first call, so the list is ready whatever order the program's globals are
// initialised in.
CNamedDefList<CSoundPack>& GetSoundPackList()
{
    static CNamedDefList<CSoundPack> list("SoundPack", NAMED_DEF_REUSE_FOUND);
    return list;
}

// The registry's step finds packs as every other look-up does, in any
// letter case.
class CSoundPackDefList : public CForwardingDefTypeList
{
public:
    CSoundPackDefList() : CForwardingDefTypeList(&GetSoundPackList()) {}

    CDataDefObject* Obtain(const char* name) override { return FindOrCreateSoundPack(name); }
};
} // namespace

CSoundPack::CSoundPack() = default;

CSoundPack::~CSoundPack() = default;

int CSoundPack::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The record is read into locals first, so a stream that ends early leaves m_DisplayName and
    // m_Sounds as they were.
    std::string displayName;
    archive->ReadString(displayName);
    // A slot's empty name and its file count take 8 bytes at least.
    const uint32_t slotCount = archive->ReadCount(2 * sizeof(int32_t));
    std::vector<std::pair<std::string, std::vector<std::string>>> slots;
    for (uint32_t i = 0; i < slotCount && !archive->HasError(); ++i) {
        std::pair<std::string, std::vector<std::string>> slot;
        archive->ReadString(slot.first);
        ReadDefStrings(archive, slot.second);
        slots.push_back(std::move(slot));
    }
    if (archive->HasError()) {
        return 0;
    }
    m_DisplayName = displayName;
    // Merges by slot name: a slot holding one file that gets two from the record ends with three.
    // A slot saved without files is still created.
    for (const auto& slot : slots) {
        std::vector<std::string>& files = m_Sounds[slot.first];
        files.insert(files.end(), slot.second.begin(), slot.second.end());
    }
    return 1;
}

int CSoundPack::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteInt32(int32_t(m_Sounds.size()));
    for (const auto& slot : m_Sounds) {
        archive->WriteString(slot.first);
        archive->WriteStringVector(slot.second);
    }
    return 1;
}

CDataDefObject* CSoundPack::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CSoundPack::AddChild(CDataDefObject* child)
{
    return 0;
}

// Two "Run_Generic" tags put two files in one slot. "run_generic" would open a second slot, which
// GetRunSound does not read.
int CSoundPack::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 1;
    }
    if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = DefText(value);
    } else if (!platform::EqualsNoCase(name, "InternalName")) {
        AddSound(name, value);
    }
    return 1;
}

int CSoundPack::OnEndLoadData()
{
    return 1;
}

HRESULT CSoundPack::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CSoundPack::ClearData()
{
    Reset();
}

void CSoundPack::Reset()
{
    m_DisplayName.clear();
    // The names stay as keys, so a Save after this writes each slot with no files, and PickSound
    // answers an empty string for it.
    for (auto& slot : m_Sounds) {
        slot.second.clear();
    }
}

void CSoundPack::AddSound(const std::string& slot, const char* file)
{
    m_Sounds[slot].push_back(DefText(file));
}

std::string CSoundPack::PickSound(const std::string& slot) const
{
    const auto found = m_Sounds.find(slot);
    // The empty test must come before the modulo, which would otherwise divide by zero. With three
    // files, a draw of 7 picks index 1.
    if (found == m_Sounds.end() || found->second.empty()) {
        return std::string();
    }
    return found->second[size_t(platform::CrtRand()) % found->second.size()];
}

CSoundPack* FindSoundPackByName(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    return GetSoundPackList().FindIf(
        [name](const CSoundPack* pack) { return platform::EqualsNoCase(pack->GetInternalName(), name); });
}

CSoundPack* FindOrCreateSoundPack(const char* name)
{
    // One lock over both steps, so that two loading threads cannot both
    // create a pack of one name.
    std::lock_guard hold(GetSoundPackList().GetLock());
    // A second element of the same name gets the first pack back, and its files join the slots
    // already there.
    if (CSoundPack* found = FindSoundPackByName(name)) {
        return found;
    }
    return GetSoundPackList().CreateNew(name);
}

void SaveAllSoundPacks(CSaveArchive* archive)
{
    if (archive != nullptr) {
        GetSoundPackList().SaveAll(*archive);
    }
}

int LoadAllSoundPacks(CSaveArchive* archive)
{
    return GetSoundPackList().LoadAllOrNothing(archive);
}

void ResetSoundPacks()
{
    GetSoundPackList().ClearPass();
}

void DeleteAllSoundPacks()
{
    GetSoundPackList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateSoundPackDefList()
{
    return std::make_unique<CSoundPackDefList>();
}
