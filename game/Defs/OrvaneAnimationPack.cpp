/*
 * Keeps the list of animation packs and fills each pack from key text or an archive record. A pack
 * refers to its sub packs by name, not by pointer, so it can be read before they exist and holds
 * no reference on them. The framework makes packs through the adapter's Obtain and SetField fills
 * them; other code then finds a pack by name or walks the list by index. Taking the list down is
 * part of UnloadAnimationDefs, which the adapter's destroy pass calls.
 */
#include "game/Defs/OrvaneAnimationPack.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

namespace
{
// Every function here that touches the packs goes through this one static object, made on first
// use.
CNamedDefList<COrvaneAnimationPack>& GetAnimationPackList()
{
    static CNamedDefList<COrvaneAnimationPack> list("AnimationPack", NAMED_DEF_ALWAYS_NEW);
    return list;
}

class CAnimationPackDefList : public CForwardingDefTypeList
{
public:
    CAnimationPackDefList() : CForwardingDefTypeList(&GetAnimationPackList()) {}

    CDataDefObject* Obtain(const char* name) override { return NewAnimationPack(name); }
    // Leads to the shared unload, which comes back to DestroyAllAnimationPacks as its first step.
    void DestroyPass() override { UnloadAnimationDefs(); }
};
} // namespace

COrvaneAnimationPack::COrvaneAnimationPack() = default;

COrvaneAnimationPack::~COrvaneAnimationPack() = default;

int COrvaneAnimationPack::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // Locals hold the whole record until the error check below; the moves after it cannot fail
    // halfway, so the pack is either replaced or left alone.
    std::string displayName;
    std::string icon;
    archive->ReadString(displayName);
    archive->ReadString(icon);
    const int32_t available = archive->ReadInt32();
    std::vector<std::string> names;
    ReadDefStrings(archive, names);
    std::vector<std::string> modelTypes;
    ReadDefStrings(archive, modelTypes);
    if (archive->HasError()) {
        return 0;
    }
    m_DisplayName = std::move(displayName);
    m_Icon = std::move(icon);
    m_AvailableForCustomization = available;
    // Replaces both lists, whereas SetField appends to them.
    m_SubPackNames = std::move(names);
    m_SupportedUnitModelTypes = std::move(modelTypes);
    return 1;
}

// Field order has to match Load. Both string lists go out with their count in front, which is how
// Load knows where the first ends and the second begins.
int COrvaneAnimationPack::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteString(m_DisplayName);
    archive->WriteString(m_Icon);
    archive->WriteInt32(m_AvailableForCustomization);
    archive->WriteStringVector(m_SubPackNames);
    archive->WriteStringVector(m_SupportedUnitModelTypes);
    return archive->HasError() ? 0 : 1;
}

int COrvaneAnimationPack::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 1;
    }
    if (platform::EqualsNoCase(name, "AnimationSubPack")) {
        // Repeated keys add up, duplicates included, and their order becomes the index: "Idle"
        // then "Walk" are 0 and 1. The single-value keys below overwrite instead, so their last
        // occurrence counts.
        m_SubPackNames.push_back(DefText(value));
    } else if (platform::EqualsNoCase(name, "DisplayName")) {
        m_DisplayName = DefText(value);
    } else if (platform::EqualsNoCase(name, "Icon")) {
        m_Icon = DefText(value);
    } else if (platform::EqualsNoCase(name, "SupportedUnitModelType")) {
        m_SupportedUnitModelTypes.push_back(DefText(value));
    } else if (platform::EqualsNoCase(name, "IsAvailableForSovereignCustomization")) {
        m_AvailableForCustomization = ParseDefInt(value);
    }
    return 1;
}

// With three names the valid indices are 0 to 2. The negative test has to come before the cast to
// size_t, which would turn -1 into a huge index. The pointer belongs to the pack's string and ends
// with it, or when the list of names changes.
const char* COrvaneAnimationPack::GetSubPackName(int32_t index) const
{
    if (index < 0 || index >= GetNumSubPacks()) {
        return nullptr;
    }
    return m_SubPackNames[size_t(index)].c_str();
}

const char* COrvaneAnimationPack::GetSupportedUnitModelType(int32_t index) const
{
    if (index < 0 || index >= GetNumSupportedUnitModelTypes()) {
        return nullptr;
    }
    return m_SupportedUnitModelTypes[size_t(index)].c_str();
}

// The null test comes first because the name is hashed and compared. The integer hash is compared
// before the text, which spares a string comparison for nearly every other pack.
COrvaneAnimationPack* FindAnimationPack(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CountNameHashLookup();
    const int32_t hash = HashDefName(name);
    // The hash only narrows the walk: names of one hash are told apart.
    return GetAnimationPackList().FindIf([hash, name](const COrvaneAnimationPack* pack) {
        return pack->GetNameHash() == hash && platform::EqualsNoCase(pack->GetInternalName(), name);
    });
}

int32_t GetNumAnimationPacks()
{
    return int32_t(GetAnimationPackList().GetCount());
}

// A loop over the indices has to release each pack it gets, and should accept null: the count and
// the fetch are separate calls, so the list can change between them.
COrvaneAnimationPack* GetAnimationPackAt(int32_t index)
{
    return GetAnimationPackList().GetAt(index);
}

COrvaneAnimationPack* NewAnimationPack(const char* name)
{
    COrvaneAnimationPack* pack = GetAnimationPackList().CreateNew(name);
    if (pack == nullptr) {
        EchoDebugMessage("WARNING: NewAnimationPack failed to allocate memory - out of memory");
    }
    return pack;
}

// DestroyPass does not wait for other holders as ReleasePass does for animations; a pack pointer
// kept past this call dangles.
void DestroyAllAnimationPacks()
{
    GetAnimationPackList().DestroyPass();
}

// The adapter belongs to the caller, but the packs do not: they live in the static list, which
// outlasts the adapter.
std::unique_ptr<IDataDefTypeList> CreateAnimationPackDefList()
{
    return std::make_unique<CAnimationPackDefList>();
}
