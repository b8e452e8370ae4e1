/*
 * Keeps the list of improvement art definitions and picks, for a building style, the sub pack that
 * supplies designs, icons, thumbnails, medallions and tile stages. Loading fills a definition
 * through Load, or through CreateChild followed by AddChild, and the getters then go through
 * FindSubPackForStyle, which falls back to FindDefaultSubPack. The free functions at the end all
 * work on one shared list. CImprovementArtAnswers connects that list to the improvement types:
 * once installed, it turns a type's art name into the quarter mask of its default tile design.
 */
#include "game/Defs/ImprovementTypeArtDef.h"

#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeList.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefChildList.h"
#include "game/Defs/ImprovementType.h"
#include "game/Defs/ImprovementTypeSeams.h"
#include "game/Defs/MedallionList.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "game/TileDesigns/TileDesign.h"
#include "game/TileDesigns/TileDesignManager.h"
#include "platform/os/AsciiText.h"

#include <new>

namespace
{
CNamedDefList<CImprovementTypeArtDef>& GetArtDefList()
{
    // Built on the first call, so code running during static initialisation can use the list
    // whatever the order of the source files.
    static CNamedDefList<CImprovementTypeArtDef> list("ImprovementTypeArtDef", NAMED_DEF_CLEAR_FOUND);
    return list;
}

const std::vector<STileDesignPair>& GetNoTileStages()
{
    // GetTileStages returns a reference, so its empty answer needs an object that outlives the
    // call.
    static const std::vector<STileDesignPair> none;
    return none;
}

// The quarter mask of a tile design named by an art definition: its
// "SubTileFlags". A design that covers no quarter (mask 0, the default)
// answers nothing, and the improvement stands on the whole tile.
bool FindTileDesignQuarters(const std::string& designName, uint32_t& quarters)
{
    if (designName.empty()) {
        return false;
    }
    SmartPtr<CTileDesign> design;
    design.Attach(FindTileDesign(designName.c_str()));
    // Only the low four bits are quarters: flags of 19 give 3, while flags of 16 give 0 and count
    // as no answer. On false the output is left untouched.
    if (design.Get() == nullptr || (design->GetSubTileFlags() & 15u) == 0) {
        return false;
    }
    quarters = design->GetSubTileFlags() & 15u;
    return true;
}

// What improvement types ask of their art, answered by the art definition
// their "ArtDef" names (its default sub pack). A type whose art or tile
// design is not loaded keeps the default answers, so that improvements
// still stand on whole tiles.
class CImprovementArtAnswers : public IImprovementTypeArt
{
public:
    uint32_t GetTileDesignQuarters(const CImprovementType& type) const override
    {
        SmartPtr<CImprovementTypeArtDef> art;
        // The lookup adds a reference for its caller. Attach takes that one over without adding
        // another, so the definition is released when this function returns.
        art.Attach(FindImprovementTypeArtDef(type.GetArtDef().c_str()));
        SmartPtr<CImprovementTypeArtSubPack> subPack;
        if (art.Get() != nullptr) {
            // The query carries no building style, so the default sub pack decides the quarters
            // for every style of the type.
            subPack.Attach(art->GetDefaultSubPack());
        }
        uint32_t quarters = 0;
        if (subPack.Get() != nullptr && FindTileDesignQuarters(subPack->GetTileDesign(), quarters)) {
            return quarters;
        }
        return IImprovementTypeArt::GetTileDesignQuarters(type);
    }
};

// Registered by address in InstallImprovementTypeArtSeam, so it must have static lifetime. It has
// no fields of its own and looks the art up again on each query.
CImprovementArtAnswers g_ImprovementArtAnswers;
} // namespace

CImprovementTypeArtDef::CImprovementTypeArtDef() = default;

CImprovementTypeArtDef::~CImprovementTypeArtDef()
{
    ReleaseDefChildren(m_SubPacks);
}

int CImprovementTypeArtDef::Load(CSaveArchive* archive)
{
    // The base record comes first in the stream, in the same order as Save writes it. Sub packs
    // read afterwards join those already held; nothing is cleared here.
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const bool read = AppendDefChildren(archive, CImprovementTypeArtSubPack::TYPE_ID, m_SubPacks, [] {
        auto* subPack = new (std::nothrow) CImprovementTypeArtSubPack();
        if (subPack != nullptr) {
            subPack->AddRef();
        }
        return subPack;
    });
    return read ? 1 : 0;
}

int CImprovementTypeArtDef::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    return WriteDefChildren(archive, m_SubPacks);
}

CDataDefObject* CImprovementTypeArtDef::FindChild(const char* tag, const char* name)
{
    if (tag == nullptr || name == nullptr || !platform::EqualsNoCase(tag, CImprovementTypeArtSubPack::TAG)) {
        return nullptr;
    }
    // Names are compared by hash alone, and with duplicates the earliest sub pack wins.
    const int32_t nameHash = HashDefName(name);
    for (CImprovementTypeArtSubPack* subPack : m_SubPacks) {
        if (subPack->GetNameHash() == nameHash) {
            subPack->AddRef();
            return subPack;
        }
    }
    return nullptr;
}

int CImprovementTypeArtDef::AddChild(CDataDefObject* child)
{
    // The cast gives null both for a null child and for another class, so one test refuses both.
    auto* subPack = dynamic_cast<CImprovementTypeArtSubPack*>(child);
    if (subPack == nullptr) {
        return 0;
    }
    // This reference belongs to m_SubPacks. A caller that got the child from CreateChild still
    // owns its own reference and has to release it.
    subPack->AddRef();
    m_SubPacks.push_back(subPack);
    return 1;
}

CDataDefObject* CImprovementTypeArtDef::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || !platform::EqualsNoCase(tag, CImprovementTypeArtSubPack::TAG)) {
        return nullptr;
    }
    // The new sub pack is not part of the definition until it is passed to AddChild.
    auto* subPack = new (std::nothrow) CImprovementTypeArtSubPack();
    if (subPack != nullptr) {
        subPack->AddRef();
    }
    return subPack;
}

int CImprovementTypeArtDef::SetField(const char* name, const char* value)
{
    return 0;
}

int CImprovementTypeArtDef::OnEndLoadData()
{
    return 1;
}

HRESULT CImprovementTypeArtDef::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CImprovementTypeArtDef::ClearData()
{
    // Sub packs that a caller holds by reference survive this, but text and stages borrowed
    // through the getters do not keep their sub pack alive.
    ReleaseDefChildren(m_SubPacks);
}

CImprovementTypeArtSubPack* CImprovementTypeArtDef::GetSubPackForStyle(const char* style) const
{
    // The private finders return borrowed const pointers; the cast lets the caller receive a
    // counted, non-const one.
    auto* subPack = const_cast<CImprovementTypeArtSubPack*>(FindSubPackForStyle(style));
    if (subPack != nullptr) {
        subPack->AddRef();
    }
    return subPack;
}

CImprovementTypeArtSubPack* CImprovementTypeArtDef::GetDefaultSubPack() const
{
    auto* subPack = const_cast<CImprovementTypeArtSubPack*>(FindDefaultSubPack());
    if (subPack != nullptr) {
        subPack->AddRef();
    }
    return subPack;
}

const char* CImprovementTypeArtDef::GetTileDesign(const char* style) const
{
    const CImprovementTypeArtSubPack* subPack = FindSubPackForStyle(style);
    // The text is owned by the sub pack, so the pointer must not be kept past a ClearData or the
    // end of the definition.
    return subPack != nullptr ? subPack->GetTileDesign().c_str() : nullptr;
}

const char* CImprovementTypeArtDef::GetDrawnIcon(const char* style) const
{
    const CImprovementTypeArtSubPack* subPack = FindSubPackForStyle(style);
    return subPack != nullptr ? subPack->GetDrawnIcon().c_str() : nullptr;
}

const char* CImprovementTypeArtDef::GetThumbnail(const char* style) const
{
    const CImprovementTypeArtSubPack* subPack = FindSubPackForStyle(style);
    return subPack != nullptr ? subPack->GetThumbnail().c_str() : nullptr;
}

const char* CImprovementTypeArtDef::GetMedallionImage(const char* style, int32_t environment) const
{
    const CImprovementTypeArtSubPack* subPack = FindSubPackForStyle(style);
    if (subPack == nullptr) {
        return nullptr;
    }
    return subPack->GetMedallions() != nullptr ? subPack->GetMedallions()->GetMedallionForEnvironment(environment)
                                               : "";
}

const std::vector<STileDesignPair>& CImprovementTypeArtDef::GetTileStages(const char* style) const
{
    const CImprovementTypeArtSubPack* subPack = FindSubPackForStyle(style);
    return subPack != nullptr ? subPack->GetTileStages() : GetNoTileStages();
}

const CImprovementTypeArtSubPack* CImprovementTypeArtDef::FindSubPackForStyle(const char* style) const
{
    // List order matters: when two sub packs support the style, the earlier one is used.
    for (const CImprovementTypeArtSubPack* subPack : m_SubPacks) {
        if (subPack->SupportsBuildingStyle(style)) {
            return subPack;
        }
    }
    return FindDefaultSubPack();
}

const CImprovementTypeArtSubPack* CImprovementTypeArtDef::FindDefaultSubPack() const
{
    // With three sub packs of which only the second is a default, the second is returned; if none
    // is, the first is.
    for (const CImprovementTypeArtSubPack* subPack : m_SubPacks) {
        if (subPack->IsDefault()) {
            return subPack;
        }
    }
    return m_SubPacks.empty() ? nullptr : m_SubPacks.front();
}

CImprovementTypeArtDef* FindImprovementTypeArtDef(const char* name)
{
    return GetArtDefList().Find(name);
}

CImprovementTypeArtDef* FindOrCreateImprovementTypeArtDef(const char* name)
{
    return GetArtDefList().FindOrCreate(name);
}

void SaveAllImprovementTypeArtDefs(CSaveArchive* archive)
{
    // SaveAll takes a reference, so null has to be stopped before the dereference.
    if (archive != nullptr) {
        GetArtDefList().SaveAll(*archive);
    }
}

int LoadAllImprovementTypeArtDefs(CSaveArchive* archive)
{
    return GetArtDefList().LoadAllOrNothing(archive);
}

void ResetImprovementTypeArtDefs()
{
    GetArtDefList().ClearPass();
}

void DeleteAllImprovementTypeArtDefs()
{
    GetArtDefList().DestroyPass();
}

std::unique_ptr<IDataDefTypeList> CreateImprovementTypeArtDefList()
{
    // The forwarder receives the address of the static list, so each one created reaches the same
    // definitions as the functions above.
    return std::make_unique<CForwardingDefTypeList>(&GetArtDefList());
}

void InstallImprovementTypeArtSeam()
{
    SetImprovementTypeArt(&g_ImprovementArtAnswers);
}

void UninstallImprovementTypeArtSeam()
{
    SetImprovementTypeArt(nullptr);
}
