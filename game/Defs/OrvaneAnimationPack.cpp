#include "game/Defs/OrvaneAnimationPack.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "platform/os/AsciiText.h"

namespace
{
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
};
} // namespace

COrvaneAnimationPack::COrvaneAnimationPack() = default;

COrvaneAnimationPack::~COrvaneAnimationPack() = default;

int COrvaneAnimationPack::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    std::vector<std::string> names;
    ReadDefStrings(archive, names);
    if (archive->HasError()) {
        return 0;
    }
    m_SubPackNames = std::move(names);
    return 1;
}

int COrvaneAnimationPack::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    archive->WriteStringVector(m_SubPackNames);
    return 1;
}

int COrvaneAnimationPack::SetField(const char* name, const char* value)
{
    if (name != nullptr && platform::EqualsNoCase(name, "AnimationSubPack")) {
        m_SubPackNames.push_back(DefText(value));
    }
    return 1;
}

const char* COrvaneAnimationPack::GetSubPackName(int32_t index) const
{
    if (index < 0 || index >= GetNumSubPacks()) {
        return nullptr;
    }
    return m_SubPackNames[size_t(index)].c_str();
}

COrvaneAnimationPack* FindAnimationPack(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    const int32_t hash = HashDefName(name);
    return GetAnimationPackList().FindIf([hash](const COrvaneAnimationPack* pack) {
        return pack->GetNameHash() == hash;
    });
}

COrvaneAnimationPack* NewAnimationPack(const char* name)
{
    COrvaneAnimationPack* pack = GetAnimationPackList().CreateNew(name);
    if (pack == nullptr) {
        EchoDebugMessage("WARNING: NewAnimationPack failed to allocate memory - out of memory");
    }
    return pack;
}

std::unique_ptr<IDataDefTypeList> CreateAnimationPackDefList()
{
    return std::make_unique<CAnimationPackDefList>();
}
