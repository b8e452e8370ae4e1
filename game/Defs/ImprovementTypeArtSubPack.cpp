/*
 * Holds the look of an improvement for a set of building styles and moves it between XML text,
 * save archive and memory. XML text arrives through SetField one tag at a time, and the medallion
 * list through CreateChild and then AddChild; Load and Save carry the same state as one binary
 * sequence whose order both must keep. The medallion list is a counted reference held in a raw
 * pointer, so each path that replaces or drops it has to release it. Growth stages are built
 * through a running current stage that persists between SetField calls and is saved as well.
 */
#include "game/Defs/ImprovementTypeArtSubPack.h"

#include "engine/Core/SaveArchive.h"
#include "game/Defs/DataDefOwnership.h"
#include "game/Defs/DataDefTypeRegistry.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/MedallionList.h"
#include "platform/os/AsciiText.h"

#include <new>

void STileDesignPair::Save(CSaveArchive* archive) const
{
    archive->WriteString(TileDesign);
    archive->WriteInt32(Population);
}

// Reads in the order Save writes; swapping the two reads would take the population for the start
// of the text.
void STileDesignPair::Load(CSaveArchive* archive)
{
    archive->ReadString(TileDesign);
    Population = archive->ReadInt32();
}

CImprovementTypeArtSubPack::CImprovementTypeArtSubPack() = default;

CImprovementTypeArtSubPack::~CImprovementTypeArtSubPack()
{
    // The medallion pointer is raw, so nothing but this call gives its reference back. Inside a
    // destructor the virtual call runs this class's own ClearData.
    ClearData();
}

// Fields are overwritten as they are read, so a return of 0 can leave the sub pack partly filled.
int CImprovementTypeArtSubPack::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    for (std::string* text : {&m_TileDesign, &m_ConstructionTileDesign, &m_DrawnIcon, &m_DrawnIconConstruction,
                              &m_DrawnIconDefended, &m_Thumbnail}) {
        archive->ReadString(*text);
    }
    ReadDefStrings(archive, m_SelectSounds);
    // The error test comes before the flag is read, so a stream that has already failed never
    // causes a list to be created.
    if (!archive->HasError() && archive->ReadInt32() != 0) {
        CMedallionList* medallions = new (std::nothrow) CMedallionList();
        if (medallions == nullptr) {
            archive->SetError("out of memory for a sub pack's medallions");
            return 0;
        }
        // This is the reference m_Medallions owns. The list is stored before it is read, so when
        // its Load fails it still belongs to the sub pack and ClearData releases it.
        medallions->AddRef();
        ReleaseOwnedDataDef(m_Medallions);
        m_Medallions = medallions;
        if (m_Medallions->Load(archive) == 0) {
            return 0;
        }
    }
    m_CurrentStage.Load(archive);
    // A stage of an empty design takes 8 bytes.
    const uint32_t stageCount = archive->ReadCount(2 * sizeof(int32_t));
    // The stages are read into a local vector and swapped in, so they replace earlier stages
    // instead of adding to them.
    std::vector<STileDesignPair> stages(stageCount);
    for (STileDesignPair& stage : stages) {
        stage.Load(archive);
    }
    m_TileStages.swap(stages);
    AppendDefStrings(archive, m_BuildingStyles);
    // The string and stage reads above are not checked one by one; this single test of the
    // archive's error state covers them.
    return archive->HasError() ? 0 : 1;
}

int CImprovementTypeArtSubPack::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The same six texts in the same order as in Load and ClearData; a new text field has to go
    // into all three lists.
    for (const std::string* text : {&m_TileDesign, &m_ConstructionTileDesign, &m_DrawnIcon,
                                    &m_DrawnIconConstruction, &m_DrawnIconDefended, &m_Thumbnail}) {
        archive->WriteString(*text);
    }
    archive->WriteStringVector(m_SelectSounds);
    // The flag tells Load whether a medallion list follows; without it the next bytes could not be
    // told apart.
    archive->WriteInt32(m_Medallions != nullptr ? 1 : 0);
    if (m_Medallions != nullptr && m_Medallions->Save(archive) == 0) {
        return 0;
    }
    m_CurrentStage.Save(archive);
    archive->WriteInt32(int32_t(m_TileStages.size()));
    for (const STileDesignPair& stage : m_TileStages) {
        stage.Save(archive);
    }
    archive->WriteStringVector(m_BuildingStyles);
    return 1;
}

CDataDefObject* CImprovementTypeArtSubPack::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

// The new list is referenced before the old one is released. If the child is the list already
// held, its count goes up by one and back down; the other order could delete it in between. A null
// child fails the cast and gives 0.
int CImprovementTypeArtSubPack::AddChild(CDataDefObject* child)
{
    auto* medallions = dynamic_cast<CMedallionList*>(child);
    if (medallions == nullptr) {
        return 0;
    }
    medallions->AddRef();
    CMedallionList* previous = m_Medallions;
    m_Medallions = medallions;
    ReleaseOwnedDataDef(previous);
    return 1;
}

// The new list is not stored here. The reference added is the caller's, and AddChild takes a
// separate one for the sub pack.
CDataDefObject* CImprovementTypeArtSubPack::CreateChild(const char* tag, const char* name)
{
    if (tag == nullptr || GetDataDefTypeIDByTag(tag) != CMedallionList::TYPE_ID) {
        return nullptr;
    }
    CMedallionList* medallions = new (std::nothrow) CMedallionList();
    if (medallions != nullptr) {
        medallions->AddRef();
    }
    return medallions;
}

// A repeated single text overwrites the earlier one, while sounds, stages and building styles pile
// up in the order given, duplicates included.
int CImprovementTypeArtSubPack::SetField(const char* name, const char* value)
{
    if (name == nullptr) {
        return 0;
    }
    const std::string text = DefText(value);
    if (platform::EqualsNoCase(name, "TileDesign")) {
        m_TileDesign = text;
    } else if (platform::EqualsNoCase(name, "ConstructionTileDesign")) {
        m_ConstructionTileDesign = text;
    } else if (platform::EqualsNoCase(name, "DrawnIcon")) {
        m_DrawnIcon = text;
    } else if (platform::EqualsNoCase(name, "DrawnIconConstruction")) {
        m_DrawnIconConstruction = text;
    } else if (platform::EqualsNoCase(name, "DrawnIconDefended")) {
        m_DrawnIconDefended = text;
    } else if (platform::EqualsNoCase(name, "Thumbnail")) {
        m_Thumbnail = text;
    } else if (platform::EqualsNoCase(name, "OnSelectSFX")) {
        m_SelectSounds.push_back(text);
    } else if (platform::EqualsNoCase(name, "TileStagePopulation")) {
        // Changes only the pending stage and adds none. Population 5, design A, design B,
        // population 10, design C gives the stages (A, 5), (B, 5), (C, 10).
        m_CurrentStage.Population = ParseDefInt(value);
    } else if (platform::EqualsNoCase(name, "TileStageDesign")) {
        m_CurrentStage.TileDesign = text;
        m_TileStages.push_back(m_CurrentStage);
    } else if (platform::EqualsNoCase(name, "SupportedBuildingStyle")) {
        m_BuildingStyles.push_back(text);
    } else {
        return 0;
    }
    return 1;
}

int CImprovementTypeArtSubPack::OnEndLoadData()
{
    return 1;
}

HRESULT CImprovementTypeArtSubPack::WriteXML(const char* path, int flag)
{
    return E_FAIL;
}

void CImprovementTypeArtSubPack::ClearData()
{
    for (std::string* text : {&m_TileDesign, &m_ConstructionTileDesign, &m_DrawnIcon, &m_DrawnIconConstruction,
                              &m_DrawnIconDefended, &m_Thumbnail}) {
        text->clear();
    }
    m_SelectSounds.clear();
    // The member is nulled before the release, so it never points at a list that may just have
    // been deleted. With no list held, the null pointer goes through the same path.
    CMedallionList* medallions = m_Medallions;
    m_Medallions = nullptr;
    ReleaseOwnedDataDef(medallions);
    // Resets the population to 0 too; otherwise the next load's first design would inherit the
    // last population of this one.
    m_CurrentStage = STileDesignPair();
    m_TileStages.clear();
    m_BuildingStyles.clear();
}

// A default sub pack lists no styles, so the answer is false for it; callers that want the
// fallback test IsDefault.
bool CImprovementTypeArtSubPack::SupportsBuildingStyle(const char* style) const
{
    if (style == nullptr) {
        return false;
    }
    for (const std::string& supported : m_BuildingStyles) {
        if (platform::EqualsNoCase(supported, style)) {
            return true;
        }
    }
    return false;
}

void CImprovementTypeArtSubPack::GetSelectSounds(std::vector<std::string>& sounds) const
{
    sounds.insert(sounds.end(), m_SelectSounds.begin(), m_SelectSounds.end());
}
