/*
 * Keeps the named sets of wall pieces in one list and picks the set a player's city draws with. A
 * set is filled either from text, one tag at a time through SetField, or from an archive through
 * Load, and both end in the same arrays, indexed by piece and icon kind. The named adders and
 * getters only choose the index and pass on to AddPiece and GetPiece. The free functions at the
 * end all work on the single list behind GetWallSetList, and the player lookup falls back to a
 * fixed set name.
 */
#include "game/Defs/City/CityWallSet.h"

#include "engine/Core/BasicProfiler.h"
#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Core/SmartPtr.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/Terrain/NamedDefList.h"
#include "game/Player/Player.h"
#include "platform/os/AsciiText.h"

namespace
{
// The list is a function-local static, so it is built on first use and does not depend on the
// order in which other files' globals are constructed.
CNamedDefList<CCityWallSet>& GetWallSetList()
{
    static CNamedDefList<CCityWallSet> list("CityWallSet", NAMED_DEF_ALWAYS_NEW);
    return list;
}

// The piece tags in the order of the piece lists, the icon tags in the
// order of the icon texts.
const char* const WALL_PIECE_TAGS[] = {"Straight", "InnerCorner", "OuterCorner", "Filler", "Gate"};
// SetField uses the position of a match as the array index, so this order must stay that of EIcon:
// "GateIcon" is entry 3 and ICON_GATE is 3. The loops run to the enum counts, so a new enum value
// needs a new tag as well. Fillers have no icon, which is why the two tables differ in more than
// length.
const char* const WALL_ICON_TAGS[] = {
    "StraightIcon",          "InnerCornerIcon",          "OuterCornerIcon",          "GateIcon",
    "StraightSelectionIcon", "InnerCornerSelectionIcon", "OuterCornerSelectionIcon", "GateSelectionIcon",
};
} // namespace

CCityWallSet::CCityWallSet() = default;

CCityWallSet::~CCityWallSet() = default;

int CCityWallSet::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    // The record is read into locals first and copied to the members only after the error check,
    // so a short stream leaves icons, bonus and pieces as they were. The base part has already
    // been loaded by then.
    std::string icons[ICON_COUNT];
    for (std::string& icon : icons) {
        archive->ReadString(icon);
    }
    const int32_t defenseBonus = archive->ReadInt32();
    std::vector<std::string> pieces[PIECE_COUNT];
    for (std::vector<std::string>& list : pieces) {
        ReadDefStrings(archive, list);
    }
    if (archive->HasError()) {
        return 0;
    }
    for (int i = 0; i < ICON_COUNT; ++i) {
        m_Icons[i] = icons[i];
    }
    m_DefenseBonus = defenseBonus;
    // Icons and bonus are replaced above, but pieces are added to those present: a set with 2
    // straight pieces that loads a record with 3 ends up with 5. Call Clear first when the record
    // should stand alone.
    for (int i = 0; i < PIECE_COUNT; ++i) {
        m_Pieces[i].insert(m_Pieces[i].end(), pieces[i].begin(), pieces[i].end());
    }
    return 1;
}

int CCityWallSet::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    for (const std::string& icon : m_Icons) {
        archive->WriteString(icon);
    }
    // The bonus sits between the icons and the piece lists because Load reads the fields in
    // exactly this sequence.
    archive->WriteInt32(m_DefenseBonus);
    for (const std::vector<std::string>& list : m_Pieces) {
        archive->WriteStringVector(list);
    }
    return 1;
}

CDataDefObject* CCityWallSet::FindChild(const char* tag, const char* name)
{
    return nullptr;
}

int CCityWallSet::AddChild(CDataDefObject* child)
{
    return 0;
}

int CCityWallSet::SetField(const char* name, const char* value)
{
    // Every tag is taken, so that no caller falls back to another table for
    // a wall set's element.
    if (name == nullptr) {
        return 1;
    }
    // A piece tag may occur many times, each adding one entry, while a repeated icon or bonus tag
    // overwrites the earlier value.
    for (int i = 0; i < PIECE_COUNT; ++i) {
        if (platform::EqualsNoCase(name, WALL_PIECE_TAGS[i])) {
            AddPiece(EPiece(i), value);
            return 1;
        }
    }
    for (int i = 0; i < ICON_COUNT; ++i) {
        if (platform::EqualsNoCase(name, WALL_ICON_TAGS[i])) {
            m_Icons[i] = DefText(value);
            return 1;
        }
    }
    if (platform::EqualsNoCase(name, "DefenseBonus")) {
        m_DefenseBonus = ParseDefInt(value);
    }
    return 1;
}

int CCityWallSet::OnEndLoadData()
{
    return 1;
}

HRESULT CCityWallSet::WriteXML(const char* path, int flag)
{
    return 0;
}

void CCityWallSet::ClearData()
{
    Clear();
}

// Empties only what this class adds; the internal name in the base stays, so lookups by name still
// find the set.
void CCityWallSet::Clear()
{
    for (std::vector<std::string>& list : m_Pieces) {
        list.clear();
    }
    for (std::string& icon : m_Icons) {
        icon.clear();
    }
    m_DefenseBonus = 0;
}

void CCityWallSet::AddStraight(const char* name)
{
    AddPiece(PIECE_STRAIGHT, name);
}

void CCityWallSet::AddInnerCorner(const char* name)
{
    AddPiece(PIECE_INNER_CORNER, name);
}

void CCityWallSet::AddOuterCorner(const char* name)
{
    AddPiece(PIECE_OUTER_CORNER, name);
}

void CCityWallSet::AddFiller(const char* name)
{
    AddPiece(PIECE_FILLER, name);
}

void CCityWallSet::AddGate(const char* name)
{
    AddPiece(PIECE_GATE, name);
}

const char* CCityWallSet::GetStraight(uint32_t index) const
{
    return GetPiece(PIECE_STRAIGHT, index);
}

const char* CCityWallSet::GetInnerCorner(uint32_t index) const
{
    return GetPiece(PIECE_INNER_CORNER, index);
}

const char* CCityWallSet::GetOuterCorner(uint32_t index) const
{
    return GetPiece(PIECE_OUTER_CORNER, index);
}

const char* CCityWallSet::GetFiller(uint32_t index) const
{
    return GetPiece(PIECE_FILLER, index);
}

const char* CCityWallSet::GetGate(uint32_t index) const
{
    return GetPiece(PIECE_GATE, index);
}

// The index is unsigned, so a negative number passed by a caller turns into a huge one and gives
// null. The returned pointer belongs to the stored string and holds only until that list is
// changed.
const char* CCityWallSet::GetPiece(EPiece piece, uint32_t index) const
{
    return index < m_Pieces[piece].size() ? m_Pieces[piece][index].c_str() : nullptr;
}

void CCityWallSet::AddPiece(EPiece piece, const char* name)
{
    if (name != nullptr) {
        m_Pieces[piece].push_back(name);
    }
}

CCityWallSet* FindCityWallSet(const char* name)
{
    if (name == nullptr) {
        return nullptr;
    }
    CountNameHashLookup();
    // The timer encloses the hashing alone; the search through the list is not measured.
    StartNameHashTimer();
    const int32_t nameHash = HashDefName(name);
    StopNameHashTimer();
    // Only hashes are compared, never the texts, so two names with an equal hash would count as
    // the same set.
    return GetWallSetList().FindIf([nameHash](const CCityWallSet* set) { return set->GetNameHash() == nameHash; });
}

CCityWallSet* CreateCityWallSet()
{
    return GetWallSetList().CreateNew(nullptr);
}

void SaveAllCityWallSets(CSaveArchive* archive)
{
    if (archive != nullptr) {
        GetWallSetList().SaveAll(*archive);
    }
}

int LoadAllCityWallSets(CSaveArchive* archive)
{
    return GetWallSetList().LoadAllOrNothing(archive);
}

void ResetCityWallSets()
{
    GetWallSetList().ClearPass();
}

void DeleteAllCityWallSets()
{
    GetWallSetList().DestroyPass();
}

CCityWallSet* GetPlayerCityWallSet(const CPlayer* player)
{
    if (player == nullptr) {
        return FindCityWallSet(CCityWallSet::FALLBACK_NAME);
    }
    SmartPtr<CDataDefObject> faction;
    // Attach takes over the reference that came with the faction, and the smart pointer drops it
    // on return. The config below is a borrowed view of the same object and must not outlive it.
    faction.Attach(player->GetFaction());
    const CFactionConfig* config = dynamic_cast<const CFactionConfig*>(faction.Get());
    if (config != nullptr && !config->GetDefaultCityWallSet().empty()) {
        if (CCityWallSet* set = FindCityWallSet(config->GetDefaultCityWallSet().c_str())) {
            return set;
        }
    }
    // Reached in three cases: no faction config, an empty set name, or a name that is not in the
    // list. The faction may be null here, hence the empty text for its name.
    EchoDebugMessage("WARNING: Faction: %s does not have a default city wall set, using default: %s",
                     faction.Get() != nullptr ? faction->GetInternalName() : "", CCityWallSet::FALLBACK_NAME);
    return FindCityWallSet(CCityWallSet::FALLBACK_NAME);
}

std::unique_ptr<IDataDefTypeList> CreateCityWallSetDefList()
{
    return std::make_unique<CForwardingDefTypeList>(&GetWallSetList());
}
