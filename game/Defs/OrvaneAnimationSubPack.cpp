/*
 * Keeps the list of animation sub packs, each a type and a list of entries that pair an
 * animation's name with a likelihood. From data files, CreateChild makes an entry, the entry's own
 * SetField fills it and AddChild puts it into the sub pack; from an archive, Load builds the
 * entries itself. The sub pack holds a reference on its entries and releases them in its
 * destructor. Animations are named, not pointed to, so they need not exist when a sub pack is
 * read.
 */
#include "game/Defs/OrvaneAnimationSubPack.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/AnimationTypeNames.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/OrvaneAnimation.h"
#include "game/Defs/OwnedDefChild.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

#include <string_view>

namespace
{
// One list for the find, make and destroy functions below, built on first use.
CNamedDefList<COrvaneAnimationSubPack>& GetAnimationSubPackList()
{
    static CNamedDefList<COrvaneAnimationSubPack> list("AnimationSubPack", NAMED_DEF_ALWAYS_NEW);
    return list;
}

class CAnimationSubPackDefList : public CForwardingDefTypeList
{
public:
    CAnimationSubPackDefList() : CForwardingDefTypeList(&GetAnimationSubPackList()) {}

    CDataDefObject* Obtain(const char* name) override { return NewAnimationSubPack(name); }
    // Unloads packs and animations as well, since the three lists are emptied as one.
    void DestroyPass() override { UnloadAnimationDefs(); }
};

// An entry's record: its name (4 bytes at least) and its likelihood.
constexpr size_t MIN_SUB_PACK_ENTRY_BYTES = 2 * sizeof(int32_t);
} // namespace

int COrvaneAnimationInSubPack::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 1;
    }
    if (platform::EqualsNoCase(name, "Animation")) {
        m_AnimationName = DefText(value);
    } else if (platform::EqualsNoCase(name, "Likelihood")) {
        m_Likelihood = ParseDefInt(value);
    }
    return 1;
}

// Sets both values at once, for Load, which has them as plain data and not as key text.
void COrvaneAnimationInSubPack::Set(const std::string& animationName, int32_t likelihood)
{
    m_AnimationName = animationName;
    m_Likelihood = likelihood;
}

COrvaneAnimationSubPack::COrvaneAnimationSubPack() = default;

// The entries are raw pointers, so the vector alone would free its storage but leave the
// references on them.
COrvaneAnimationSubPack::~COrvaneAnimationSubPack()
{
    ReleaseDefChildren(m_Entries);
}

int COrvaneAnimationSubPack::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t type = archive->ReadInt32();
    // Passing the smallest entry size, 4 + 4 = 8 bytes, lets the count be held against the bytes
    // left: 40 bytes can hold 5 entries at most, so a damaged count cannot ask for millions.
    const uint32_t count = archive->ReadCount(MIN_SUB_PACK_ENTRY_BYTES);
    // Plain pairs, not entry objects: when the record breaks off midway there is nothing to
    // release and the sub pack is untouched.
    std::vector<std::pair<std::string, int32_t>> read;
    // The error test ends the loop at the first failed read instead of pushing empty pairs up to
    // the count.
    for (uint32_t i = 0; i < count && !archive->HasError(); ++i) {
        std::pair<std::string, int32_t> entry;
        archive->ReadString(entry.first);
        entry.second = archive->ReadInt32();
        read.push_back(std::move(entry));
    }
    if (archive->HasError()) {
        return 0;
    }
    m_Type = type;
    for (const auto& [name, likelihood] : read) {
        COrvaneAnimationInSubPack* entry = NewOwnedDefChild<COrvaneAnimationInSubPack>();
        if (entry == nullptr) {
            // Marks the archive as failed too, so that code which looks at its error state and not
            // at this return value also stops.
            archive->SetError("an animation entry could not be made");
            return 0;
        }
        entry->Set(name, likelihood);
        m_Entries.push_back(entry);
    }
    return 1;
}

int COrvaneAnimationSubPack::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteInt32(m_Type);
    // The count goes ahead of the entries because Load needs it to know how many pairs follow.
    archive->WriteInt32(int32_t(m_Entries.size()));
    for (const COrvaneAnimationInSubPack* entry : m_Entries) {
        archive->WriteString(entry->GetAnimationName());
        archive->WriteInt32(entry->GetLikelihood());
    }
    return 1;
}

int COrvaneAnimationSubPack::AddChild(CDataDefObject* child)
{
    // The type id is checked before adoption because the vector holds entry pointers: a child of
    // another class would be used as an entry by Save and the getters.
    if (child == nullptr || child->GetTypeID() != COrvaneAnimationInSubPack::TYPE_ID) {
        return 0;
    }
    return AdoptDefChild(child, m_Entries);
}

CDataDefObject* COrvaneAnimationSubPack::CreateChild(const char* tag, const char* name)
{
    // Null is ruled out first, as a string_view cannot be made from it. The comparison is by
    // content and, unlike the key names in SetField, sensitive to letter case.
    if (tag == nullptr || std::string_view(tag) != COrvaneAnimationInSubPack::TAG) {
        return nullptr;
    }
    // The new entry is not put into m_Entries here; it joins the sub pack through AddChild, and
    // adding it in both places would list it twice.
    COrvaneAnimationInSubPack* entry = NewOwnedDefChild<COrvaneAnimationInSubPack>();
    if (entry != nullptr && name != nullptr) {
        entry->SetInternalName(name, 0);
    }
    return entry;
}

int COrvaneAnimationSubPack::SetField(const char* name, const char* value)
{
    if (name == nullptr || !platform::EqualsNoCase(name, "Type")) {
        return 1;
    }
    const int32_t type = GetAnimationTypeByName(value);
    // A result at or past the count stands for an unknown name. The type set earlier then stays,
    // and the return is still 1, so a misspelt type costs a warning and not the whole definition.
    if (type >= ANIMATION_TYPE_COUNT) {
        EchoDebugMessage("WARNING: Orvane Sub Pack '%s' was set to unrecognized animation type: '%s'",
                         GetInternalName(), value != nullptr ? value : "");
        return 1;
    }
    m_Type = type;
    return 1;
}

// Null means either an index out of range or an entry without a name, so a loop has to run to
// GetNumAnimations and not stop at the first null.
const char* COrvaneAnimationSubPack::GetAnimationName(int32_t index) const
{
    if (index < 0 || index >= GetNumAnimations() || m_Entries[size_t(index)]->GetAnimationName().empty()) {
        return nullptr;
    }
    return m_Entries[size_t(index)]->GetAnimationName().c_str();
}

int32_t COrvaneAnimationSubPack::GetAnimationLikelihood(int32_t index) const
{
    // The 0 for a bad index looks the same as an entry whose likelihood is 0.
    if (index < 0 || index >= GetNumAnimations()) {
        return 0;
    }
    return m_Entries[size_t(index)]->GetLikelihood();
}

COrvaneAnimationSubPack* FindAnimationSubPack(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CountNameHashLookup();
    // The hash is taken once for the whole walk; the text comparison runs just for sub packs whose
    // hash is equal.
    const int32_t hash = HashDefName(name);
    // The hash only narrows the walk: names of one hash are told apart.
    return GetAnimationSubPackList().FindIf([hash, name](const COrvaneAnimationSubPack* subPack) {
        return subPack->GetNameHash() == hash && platform::EqualsNoCase(subPack->GetInternalName(), name);
    });
}

COrvaneAnimationSubPack* NewAnimationSubPack(const char* name)
{
    COrvaneAnimationSubPack* subPack = GetAnimationSubPackList().CreateNew(name);
    if (subPack == nullptr) {
        EchoDebugMessage("WARNING: NewAnimationSubPack failed to allocate memory - out of memory");
    }
    return subPack;
}

// Deletes sub packs whatever references remain, and their entries go with them through the
// destructor, so names obtained from GetAnimationName end here too.
void DestroyAllAnimationSubPacks()
{
    GetAnimationSubPackList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateAnimationSubPackDefList()
{
    return std::make_unique<CAnimationSubPackDefList>();
}
