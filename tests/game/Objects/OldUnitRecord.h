#pragma once

// A unit's saved record in the layout of an older format version: the
// fields a later version brought are left out, as the games of that version
// wrote them. The lists the tests do not need (equipment, items, modifiers,
// instances, ability options) are written empty.
#include "engine/Core/SaveArchive.h"
#include "game/Objects/MobileObject.h"
#include "game/Objects/Unit.h"
#include "tests/engine/Core/ArchiveBytes.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct SOldUnitFields
{
    int32_t armyId = -1;
    int32_t level = 3;
    int32_t animationStatus = 0;
    int32_t troopCount = 4;
    int32_t guardedObjectId = 12;   // from 61
    int32_t experience = 7;
    int32_t hitPoints = 9;
    std::string customName = "Old Guard";
    std::string spareText1 = "first";    // from 6
    std::string spareText2 = "second";   // from 66
    bool hasWages = true;
    bool countedInOwnerTally = false;   // from 14
    bool hasEssence = true;             // from 95
    int32_t spareValue3 = 5;            // from 127
    bool preventSpellcasting = true;    // from 168
    std::map<std::string, float> stats{{"UnitStat_Accuracy", 4.5f}};
    int32_t orderFlag16 = 1;
    int32_t orderFlagCount = CUnit::ORDER_FLAG_COUNT;
    std::vector<std::pair<std::string, int32_t>> cooldowns{{"Spell_Heal", 2}};
    std::map<std::string, float> upkeep{{"Mana", 1.5f}};
    int32_t channeling = 0;
    std::vector<int32_t> learnedSpells{4, 9};   // from 196
    std::vector<int32_t> markedSpells{6};       // from 196
    bool hasSlotEntry = true;                   // from 214
    int32_t slotKey = 2;
    int32_t slotValue = 40;
    std::string slotText = "Spell_Heal";
    int32_t pendingLevelUps = 1;                             // from 233
    std::vector<std::string> offeredPerks{"Perk_Nimble"};   // from 233
    std::string battleIdentifier;                           // from 236
    int32_t hunter = 0;                                      // from 240
    std::string tacticalMapName;                             // from 248
};

// Bytes written after an archive's header of the version.
inline std::vector<uint8_t> OldRecordBody(int32_t version, const std::function<void(CSaveArchive&)>& write)
{
    CSaveArchive archive("old record", version, TEST_ARCHIVE_BUILD, 1);
    const uint8_t* bytes = nullptr;
    size_t header = 0;
    archive.GetBuffer(&bytes, &header);
    write(archive);
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes + header, bytes + length);
}

// An empty archive of the version: its header alone.
inline std::vector<uint8_t> OldArchiveHeader(int32_t version)
{
    CSaveArchive archive("old record", version, TEST_ARCHIVE_BUILD, 1);
    const uint8_t* bytes = nullptr;
    size_t length = 0;
    archive.GetBuffer(&bytes, &length);
    return std::vector<uint8_t>(bytes, bytes + length);
}

// The whole record of the unit, header included, as a game of the version
// wrote it: the unit's own base record (with the word that formats before
// the mobile object's extra-field gate held after the movement type), then
// the unit's fields from f.
inline std::vector<uint8_t> OldUnitRecordBytes(CUnit& unit, int32_t version, const SOldUnitFields& f)
{
    std::vector<uint8_t> record = OldArchiveHeader(version);
    std::vector<uint8_t> base = OldRecordBody(version, [&unit](CSaveArchive& a) { unit.CMobileGameObject::Save(&a); });
    if (version < CMobileGameObject::VERSION_WITHOUT_EXTRA_FIELD) {
        const size_t selectable =
            OldRecordBody(version, [&unit](CSaveArchive& a) { unit.CSelectableObject::Save(&a); }).size();
        // Five floats, four tiles and eight words up to the movement type.
        const size_t at = selectable + (5 + 8 + 8) * 4;
        base.insert(base.begin() + std::ptrdiff_t(at), 4, uint8_t(0));
    }
    std::vector<uint8_t> fields = OldRecordBody(version, [&](CSaveArchive& a) {
        a.WriteInt32(f.armyId);
        a.WriteInt32(0);    // move order state
        a.WriteInt32(-1);   // followed unit
        a.WriteInt32(f.level);
        a.WriteUInt32(0);   // power rating
        a.WriteInt32(f.animationStatus);
        a.WriteInt32(2);   // work order: none
        a.WriteInt32(0);   // unpaid turns
        a.WriteUInt32(uint32_t(f.troopCount));
        a.WriteInt32(-1);   // summon source
        if (version >= 61) {
            a.WriteInt32(f.guardedObjectId);
        }
        a.WriteInt32(f.experience);
        a.WriteInt32(20);   // next level
        a.WriteInt32(0);
        a.WriteInt32(0);
        a.WriteInt32(0);   // work left
        a.WriteInt32(f.hitPoints);
        a.WriteInt32(-1);   // heal limit
        a.WriteFloat(1.0f);
        a.WriteFloat(0.0f);
        for (const char* text : {"Model", "Texture", "Eyes", "Text4", "Pack"}) {
            a.WriteCString(text);
        }
        a.WriteString(f.customName);
        if (version >= 6) {
            a.WriteString(f.spareText1);
        }
        if (version >= 66) {
            a.WriteString(f.spareText2);
        }
        a.WriteBool(f.hasWages);
        a.WriteBool(false);   // death ward
        a.WriteBool(false);   // mana shield
        a.WriteInt32(0);      // guardian
        if (version >= 14) {
            a.WriteBool(f.countedInOwnerTally);
        }
        if (version >= 95) {
            a.WriteBool(f.hasEssence);
        }
        if (version >= 127) {
            a.WriteInt32(f.spareValue3);
        }
        if (version >= 168) {
            a.WriteBool(f.preventSpellcasting);
        }
        a.WriteInt32(int32_t(f.stats.size()));
        for (const auto& [name, value] : f.stats) {
            a.WriteString(name);
            a.WriteFloat(value);
        }
        a.WriteInt32(f.orderFlagCount);
        for (int32_t index = 0; index < f.orderFlagCount; ++index) {
            a.WriteInt32(index == 16 ? f.orderFlag16 : 0);
        }
        a.WriteInt32(0);      // equipment
        a.WriteInt32(0);      // personal items
        a.WriteBool(false);   // city
        a.WriteBool(false);   // dungeon
        a.WriteInt32(0);      // game modifiers
        a.WriteInt32(int32_t(f.cooldowns.size()));
        for (const auto& [name, turns] : f.cooldowns) {
            a.WriteString(name);
            a.WriteInt32(turns);
        }
        a.WriteInt32(0);   // modifier instances
        if (version >= 169) {
            a.WriteInt32(0);
        }
        a.WriteInt32(int32_t(f.upkeep.size()));
        for (const auto& [name, amount] : f.upkeep) {
            a.WriteString(name);
            a.WriteFloat(amount);
        }
        a.WriteInt32(0);      // ability options
        a.WriteBool(false);   // AI override
        a.WriteInt32(f.channeling);
        a.WriteBool(false);   // pending cast
        if (version >= 196) {
            for (const std::vector<int32_t>* set : {&f.learnedSpells, &f.markedSpells}) {
                a.WriteInt32(int32_t(set->size()));
                for (int32_t id : *set) {
                    a.WriteInt32(id);
                }
            }
        }
        if (version >= 214) {
            a.WriteInt32(f.hasSlotEntry ? 1 : 0);
            if (f.hasSlotEntry) {
                a.WriteInt32(f.slotKey);
                a.WriteInt32(f.slotValue);
                a.WriteString(f.slotText);
            }
        }
        if (version >= 233) {
            a.WriteInt32(f.pendingLevelUps);
            a.WriteInt32(int32_t(f.offeredPerks.size()));
            for (const std::string& perk : f.offeredPerks) {
                a.WriteString(perk);
            }
        }
        if (version >= 236) {
            a.WriteString(f.battleIdentifier);
        }
        if (version >= 240) {
            a.WriteInt32(f.hunter);
        }
        if (version >= 248) {
            a.WriteString(f.tacticalMapName);
        }
    });
    record.insert(record.end(), base.begin(), base.end());
    record.insert(record.end(), fields.begin(), fields.end());
    return record;
}
