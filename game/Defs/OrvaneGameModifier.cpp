/*
 * Holds one game modifier: a set of plain values, a list of owned value calculators, and a
 * category derived from ModType and Attribute. Values arrive as XML fields through SetField, from
 * a binary record through Load, or from another modifier through CopyFrom. Load, CopyFrom and the
 * setters of ModType and Attribute end in UpdateDerivedFields, since many of the Is... questions
 * read m_Category and not the texts. UpdateCalculatedValues then overwrites up to four of the
 * float values with calculator results. Static tables tie each field to its tag and to its place
 * in the record, so adding a field means extending several tables together.
 */
#include "game/Defs/OrvaneGameModifier.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SaveArchive.h"
#include "engine/Data/CalculatorChildren.h"
#include "engine/Data/FieldTagHash.h"
#include "engine/Data/ValueCalculator.h"
#include "engine/Data/XMLFileCreator.h"
#include "game/Defs/DefArchiveFields.h"
#include "game/Defs/DefTextParsing.h"
#include "game/Defs/ResourceType.h"
#include "game/Defs/ResourceTypeList.h"
#include "platform/os/AsciiText.h"
#include "platform/os/CrtRandom.h"

#include <cstring>
#include <iterator>
#include <string_view>
#include <unordered_map>
#include <new>

namespace
{
// The field numbers of the tag table, in table order.
enum EModifierTag
{
    // Each enumerator is the index of its name in MODIFIER_TAG_NAMES: MODTAG_ATTRIBUTE is 2, and
    // entry 2 there is "Attribute". A new tag must go into the same position in both lists.
    MODTAG_MOD_TYPE,
    MODTAG_DISPLAY_NAME,
    MODTAG_ATTRIBUTE,
    MODTAG_PROVIDES,
    MODTAG_NOTES,
    MODTAG_ACTION,
    MODTAG_OPERATOR,
    MODTAG_VALUE,
    MODTAG_STR_VAL,
    MODTAG_STR_VAL2,
    MODTAG_ATTACK_STAT,
    MODTAG_BONUS_VALUE,
    MODTAG_MULTIPLIER,
    MODTAG_OVERRIDE_X,
    MODTAG_OVERRIDE_Y,
    MODTAG_DURATION,
    MODTAG_RADIUS,
    MODTAG_PER_TURN,
    MODTAG_CUMULATIVE,
    MODTAG_IS_FOR_SPELL_RESIST,
    MODTAG_APPLY_IF_SPELL_TARGET_KILLED,
    MODTAG_APPLY_TO_CASTER,
    MODTAG_APPLY_TO_PLAYER,
    MODTAG_PER_LEVEL,
    MODTAG_VS_DAMAGED,
    MODTAG_VS_LOWER,
    MODTAG_VS_OTHER_ALLEGIANCE,
    MODTAG_VS_UNIT_TYPE,
    MODTAG_X_ACTIONS,
    MODTAG_WHEN_UNDER_PERCENT_HIT_POINTS,
    MODTAG_WHEN_UNDER_ARMY_SIZE,
    MODTAG_WHEN_OVER_ARMY_SIZE,
    MODTAG_AFFECTED_UNITS,
    MODTAG_UNIT_CLASS,
    MODTAG_TERRAIN_TYPE,
    MODTAG_BONUS_TILE_TYPE,
    MODTAG_MAP_STAMP_NAME,
    MODTAG_COUNT,
    MODTAG_APPLY_TO_TILE,
    MODTAG_CITY_UPGRADE,
    MODTAG_EFFECT,
    MODTAG_SOUND_FX,
    MODTAG_BOOL_VAL1,
    MODTAG_BOOL_VAL2,
    MODTAG_APPLY_TO_SPELL_RADIUS_CENTER_ONLY,
    MODTAG_ICON,
    MODTAG_VS_HIGHER,
    MODTAG_HAS_UPGRADABLE_VALUE,
    MODTAG_MIN_VALUE,
    MODTAG_MAX_VALUE,
    MODTAG_UPDATE_DURATION_AT_TURN_START,
    MODTAG_APPLY_AT_BATTLE_END,
    MODTAG_DURATION_ON_TILE,
    MODTAG_IS_PRODUCTION_QUEUE_EMPTY,
    MODTAG_APPLY_FROM_TILE_AT_TACTICAL_TURN_START,
    MODTAG_REMOVE_WHEN_TARGET_LEAVES_TILE,
    MODTAG_UPGRADE_COMPARISON_ID,
    MODTAG_UPGRADE_COMPARISON_TEXT,
    MODTAG_UPGRADE_COMPARISON_TOOLTIP_VALUE,
    MODTAG_IS_FOR_FORMATTED_DESCRIPTION,
    MODTAG_VALUE_FOR_FORMATTED_DESCRIPTION,
};

// GetModifierTagTable turns each position here into the tag number, so moving a name without its
// enumerator would send that element's value to another field.
const char* const MODIFIER_TAG_NAMES[] = {
    "ModType", "DisplayName", "Attribute", "Provides", "Notes", "Action", "Operator", "Value", "StrVal",
    "StrVal2", "AttackStat", "BonusValue", "Multiplier", "OverrideX", "OverrideY", "Duration", "Radius",
    "PerTurn", "Cumulative", "IsForSpellResist", "ApplyIfSpellTargetKilled", "ApplyToCaster", "ApplyToPlayer",
    "PerLevel", "vsDamaged", "vsLower", "vsOtherAllegiance", "vsUnitType", "xActions",
    "WhenUnderPercentHitPoints", "WhenUnderArmySize", "WhenOverArmySize", "AffectedUnits", "UnitClass",
    "TerrainType", "BonusTileType", "MapStampName", "Count", "ApplyToTile", "CityUpgrade", "Effect", "SoundFX",
    "BoolVal1", "BoolVal2", "ApplyToSpellRadiusCenterOnly", "Icon", "vsHigher", "HasUpgradableValue",
    "MinValue", "MaxValue", "UpdateDurationAtTurnStart", "ApplyAtBattleEnd", "DurationOnTile",
    "IsProductionQueueEmpty", "ApplyFromTileAtTacticalTurnStart", "RemoveWhenTargetLeavesTile",
    "UpgradeComparisonID", "UpgradeComparisonText", "UpgradeComparisonTooltipValue",
    "IsForFormattedDescription", "ValueForFormattedDescription",
};
// Checks the number of names only: the last enumerator is 60, so 61 names are needed. Two names
// swapped by mistake would still compile.
static_assert(std::size(MODIFIER_TAG_NAMES) == MODTAG_VALUE_FOR_FORMATTED_DESCRIPTION + 1);

using SModValues = SGameModifierValues;

// The tags that are plain texts, integers (atol) and floats (atof).
struct SModifierTextTag
{
    int tag;
    // A pointer to member, so that one constant table serves every modifier; SetField applies it
    // to the object at hand.
    std::string SModValues::*field;
};
struct SModifierIntTag
{
    int tag;
    int32_t SModValues::*field;
};
struct SModifierFloatTag
{
    int tag;
    float SModValues::*field;
};

// ModType and Attribute are texts too, but are left out here because writing them must also
// refresh the derived category; SetField handles them in its switch.
const SModifierTextTag MODIFIER_TEXT_TAGS[] = {
    {MODTAG_DISPLAY_NAME, &SModValues::DisplayName},
    {MODTAG_PROVIDES, &SModValues::Provides},
    {MODTAG_NOTES, &SModValues::Notes},
    {MODTAG_STR_VAL, &SModValues::StrVal},
    {MODTAG_STR_VAL2, &SModValues::StrVal2},
    {MODTAG_ATTACK_STAT, &SModValues::AttackStat},
    {MODTAG_AFFECTED_UNITS, &SModValues::AffectedUnits},
    {MODTAG_UNIT_CLASS, &SModValues::UnitClass},
    {MODTAG_TERRAIN_TYPE, &SModValues::TerrainType},
    {MODTAG_BONUS_TILE_TYPE, &SModValues::BonusTileType},
    {MODTAG_MAP_STAMP_NAME, &SModValues::MapStampName},
    {MODTAG_CITY_UPGRADE, &SModValues::CityUpgrade},
    {MODTAG_EFFECT, &SModValues::Effect},
    {MODTAG_ICON, &SModValues::Icon},
    {MODTAG_UPGRADE_COMPARISON_TEXT, &SModValues::UpgradeComparisonText},
};

// These numbers are kept as parsed, so a field here can hold 5 as well as 1. PerTurn, Cumulative,
// BoolVal1 and BoolVal2 are absent because SetField passes them through parsers of their own.
const SModifierIntTag MODIFIER_INT_TAGS[] = {
    {MODTAG_OVERRIDE_X, &SModValues::OverrideX},
    {MODTAG_OVERRIDE_Y, &SModValues::OverrideY},
    {MODTAG_DURATION, &SModValues::Duration},
    {MODTAG_IS_FOR_SPELL_RESIST, &SModValues::IsForSpellResist},
    {MODTAG_APPLY_IF_SPELL_TARGET_KILLED, &SModValues::ApplyIfSpellTargetKilled},
    {MODTAG_APPLY_TO_CASTER, &SModValues::ApplyToCaster},
    {MODTAG_APPLY_TO_PLAYER, &SModValues::ApplyToPlayer},
    {MODTAG_PER_LEVEL, &SModValues::PerLevel},
    {MODTAG_VS_DAMAGED, &SModValues::vsDamaged},
    {MODTAG_VS_LOWER, &SModValues::vsLower},
    {MODTAG_VS_OTHER_ALLEGIANCE, &SModValues::vsOtherAllegiance},
    {MODTAG_VS_UNIT_TYPE, &SModValues::vsUnitType},
    {MODTAG_X_ACTIONS, &SModValues::xActions},
    {MODTAG_WHEN_UNDER_ARMY_SIZE, &SModValues::WhenUnderArmySize},
    {MODTAG_WHEN_OVER_ARMY_SIZE, &SModValues::WhenOverArmySize},
    {MODTAG_APPLY_TO_TILE, &SModValues::ApplyToTile},
    {MODTAG_APPLY_TO_SPELL_RADIUS_CENTER_ONLY, &SModValues::ApplyToSpellRadiusCenterOnly},
    {MODTAG_VS_HIGHER, &SModValues::vsHigher},
    {MODTAG_HAS_UPGRADABLE_VALUE, &SModValues::UpgradableValue},
    {MODTAG_UPDATE_DURATION_AT_TURN_START, &SModValues::UpdateDurationAtTurnStart},
    {MODTAG_APPLY_AT_BATTLE_END, &SModValues::ApplyAtBattleEnd},
    {MODTAG_DURATION_ON_TILE, &SModValues::DurationOnTile},
    {MODTAG_IS_PRODUCTION_QUEUE_EMPTY, &SModValues::IsProductionQueueEmpty},
    {MODTAG_APPLY_FROM_TILE_AT_TACTICAL_TURN_START, &SModValues::ApplyFromTileAtTacticalTurnStart},
    {MODTAG_REMOVE_WHEN_TARGET_LEAVES_TILE, &SModValues::RemoveWhenTargetLeavesTile},
    {MODTAG_UPGRADE_COMPARISON_ID, &SModValues::UpgradeComparisonID},
    {MODTAG_IS_FOR_FORMATTED_DESCRIPTION, &SModValues::IsForFormattedDescription},
};

// Value, MinValue, MaxValue and ValueForFormattedDescription may be replaced later by
// UpdateCalculatedValues when a calculator bears the same name.
const SModifierFloatTag MODIFIER_FLOAT_TAGS[] = {
    {MODTAG_VALUE, &SModValues::Value},
    {MODTAG_BONUS_VALUE, &SModValues::BonusValue},
    {MODTAG_MULTIPLIER, &SModValues::Multiplier},
    {MODTAG_RADIUS, &SModValues::Radius},
    {MODTAG_WHEN_UNDER_PERCENT_HIT_POINTS, &SModValues::WhenUnderPercentHitPoints},
    {MODTAG_COUNT, &SModValues::Count},
    {MODTAG_MIN_VALUE, &SModValues::MinValue},
    {MODTAG_MAX_VALUE, &SModValues::MaxValue},
    {MODTAG_UPGRADE_COMPARISON_TOOLTIP_VALUE, &SModValues::UpgradeComparisonTooltipValue},
    {MODTAG_VALUE_FOR_FORMATTED_DESCRIPTION, &SModValues::ValueForFormattedDescription},
};

// The binary record's fields in stream order, each with the archive version
// from which it is stored (0: always).
struct SModifierTextField
{
    std::string SModValues::*field;
    // Compared with the archive's version by both Load and Save; the field takes part when the
    // archive is at this version or later.
    int32_t version;
};
struct SModifierFloatField
{
    float SModValues::*field;
    int32_t version;
};
struct SModifierIntField
{
    int32_t SModValues::*field;
    int32_t version;
};

// The row order is the byte order of the record, and it differs from the tag order. Moving a row,
// or adding one without the version that introduces it, would put every later read of an existing
// record out of step. In an archive of version 100, Icon (52) is present and UpgradeComparisonText
// (207) is not.
const SModifierTextField MODIFIER_RECORD_TEXTS[] = {
    {&SModValues::ModType, 0},       {&SModValues::DisplayName, 0},   {&SModValues::Attribute, 0},
    {&SModValues::StrVal, 0},        {&SModValues::StrVal2, 0},       {&SModValues::AffectedUnits, 0},
    {&SModValues::UnitClass, 0},     {&SModValues::CityUpgrade, 0},   {&SModValues::TerrainType, 0},
    {&SModValues::BonusTileType, 0}, {&SModValues::MapStampName, 0},  {&SModValues::Provides, 0},
    {&SModValues::Notes, 0},         {&SModValues::Icon, 52},         {&SModValues::AttackStat, 0},
    {&SModValues::Effect, 0},        {&SModValues::UpgradeComparisonText, 207},
};

// Follows directly after the texts in the record. Here MaxValue comes before MinValue, the reverse
// of the tag table, and that order has to stay.
const SModifierFloatField MODIFIER_RECORD_FLOATS[] = {
    {&SModValues::Value, 0},
    {&SModValues::MaxValue, 0},
    {&SModValues::MinValue, 0},
    {&SModValues::BonusValue, 0},
    {&SModValues::Multiplier, 0},
    {&SModValues::Radius, 0},
    {&SModValues::Count, 0},
    {&SModValues::WhenUnderPercentHitPoints, 0},
    {&SModValues::UpgradeComparisonTooltipValue, 208},
    {&SModValues::ValueForFormattedDescription, 212},
};

// Follows the floats. Additive, Multiplicative and Percent are stored as three separate numbers
// although XML gives them as one Operator element. The category and the discount mark have no row,
// because Load derives them from the texts.
const SModifierIntField MODIFIER_RECORD_INTS[] = {
    {&SModValues::Duration, 0},
    {&SModValues::OverrideX, 0},
    {&SModValues::OverrideY, 0},
    {&SModValues::WhenUnderArmySize, 167},
    {&SModValues::WhenOverArmySize, 167},
    {&SModValues::DurationOnTile, 176},
    {&SModValues::UpgradeComparisonID, 207},
    {&SModValues::IsForSpellResist, 0},
    {&SModValues::ApplyToCaster, 0},
    {&SModValues::ApplyToPlayer, 0},
    {&SModValues::ApplyIfSpellTargetKilled, 0},
    {&SModValues::PerTurn, 0},
    {&SModValues::Cumulative, 0},
    {&SModValues::Additive, 0},
    {&SModValues::Multiplicative, 0},
    {&SModValues::Percent, 0},
    {&SModValues::ApplyToTile, 0},
    {&SModValues::PerLevel, 0},
    {&SModValues::vsDamaged, 0},
    {&SModValues::vsLower, 0},
    {&SModValues::vsOtherAllegiance, 0},
    {&SModValues::vsUnitType, 0},
    {&SModValues::xActions, 0},
    {&SModValues::BoolVal1, 10},
    {&SModValues::BoolVal2, 10},
    {&SModValues::ApplyToSpellRadiusCenterOnly, 32},
    {&SModValues::vsHigher, 115},
    {&SModValues::UpgradableValue, 128},
    {&SModValues::UpdateDurationAtTurnStart, 159},
    {&SModValues::ApplyAtBattleEnd, 169},
    {&SModValues::IsProductionQueueEmpty, 195},
    {&SModValues::ApplyFromTileAtTacticalTurnStart, 197},
    {&SModValues::RemoveWhenTargetLeavesTile, 202},
    {&SModValues::IsForFormattedDescription, 212},
};

// The first archive version whose modifier records end with a list of sound names; Load and Save
// must test the same number.
constexpr int32_t MODIFIER_VERSION_SOUND_FX = 217;
// A text longer than this in a modifier record is taken for a corrupt one.
constexpr size_t MODIFIER_MAX_TEXT_BYTES = 64 * 1024;
// The least an entry takes up in the calculator list: its presence number, which is there even
// when no calculator follows.
constexpr size_t MODIFIER_PRESENT_FLAG_BYTES = 4;
constexpr size_t MODIFIER_STRING_MIN_BYTES = 4;

// The tag of each field name (letter case as written), built once on first
// use from any thread: a look-up by view makes no copy of the name.
const std::unordered_map<std::string_view, int, SFieldTagHash>& GetModifierTagTable()
{
    // Initialising a function's static variable is thread-safe in C++, so loading threads may
    // arrive here together without a lock. Afterwards the table is only read.
    static const std::unordered_map<std::string_view, int, SFieldTagHash> table = [] {
        std::unordered_map<std::string_view, int, SFieldTagHash> made;
        for (int index = 0; index < static_cast<int>(std::size(MODIFIER_TAG_NAMES)); ++index) {
            // The key is a view of the string literal, which lives as long as the program, so the
            // map owns no text. Were a name listed twice, the later index would win.
            made[MODIFIER_TAG_NAMES[index]] = index;
        }
        return made;
    }();
    return table;
}

// Gives -1 for an unknown name. The name must not be null, since a view is built from it; SetField
// tests that beforehand.
int FindModifierTag(const char* name)
{
    const std::unordered_map<std::string_view, int, SFieldTagHash>& table = GetModifierTagTable();
    const auto found = table.find(name);
    return found == table.end() ? -1 : found->second;
}

// "false" 0, "true" 1 (any case), else atol != 0.
int32_t ParseModifierSwitch(const char* text)
{
    // The words are tested before the number because neither starts with a digit: "true" parsed as
    // a number would give 0.
    if (platform::EqualsNoCase(text, "false")) {
        return 0;
    }
    if (platform::EqualsNoCase(text, "true")) {
        return 1;
    }
    // Folds any other number to 1, so "5" is stored as 1 and "0" as 0.
    return ParseDefInt(text) != 0 ? 1 : 0;
}

// The expected text is a view: a literal's length is known where it is
// written, so most comparisons end at the sizes.
bool ModifierTextIs(const std::string& text, std::string_view expected)
{
    return platform::EqualsNoCase(text, expected);
}

// A text of exactly 65536 bytes passes and one of 65537 does not. Besides answering, it puts the
// archive into its error state, which is what makes Load refuse the record in the end.
bool IsModifierTextTooLong(CSaveArchive* archive, const std::string& text)
{
    if (text.size() <= MODIFIER_MAX_TEXT_BYTES) {
        return false;
    }
    archive->SetError("COrvaneGameModifier::Load: a text is longer than any modifier holds");
    return true;
}

// Drops calculators read for a record that is refused.
void DropModifierCalculators(std::vector<CValueCalculator*>& calculators)
{
    for (CValueCalculator* calculator : calculators) {
        DropOwnedCalculator(calculator);
    }
    calculators.clear();
}
} // namespace

// Lets the table be built ahead of the first field; the result is dropped because the static
// inside keeps it. Later calls cost only a look-up.
void BuildGameModifierTagTable()
{
    GetModifierTagTable();
}

// Gives null when memory runs out. No reference is taken here, unlike COrvaneGameModifierCopy,
// which returns its object with one already added.
CDataDefObject* CreateOrvaneGameModifierDef()
{
    return new (std::nothrow) COrvaneGameModifier();
}

COrvaneGameModifier::COrvaneGameModifier()
{
    // Held by its owner's reference, never by a list: the last release frees it.
    SetKeepAlive(0);
    SetTagName(TAG);
    SetTypeID(TYPE_ID);
    BuildGameModifierTagTable();
}

// Starts from the default constructor because CopyFrom does not carry over the keep-alive setting,
// tag name or type id. It also means the object counts as constructed by then, so the destructor
// releases the calculators copied so far if CopyFrom throws.
COrvaneGameModifier::COrvaneGameModifier(const COrvaneGameModifier& source)
    : COrvaneGameModifier()
{
    CopyFrom(source);
}

COrvaneGameModifier::~COrvaneGameModifier()
{
    ReleaseCalculators();
}

// The copy is returned with one reference that belongs to the caller, who must Release it. Null
// means the allocation failed.
COrvaneGameModifier* COrvaneGameModifier::COrvaneGameModifierCopy(const COrvaneGameModifier& source)
{
    COrvaneGameModifier* copy = new (std::nothrow) COrvaneGameModifier(source);
    if (copy != nullptr) {
        copy->AddRef();
    }
    return copy;
}

int32_t COrvaneGameModifier::AddRef()
{
    return CDataDefObject::AddRef();
}

int32_t COrvaneGameModifier::Release()
{
    // Tested before the base releases, because with a count of 1 this call may free the object and
    // its texts could no longer be printed. The message is only a warning: the release goes ahead,
    // and whoever owns the modifier has to clear the mark first to keep it quiet.
    if (m_OwnedByImprovementType != 0 && CDataDefObject::GetRefCount() == 1) {
        EchoDebugMessage("Improvement Type GameModifier %s>%s, value of %.2f is at risk of being killed off.",
                         ModType.c_str(), Attribute.c_str(), double(Value));
    }
    return CDataDefObject::Release();
}

int32_t COrvaneGameModifier::GetRefCount() const
{
    return CDataDefObject::GetRefCount();
}

void COrvaneGameModifier::SetKeepAlive(int32_t keepAlive)
{
    CDataDefObject::SetKeepAlive(keepAlive);
}

int32_t COrvaneGameModifier::GetKeepAlive() const
{
    return CDataDefObject::GetKeepAlive();
}

void COrvaneGameModifier::SetDebugName(const char* name)
{
    CDataDefObject::SetDebugName(name);
}

const char* COrvaneGameModifier::GetDebugName() const
{
    return CDataDefObject::GetDebugName();
}

// Reads the base parts, then texts, floats, ints, calculators and sounds, exactly as Save writes
// them. Everything after the base parts is collected in locals and moved into the object only when
// the archive shows no error at the end. Returns 1 on success and 0 on refusal.
int COrvaneGameModifier::Load(CSaveArchive* archive)
{
    if (archive == nullptr || CGameModifier::Load(archive) == 0 || CDataDefObject::Load(archive) == 0) {
        return 0;
    }
    const int32_t version = archive->GetVersion();
    // Read whole into a copy: a refused record leaves the modifier as it was.
    SModValues values;
    // A field newer than the archive is skipped without reading a byte and keeps its default from
    // the fresh SModValues, not the value the modifier held before.
    for (const SModifierTextField& text : MODIFIER_RECORD_TEXTS) {
        if (version >= text.version) {
            archive->ReadString(values.*text.field);
            if (IsModifierTextTooLong(archive, values.*text.field)) {
                // Leaves the text loop only. The number loops still run, but what they read is
                // thrown away, because the error already set refuses the record below.
                break;
            }
        }
    }
    for (const SModifierFloatField& number : MODIFIER_RECORD_FLOATS) {
        if (version >= number.version) {
            values.*number.field = archive->ReadFloat();
        }
    }
    for (const SModifierIntField& number : MODIFIER_RECORD_INTS) {
        if (version >= number.version) {
            values.*number.field = archive->ReadInt32();
        }
    }

    std::vector<CValueCalculator*> calculators;
    const uint32_t calculatorCount = archive->ReadCount(MODIFIER_PRESENT_FLAG_BYTES);
    // Setting the error is enough to stop the loop that follows, as its condition tests HasError
    // before the first pass.
    if (calculatorCount > MAX_CALCULATORS) {
        archive->SetError("COrvaneGameModifier::Load: more calculators than a modifier holds");
    }
    for (uint32_t i = 0; i < calculatorCount && !archive->HasError(); ++i) {
        // A zero marks an empty slot with nothing behind it. Such slots are not rebuilt, so three
        // saved slots with the middle one empty come back as a list of two.
        if (archive->ReadInt32() == 0) {
            continue;
        }
        CValueCalculator* calculator = new (std::nothrow) CValueCalculator();
        if (calculator == nullptr) {
            EchoDebugMessage("WARNING: COrvaneGameModifier::Load failed to create a CValueCalculator for modifier %s",
                             GetInternalName());
            // Its record cannot be passed over without reading it.
            archive->SetError("COrvaneGameModifier::Load: a calculator could not be made");
            break;
        }
        // Referenced and put in the list before it is read, so that a calculator whose own Load
        // fails is released with the others when the record is refused.
        calculator->AddRef();
        calculators.push_back(calculator);
        // The error is set only when the calculator has not set one, which keeps the first and
        // more exact message.
        if (calculator->Load(archive) == 0 && !archive->HasError()) {
            archive->SetError("COrvaneGameModifier::Load: a calculator could not be read");
        }
    }

    // Older records end after the calculators; asking for a count there would take bytes that
    // belong to whatever follows the modifier.
    if (version >= MODIFIER_VERSION_SOUND_FX && !archive->HasError()) {
        const uint32_t soundCount = archive->ReadCount(MODIFIER_STRING_MIN_BYTES);
        if (soundCount > MAX_SOUND_FX) {
            archive->SetError("COrvaneGameModifier::Load: more sound effects than a modifier holds");
        }
        // Read one at a time so each name gets the same length check as the other texts. The
        // layout has to match what WriteStringVector produces in Save.
        for (uint32_t i = 0; i < soundCount && !archive->HasError(); ++i) {
            std::string sound;
            archive->ReadString(sound);
            if (!IsModifierTextTooLong(archive, sound)) {
                values.SoundFX.push_back(std::move(sound));
            }
        }
    }

    // The one place where all earlier failures are acted on. The calculators read so far are owned
    // by the local list alone and must be dropped here.
    if (archive->HasError()) {
        DropModifierCalculators(calculators);
        EchoDebugMessage("ERROR: COrvaneGameModifier::Load: record of modifier '%s' unreadable, refused",
                         GetInternalName());
        return 0;
    }
    // Must come before the swap: it leaves m_Calculators empty, so the swap hands an empty list to
    // the local vector. Without it the old calculators would end up in that vector and their
    // references would be lost.
    ReleaseCalculators();
    static_cast<SModValues&>(*this) = std::move(values);
    m_Calculators.swap(calculators);
    // The record does not hold the category, so until this call m_Category still describes the
    // former ModType and Attribute.
    UpdateDerivedFields();
    return 1;
}

// Must stay the mirror image of Load: same tables, same version tests, same order. Returns 0 as
// soon as a base part or a calculator fails, in which case the archive is left with a partly
// written record.
int COrvaneGameModifier::Save(CSaveArchive* archive)
{
    if (archive == nullptr || CGameModifier::Save(archive) == 0 || CDataDefObject::Save(archive) == 0) {
        return 0;
    }
    // The form of the archive's version, as Load reads it back.
    const int32_t version = archive->GetVersion();
    for (const SModifierTextField& text : MODIFIER_RECORD_TEXTS) {
        if (version >= text.version) {
            archive->WriteString(this->*text.field);
        }
    }
    for (const SModifierFloatField& number : MODIFIER_RECORD_FLOATS) {
        if (version >= number.version) {
            archive->WriteFloat(this->*number.field);
        }
    }
    for (const SModifierIntField& number : MODIFIER_RECORD_INTS) {
        if (version >= number.version) {
            archive->WriteInt32(this->*number.field);
        }
    }
    // The count includes empty slots, and each slot then writes its presence number, so the reader
    // can pair every entry with a flag.
    archive->WriteInt32(int32_t(m_Calculators.size()));
    for (CValueCalculator* calculator : m_Calculators) {
        archive->WriteInt32(calculator != nullptr ? 1 : 0);
        if (calculator != nullptr && calculator->Save(archive) == 0) {
            return 0;
        }
    }
    if (version >= MODIFIER_VERSION_SOUND_FX) {
        archive->WriteStringVector(SoundFX);
    }
    // The single writes are not checked one by one; an error in any of them shows up here.
    return archive->HasError() ? 0 : 1;
}

CDataDefObject* COrvaneGameModifier::FindChild(const char* tag, const char* name)
{
    // Calculators are the only children a modifier has. The tag is compared with its exact letter
    // case, unlike the ModType and Attribute texts.
    if (m_Calculators.empty() || tag == nullptr || std::strcmp(tag, CValueCalculator::TAG) != 0) {
        return nullptr;
    }
    return FindCalculatorChild(m_Calculators, name);
}

int COrvaneGameModifier::AddChild(CDataDefObject* child)
{
    return AdoptCalculatorChild(m_Calculators, child);
}

// Only makes the calculator: m_Calculators is not passed on, so the child joins the modifier
// through AddChild.
CDataDefObject* COrvaneGameModifier::CreateChild(const char* tag, const char* name)
{
    return CreateCalculatorChild(tag, name);
}

// Turns the name into a tag, then looks for that tag in the text, int and float tables and last in
// the switch. "Value" becomes tag 7, is found in the float table and is stored as a float. Returns
// 1 when a field was set, 0 when the name is unknown.
int COrvaneGameModifier::SetField(const char* name, const char* value)
{
    // An empty value counts as not given, so an empty element leaves the field as it was and
    // cannot be used to clear a text.
    if (name == nullptr || name[0] == '\0' || value == nullptr || value[0] == '\0') {
        return 0;
    }
    const int tag = FindModifierTag(name);
    if (tag < 0) {
        return 0;
    }
    // The first table that knows the tag ends the search, so a tag should stand in one table or in
    // the switch, not in two of them.
    for (const SModifierTextTag& text : MODIFIER_TEXT_TAGS) {
        if (text.tag == tag) {
            this->*text.field = value;
            return 1;
        }
    }
    for (const SModifierIntTag& number : MODIFIER_INT_TAGS) {
        if (number.tag == tag) {
            this->*number.field = ParseDefInt(value);
            return 1;
        }
    }
    for (const SModifierFloatTag& number : MODIFIER_FLOAT_TAGS) {
        if (number.tag == tag) {
            this->*number.field = ParseDefFloat(value);
            return 1;
        }
    }
    switch (tag) {
    case MODTAG_MOD_TYPE:
        // Goes through the setter with an update, as ModType decides the category. Attribute does
        // the same, so the two elements may come in either order and the later one completes the
        // result.
        SetModType(value, 1);
        return 1;
    case MODTAG_ATTRIBUTE:
    // "Action" is a second name for Attribute: both write the same field, and if an element has
    // both, the later one stays.
    case MODTAG_ACTION:
        SetAttribute(value, 1);
        return 1;
    case MODTAG_OPERATOR:
        SetOperator(value);
        return 1;
    case MODTAG_PER_TURN:
        PerTurn = ParseModifierSwitch(value);
        return 1;
    case MODTAG_CUMULATIVE:
        Cumulative = ParseModifierSwitch(value);
        return 1;
    case MODTAG_SOUND_FX:
        // Appends, so repeated elements build up a list; for the plain fields a repeated element
        // replaces the earlier value.
        AddSoundFX(value);
        return 1;
    case MODTAG_BOOL_VAL1:
        BoolVal1 = ParseDefFlag(value);
        return 1;
    case MODTAG_BOOL_VAL2:
        BoolVal2 = ParseDefFlag(value);
        return 1;
    default:
        return 0;
    }
}

HRESULT COrvaneGameModifier::WriteXML(const char* path, int flag)
{
    // Fails for every path. A modifier is written as an element inside its parent by
    // WriteXMLElement.
    return E_FAIL;
}

// Puts the values back to their defaults and drops the calculators; the internal name, tag, type
// id and references stay. This is also the only way to clear m_CostDiscount.
void COrvaneGameModifier::Reset()
{
    ReleaseCalculators();
    static_cast<SModValues&>(*this) = SModValues();
    m_Category = CATEGORY_NONE;
    m_CostDiscount = 0;
    m_OwnedByImprovementType = 0;
}

void COrvaneGameModifier::CopyFrom(const COrvaneGameModifier& source)
{
    // Needed for more than speed: the calculators are released before the source's are copied, so
    // copying onto itself would lose them.
    if (&source == this) {
        return;
    }
    SetInternalName(source.GetInternalName(), 0);
    static_cast<SModValues&>(*this) = static_cast<const SModValues&>(source);
    ReleaseCalculators();
    // Each calculator is duplicated, not shared, because UpdateCalculatedValues and
    // SetCalculatorValueOwner act on the calculators themselves and would otherwise reach into the
    // source modifier. Empty slots are left out.
    for (CValueCalculator* calculator : source.m_Calculators) {
        if (calculator == nullptr) {
            continue;
        }
        CValueCalculator* copy = new (std::nothrow) CValueCalculator(*calculator);
        if (copy == nullptr) {
            EchoDebugMessage("WARNING: Failed to copy value calculator when cloning game modifier %s",
                             source.GetInternalName());
            // One calculator that cannot be copied does not stop the rest; the clone then keeps
            // the plain value it copied for that field.
            continue;
        }
        copy->AddRef();
        m_Calculators.push_back(copy);
    }
    // The category and discount mark are worked out from the copied texts.
    // m_OwnedByImprovementType is not taken over, as it describes the source's owner.
    UpdateDerivedFields();
}

// With update 0 only the text changes and m_Category stays out of date until UpdateDerivedFields
// runs, which suits a caller that sets ModType and Attribute one after the other.
void COrvaneGameModifier::SetModType(const char* text, int update)
{
    ModType = DefText(text);
    if (update != 0) {
        UpdateDerivedFields();
    }
}

void COrvaneGameModifier::SetAttribute(const char* text, int update)
{
    Attribute = DefText(text);
    if (update != 0) {
        UpdateDerivedFields();
    }
}

// Leaves exactly one of the three flags at 1, since all are cleared first. "%" gives Percent, "*"
// gives Multiplicative, and any other text, "+" among them, gives Additive.
void COrvaneGameModifier::SetOperator(const char* text)
{
    const std::string op = DefText(text);
    Additive = 0;
    Multiplicative = 0;
    Percent = 0;
    if (op == "%") {
        Percent = 1;
    } else if (op == "x" || op == "X" || op == "*") {
        Multiplicative = 1;
    } else {
        Additive = 1;
    }
}

void COrvaneGameModifier::SetAttackStat(const char* text)
{
    AttackStat = DefText(text);
}

void COrvaneGameModifier::SetAffectedUnits(const char* text)
{
    AffectedUnits = DefText(text);
}

void COrvaneGameModifier::SetUnitClass(const char* text)
{
    UnitClass = DefText(text);
}

void COrvaneGameModifier::SetTerrainType(const char* text)
{
    TerrainType = DefText(text);
}

void COrvaneGameModifier::SetBonusTileType(const char* text)
{
    BonusTileType = DefText(text);
}

void COrvaneGameModifier::SetUpgradeComparisonText(const char* text)
{
    UpgradeComparisonText = DefText(text);
}

void COrvaneGameModifier::SetEffect(const char* text)
{
    Effect = DefText(text);
}

void COrvaneGameModifier::AddSoundFX(const char* text)
{
    SoundFX.push_back(DefText(text));
}

// Sorts the modifier into one category by ModType and, for "unit" and "player", by Attribute as
// well. "unit" with "AdjustArmyStat" gives CATEGORY_ARMY_STAT, while "unit" with an attribute not
// listed gives plain CATEGORY_UNIT. "player" gets a category only with "AbilityBonus"; otherwise
// it falls to CATEGORY_NONE. Letter case does not matter. It has to run after every change to
// either text.
void COrvaneGameModifier::UpdateDerivedFields()
{
    if (ModifierTextIs(ModType, "unit")) {
        if (ModifierTextIs(Attribute, "AdjustUnitStat") || ModifierTextIs(Attribute, "SetUnitStat") ||
            ModifierTextIs(Attribute, "MaxHPRegen")) {
            m_Category = CATEGORY_UNIT_STAT;
        } else if (ModifierTextIs(Attribute, "AdjustArmyStat")) {
            m_Category = CATEGORY_ARMY_STAT;
        } else if (ModifierTextIs(Attribute, "MovementCostChange")) {
            m_Category = CATEGORY_MOVEMENT_COST;
        } else {
            m_Category = CATEGORY_UNIT;
        }
    } else if (ModifierTextIs(ModType, "tacticalunit")) {
        m_Category = CATEGORY_TACTICAL_UNIT;
    } else if (ModifierTextIs(ModType, "Resource")) {
        m_Category = CATEGORY_RESOURCE;
    } else if (ModifierTextIs(ModType, "player") && ModifierTextIs(Attribute, "AbilityBonus")) {
        m_Category = CATEGORY_PLAYER_ABILITY_BONUS;
    } else {
        m_Category = CATEGORY_NONE;
    }
    // Sticky: a modifier once read as a discount stays one, whatever its
    // ModType becomes later; only Reset clears it.
    if (ModifierTextIs(ModType, "City") || ModifierTextIs(ModType, "CityTrainingBonus")) {
        static constexpr std::string_view discounts[] = {"TrainingCostDiscount_Armor", "TrainingCostDiscount_Weapon",
                                                         "RushCostDiscount", "BuildingDiscount", "TrainingDiscount"};
        for (const std::string_view discount : discounts) {
            if (ModifierTextIs(Attribute, discount)) {
                m_CostDiscount = 1;
            }
        }
    }
}

// Writes the name, ModType and a non-empty Effect, then only the fields chosen for that ModType; a
// type without a branch, such as "ResourceStorage", gets no more than those. It is therefore not a
// full copy of the modifier as Save is. The result is 0 on every path and does not tell success
// from failure.
int COrvaneGameModifier::WriteXMLElement(CXMLFileCreator* writer, pugi::xml_node parent) const
{
    if (writer == nullptr) {
        return 0;
    }
    pugi::xml_node element = writer->AddElement(parent, TAG);
    writer->AddAttribute(element, nullptr, "InternalName", GetInternalName());
    writer->AddTextElement(element, "ModType", ModType);
    if (!Effect.empty()) {
        writer->AddTextElement(element, "Effect", Effect);
    }
    if (ModifierTextIs(ModType, "unit")) {
        writer->AddTextElement(element, "Attribute", Attribute);
        writer->AddFloatElement(element, "Value", Value);
        writer->AddFloatElement(element, "Duration", double(Duration));
        writer->AddTextElement(element, "AffectedUnits", AffectedUnits);
        writer->AddTextElement(element, "UnitClass", UnitClass);
        writer->AddTextElement(element, "StrVal", StrVal);
        writer->AddTextElement(element, "StrVal2", StrVal2);
    } else if (ModifierTextIs(ModType, "player")) {
        writer->AddTextElement(element, "Attribute", Attribute);
        writer->AddFloatElement(element, "Value", Value);
        writer->AddFloatElement(element, "Duration", double(Duration));
        writer->AddTextElement(element, "StrVal", StrVal);
        if (PerLevel != 0) {
            // Written as a plain yes: a PerLevel of 3 goes out as 1.
            writer->AddLongElement(element, "PerLevel", 1);
        }
        writer->AddTextElement(element, "Provides", Provides);
    } else if (ModifierTextIs(ModType, "map")) {
        writer->AddTextElement(element, "Attribute", Attribute);
        writer->AddTextElement(element, "TerrainType", TerrainType);
        writer->AddTextElement(element, "BonusTileType", BonusTileType);
        writer->AddTextElement(element, "MapStampName", MapStampName);
        writer->AddFloatElement(element, "Count", Count);
        writer->AddFloatElement(element, "Radius", Radius);
        writer->AddTextElement(element, "UnitClass", UnitClass);
        writer->AddTextElement(element, "StrVal", StrVal);
    } else if (ModifierTextIs(ModType, "city")) {
        writer->AddTextElement(element, "Attribute", Attribute);
        writer->AddTextElement(element, "StrVal", StrVal);
        // Gives back the signs SetOperator understands; "+" reaches Additive there through its
        // last branch. With none of the flags set, no Operator element is written.
        const char* op = Percent != 0 ? "%" : Additive != 0 ? "+" : Multiplicative != 0 ? "*" : nullptr;
        if (op != nullptr) {
            writer->AddTextElement(element, "Operator", op);
        }
        writer->AddFloatElement(element, "Value", Value);
        writer->AddFloatElement(element, "BonusValue", BonusValue);
        writer->AddFloatElement(element, "Multiplier", Multiplier);
    } else if (ModifierTextIs(ModType, "improvement")) {
        writer->AddTextElement(element, "Attribute", Attribute);
        writer->AddFloatElement(element, "Value", Value);
        writer->AddFloatElement(element, "BonusValue", BonusValue);
        writer->AddFloatElement(element, "Radius", Radius);
    } else if (ModifierTextIs(ModType, "giveitem")) {
        writer->AddTextElement(element, "Attribute", Attribute);
    } else if (ModifierTextIs(ModType, "Resource")) {
        writer->AddTextElement(element, "Attribute", Attribute);
        writer->AddFloatElement(element, "Value", Value);
        writer->AddLongElement(element, "PerTurn", PerTurn);
    }
    return 0;
}

void COrvaneGameModifier::UpdateCalculatedValues()
{
    // A calculator that another one names becomes that one's operand and
    // is no longer evaluated on its own.
    for (size_t index = m_Calculators.size(); index-- > 0;) {
        // The walk goes from the back, so erasing an entry moves only entries already visited and
        // no index is skipped.
        CValueCalculator* candidate = m_Calculators[index];
        if (candidate == nullptr) {
            continue;
        }
        bool adopted = false;
        // Does not stop at the first match, because several calculators may name the same operand
        // and each has to be given it.
        for (CValueCalculator* other : m_Calculators) {
            if (other != nullptr && other != candidate && other->AttachReferencedCalculator(candidate) != 0) {
                adopted = true;
            }
        }
        if (adopted) {
            // Erased only after the inner loop is done, as that loop iterates over the same
            // vector. With "Value" naming a calculator "Base", "Base" is attached to "Value" and
            // leaves the list, and only "Value" is evaluated below.
            m_Calculators.erase(m_Calculators.begin() + std::ptrdiff_t(index));
            DropOwnedCalculator(candidate);
        }
    }
    for (CValueCalculator* calculator : m_Calculators) {
        if (calculator == nullptr) {
            continue;
        }
        // The calculator's name picks the field it fills, in any letter case. A calculator left in
        // the list under another name is not evaluated at all. The result replaces whatever XML or
        // the record had put in the field.
        const char* name = calculator->GetInternalName();
        if (platform::EqualsNoCase(name, "Value")) {
            Value = NarrowToFloat(calculator->Calculate());
        } else if (platform::EqualsNoCase(name, "ValueForFormattedDescription")) {
            ValueForFormattedDescription = NarrowToFloat(calculator->Calculate());
        } else if (platform::EqualsNoCase(name, "MaxValue")) {
            MaxValue = NarrowToFloat(calculator->Calculate());
        } else if (platform::EqualsNoCase(name, "MinValue")) {
            MinValue = NarrowToFloat(calculator->Calculate());
        }
    }
}

void COrvaneGameModifier::CollectCalculatorOperandNames(std::vector<std::string>& names) const
{
    for (const CValueCalculator* calculator : m_Calculators) {
        if (calculator != nullptr) {
            calculator->GetOperandNames(names);
        }
    }
}

void COrvaneGameModifier::SetCalculatorValueOwner(IPropertyBucket* bucket, const char* name)
{
    // Reaches the calculators still in the list; one that UpdateCalculatedValues has made an
    // operand is no longer addressed from here.
    for (CValueCalculator* calculator : m_Calculators) {
        if (calculator != nullptr) {
            calculator->SetValueOwner(bucket, name);
        }
    }
}

const char* COrvaneGameModifier::GetRandomSoundFX() const
{
    // Keeps the remainder below from dividing by zero; callers must be ready for null.
    if (SoundFX.empty()) {
        return nullptr;
    }
    // With three sounds, a random number of 7 picks index 1. The pointer belongs to the string in
    // SoundFX and is good only until that list changes or the modifier is freed.
    return SoundFX[size_t(platform::CrtRand()) % SoundFX.size()].c_str();
}

bool COrvaneGameModifier::IsUnitModifier() const
{
    // Relies on the order of the category enumeration: the general unit, unit stat, army stat and
    // movement cost categories must lie between these two bounds, and a category inserted among
    // them would count as a unit modifier too.
    return m_Category >= CATEGORY_UNIT && m_Category <= CATEGORY_MOVEMENT_COST;
}

bool COrvaneGameModifier::IsUnitStatModifier() const
{
    // Army stats count as unit stats here, so IsUnitStatModifierFor answers for "AdjustArmyStat"
    // as well.
    return m_Category == CATEGORY_UNIT_STAT || m_Category == CATEGORY_ARMY_STAT;
}

bool COrvaneGameModifier::IsArmyStatModifier() const
{
    return m_Category == CATEGORY_ARMY_STAT;
}

bool COrvaneGameModifier::IsMovementCostModifier() const
{
    return m_Category == CATEGORY_MOVEMENT_COST;
}

bool COrvaneGameModifier::IsTacticalUnitModifier() const
{
    return m_Category == CATEGORY_TACTICAL_UNIT;
}

bool COrvaneGameModifier::IsResourceModifier() const
{
    return m_Category == CATEGORY_RESOURCE;
}

bool COrvaneGameModifier::IsPlayerAbilityBonusModifier() const
{
    return m_Category == CATEGORY_PLAYER_ABILITY_BONUS;
}

bool COrvaneGameModifier::IsConditionalUnitModifier() const
{
    // A unit modifier with at least one of the six conditions set. The army size and hit point
    // limits are not looked at.
    return IsUnitModifier() && (vsDamaged != 0 || vsLower != 0 || vsHigher != 0 || vsOtherAllegiance != 0 ||
                                vsUnitType != 0 || xActions != 0);
}

bool COrvaneGameModifier::IsUnitStatModifierFor(const char* statName) const
{
    // For stat modifiers StrVal holds the name of the stat; a null name matches nothing.
    return statName != nullptr && IsUnitStatModifier() && platform::EqualsNoCase(StrVal, statName);
}

bool COrvaneGameModifier::IsSetUnitStatFor(const char* statName) const
{
    // Looks at Attribute alone and not at the category, so ModType need not be "unit" for this to
    // hold.
    return statName != nullptr && ModifierTextIs(Attribute, "SetUnitStat") &&
           platform::EqualsNoCase(StrVal, statName);
}

// Shared by the named questions that follow, which pass literals. The attribute must not be null,
// as it is turned into a view.
bool COrvaneGameModifier::IsUnitAttribute(const char* attribute) const
{
    return IsUnitModifier() && ModifierTextIs(Attribute, attribute);
}

bool COrvaneGameModifier::IsUnlockAction() const
{
    return IsUnitAttribute("UnlockAction");
}

bool COrvaneGameModifier::IsMovementCostOverride() const
{
    return IsUnitAttribute("MovementCostOverride");
}

bool COrvaneGameModifier::IsUnitSummon() const
{
    return IsUnitAttribute("SummonUnit");
}

bool COrvaneGameModifier::IsUnlockRangedAction() const
{
    return IsUnitAttribute("UnlockRangedAction");
}

bool COrvaneGameModifier::IsUnlockCombatAbility() const
{
    return IsUnitAttribute("UnlockCombatAbility");
}

bool COrvaneGameModifier::IsMeleePassesAbility() const
{
    return IsUnitAttribute("MeleePassesAbility");
}

bool COrvaneGameModifier::IsMeleeAppliesSpell() const
{
    return IsUnitAttribute("MeleeAppliesSpell");
}

bool COrvaneGameModifier::IsMeleeDefenseAppliesSpell() const
{
    return IsUnitAttribute("MeleeDefenseAppliesSpell");
}

bool COrvaneGameModifier::IsCannotAttackAgainstHigher() const
{
    return IsUnitAttribute("CannotAttackAgainstHigher");
}

bool COrvaneGameModifier::IsDeathWard() const
{
    return IsUnitAttribute("DeathWard");
}

bool COrvaneGameModifier::IsSummon() const
{
    // Wider than IsUnitSummon: it accepts the attribute under any ModType.
    return ModifierTextIs(Attribute, "SummonUnit");
}

bool COrvaneGameModifier::IsBattleAutoCastSpell() const
{
    return ModifierTextIs(Attribute, "BattleAutoCastSpell");
}

bool COrvaneGameModifier::IsHealthOrDamageModifierAttribute() const
{
    return ModifierTextIs(Attribute, "CurHealth") || ModifierTextIs(Attribute, "DefendableDamage");
}

bool COrvaneGameModifier::IsGiveItem() const
{
    return ModifierTextIs(ModType, "giveitem");
}

bool COrvaneGameModifier::IsPlayerReward() const
{
    // "Population" counts under every ModType, whereas any other attribute needs ModType
    // "Resource" and must name a resource type that exists.
    if (ModifierTextIs(ModType, "player") || ModifierTextIs(Attribute, "Population")) {
        return true;
    }
    if (!ModifierTextIs(ModType, "Resource")) {
        return false;
    }
    CResourceType* type = FindResourceType(Attribute.c_str());
    if (type == nullptr) {
        return false;
    }
    // The look-up is used only to learn whether the type exists, so the reference it returned is
    // given back at once.
    type->Release();
    return true;
}

bool COrvaneGameModifier::IsMapModifier() const
{
    return ModifierTextIs(ModType, "map");
}

bool COrvaneGameModifier::IsCityModifier() const
{
    // "CityTrainingBonus" is not included, although UpdateDerivedFields does consider it when
    // marking cost discounts.
    return ModifierTextIs(ModType, "city") || ModifierTextIs(ModType, "CityDefenseSummon");
}

bool COrvaneGameModifier::IsCityUnlockImprovement() const
{
    return IsCityModifier() && ModifierTextIs(Attribute, "UnlockImprovement");
}

bool COrvaneGameModifier::IsResourceMultiplier() const
{
    return ModifierTextIs(ModType, "ResourceMultiplier");
}

bool COrvaneGameModifier::IsResourceStorage() const
{
    return ModifierTextIs(ModType, "ResourceStorage");
}

bool COrvaneGameModifier::IsConstructionResourceCost() const
{
    return ModifierTextIs(ModType, "ConstructionResourceCost");
}

bool COrvaneGameModifier::IsPlayerWideModifier() const
{
    if (ModifierTextIs(ModType, "player")) {
        return true;
    }
    // A resource given every turn does not count as player-wide. One given once does, if it is
    // "Population" or a global resource type: "Resource" with "Population" and PerTurn 0 yields
    // true, with PerTurn 1 false.
    if (!ModifierTextIs(ModType, "Resource") || PerTurn != 0) {
        return false;
    }
    return ModifierTextIs(Attribute, "Population") || IsResourceTypeGlobal(Attribute.c_str()) != 0;
}

const char* COrvaneGameModifier::GetUnlockedImprovementName() const
{
    // Tests the attribute only, while IsCityUnlockImprovement also asks for a city modifier. The
    // pointer is into StrVal and ends with the next change to it.
    return ModifierTextIs(Attribute, "UnlockImprovement") ? StrVal.c_str() : nullptr;
}

void COrvaneGameModifier::ReleaseCalculators()
{
    std::vector<CValueCalculator*> held;
    // The member list is emptied before any calculator is released, so anything that looks at the
    // modifier during a release finds no half-freed entries. Calling this on an empty list does
    // nothing, which lets the destructor, Reset, CopyFrom and Load call it without a test.
    held.swap(m_Calculators);
    DropModifierCalculators(held);
}
