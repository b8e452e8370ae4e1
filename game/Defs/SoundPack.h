#pragma once

#include "engine/Data/DataDefObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class CSaveArchive;
class IDataDefTypeList;

// The sound files a kind of unit or object plays for its actions (XML
// element "SoundPack", type id 111). Every tag other than "DisplayName" and
// "InternalName" names a slot and adds one file to it; a sound is picked at
// random from its slot.
//
// Threads: filled by one loading thread, then read only; PickSound draws
// from the calling thread's generator.
class CSoundPack : public CDataDefObject
{
public:
    static constexpr const char* TAG = "SoundPack";
    static constexpr int32_t TYPE_ID = 111;

    CSoundPack();
    ~CSoundPack() override;

    // After the base: DisplayName, an int32 slot count, then per slot in
    // slot order its name, an int32 file count and the files. Load appends
    // to the slots. 1 when read whole; 0 for a null archive or a short
    // stream (nothing of the record is kept).
    int Load(CSaveArchive* archive) override;
    int Save(CSaveArchive* archive) override;
    CDataDefObject* FindChild(const char* tag, const char* name) override;
    int AddChild(CDataDefObject* child) override;
    // "DisplayName" and "InternalName" (ignored) in any letter case; any
    // other tag, with its letters unchanged, is a slot. Always 1.
    int SetField(const char* name, const char* value) override;
    int OnEndLoadData() override;
    HRESULT WriteXML(const char* path, int flag) override;
    // Reset.
    void ClearData() override;

    // Empties DisplayName and every slot's files; the slots stay.
    void Reset();
    void AddSound(const std::string& slot, const char* file);

    // A random file of the slot (exact name); empty for a missing or empty slot.
    std::string PickSound(const std::string& slot) const;
    std::string GetRunSound() const { return PickSound("Run_Generic"); }
    std::string GetHitSound() const { return PickSound("Hit_Generic"); }
    std::string GetAttackSound() const { return PickSound("Attack_Generic"); }
    std::string GetDeathSound() const { return PickSound("Death_Generic"); }
    std::string GetAttackHitSound() const { return PickSound("Attack_Hit_Generic"); }
    std::string GetSwingSound() const { return PickSound("Swing_Generic"); }
    std::string GetMissSound() const { return PickSound("Miss_Generic"); }

    const std::string& GetDisplayName() const { return m_DisplayName; }
    const std::map<std::string, std::vector<std::string>>& GetSlots() const { return m_Sounds; }

private:
    std::string m_DisplayName;
    std::map<std::string, std::vector<std::string>> m_Sounds;   // slot name (exact) to files
};

// The list of sound packs; one reference held on each. Functions returning
// a pack add a reference for the caller. Threads: every function locks.

// Internal name in any letter case; null when none.
CSoundPack* FindSoundPackByName(const char* name);
// The pack of that name (any letter case) as it is, or a new one appended.
CSoundPack* FindOrCreateSoundPack(const char* name);
void SaveAllSoundPacks(CSaveArchive* archive);
// 1 when read whole; 0 (logged) otherwise, the block's packs dropped again.
int LoadAllSoundPacks(CSaveArchive* archive);
void ResetSoundPacks();
void DeleteAllSoundPacks();

// A forwarder to the list for the definition registry (tag "SoundPack").
std::unique_ptr<IDataDefTypeList> CreateSoundPackDefList();
