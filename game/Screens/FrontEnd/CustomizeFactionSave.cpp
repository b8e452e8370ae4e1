// The custom faction's way into the game: its fields taken from the
// editor's controls, its file written into the user's "Race" folder under
// "Faction_" and the short name, and a copy of it entered in the faction
// list, where it replaces an earlier save of the same short name. The editor
// keeps editing its own faction, never the listed one. A file that cannot be
// written (a short name that would lead out of the folder, a folder that
// cannot be written) registers nothing: the next start would not know the
// faction, so this run must not offer it either; the player is told.
//
// A faction without a race (no race fits a kingdom) asks for a new one in
// the name box: a copy of the first race under the typed name, in the
// faction's skin and hair colours, entered in the race list and written into
// the user's "RaceTypes" folder.
#include "game/Screens/FrontEnd/CustomizeFactionWnd.h"

#include "engine/Core/CheckedFormat.h"
#include "engine/Core/DebugLog.h"
#include "engine/Shell/BasicGameShell.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FactionConfigList.h"
#include "game/Defs/LogoType.h"
#include "game/Defs/RaceType.h"
#include "game/OrvanePopupManager.h"
#include "game/Screens/MessageBoxData.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Shell/FrontEndOpeners.h"
#include "game/Shell/GameContext.h"
#include "game/Shell/GameSettings.h"
#include "platform/os/AsciiText.h"

#include <new>
#include <string>

namespace
{
constexpr const char* SAVED_SOUND = "Campaign_LogEntryAdded";
} // namespace

std::string CCustomizeFactionWnd::GetUserFolder() const
{
    if (!m_UserFolder.empty()) {
        return m_UserFolder;
    }
    CBasicGameShell* shell = GetBasicGameShell();
    return shell != nullptr ? shell->GetMyGamesDirectory() : std::string();
}

int32_t CCustomizeFactionWnd::SaveFaction()
{
    CFactionConfig* faction = m_Faction.Get();
    if (faction == nullptr) {
        return 0;
    }
    // The name as typed, without the blanks around it.
    std::string display = GetFieldText(CONTROL_NAME);
    const size_t first = display.find_first_not_of(" \t\r\n");
    const size_t last = display.find_last_not_of(" \t\r\n");
    display = first == std::string::npos ? std::string() : display.substr(first, last - first + 1);
    const std::string shortName = GetFieldText(CONTROL_SHORT_NAME);
    faction->SetField("DisplayName", display.c_str());
    faction->SetField("ShortName", shortName.c_str());
    SyncTabSelections();
    if (GetControl(CONTROL_DESCRIPTION) != nullptr) {
        const std::string description = GetFieldText(CONTROL_DESCRIPTION);
        if (!platform::EqualsNoCase(description, GetString("Default_Description", 0, 0))) {
            faction->SetField("Description", description.c_str());
        }
    }
    if (CGameSettings* settings = GetShellGameContext().GetGameSettings()) {
        faction->SetField("SovereignUnitType", settings->GetLocalPlayerSovereignName().c_str());
    }
    const std::string internalName = INTERNAL_NAME_PREFIX + shortName;
    faction->SetInternalName(internalName.c_str(), 1);

    // The short name as typed: one holding a separator or ".." is refused
    // by the path check, never turned into another file's name.
    const std::string fileName = FILE_NAME_PREFIX + shortName;
    const std::string folder = GetUserFolder();
    // No short name is no file name either: "Faction_" alone is refused.
    const std::string path = folder.empty() || shortName.empty()
                                 ? std::string()
                                 : CFactionConfig::MakeFactionFilePath(folder, fileName.c_str());
    if (path.empty() || FAILED(faction->WriteFactionFile(folder, fileName.c_str(), 1))) {
        EchoDebugMessage("WARNING: Failed to create xml file for faction type %s", shortName.c_str());
        ShowSaveFailure(path.empty() ? fileName.c_str() : path.c_str());
        return 0;
    }

    // The list keeps a copy of its own, kept alive by the list as every
    // definition is; an earlier save of this name is replaced.
    CFactionConfig* listed = new (std::nothrow) CFactionConfig(*faction);
    if (listed == nullptr) {
        EchoDebugMessage("WARNING: CCustomizeFactionWnd: no memory to register faction %s", internalName.c_str());
        ShowSaveFailure(path.c_str());
        return 0;
    }
    listed->SetInternalName(internalName.c_str(), 1);
    listed->SetKeepAlive(1);
    RegisterFaction(listed);
    listed->Validate();

    SmartPtr<CMessageBoxData> box(new (std::nothrow) CMessageBoxData());
    if (box) {
        box->SetTitle(GetString("FactionSaved", 0, 0));
        const std::string text = FormatCheckedText("SavedFactionMsg", GetString("SavedFactionMsg", 0, 0), "%s",
                                                   {SFormatArg::Text(display.c_str())});
        box->SetMessageText(text.c_str());
        box->SetPicture(ResolveScreenPicture("CustomizeFactionWnd crest", faction->GetLogoName()).c_str());
        box->SetShowSound(SAVED_SOUND);
        QueueGamePopup(POPUP_KIND_MESSAGE_BOX, box.Get(), true);
    }
    return 1;
}

void CCustomizeFactionWnd::ShowSaveFailure(const char* path)
{
    SmartPtr<CMessageBoxData> box(new (std::nothrow) CMessageBoxData());
    if (!box) {
        return;
    }
    box->SetTitle(GetString("SaveFailedTitle", 0, 0));
    const std::string text = FormatCheckedText("SaveFailedText", GetString("SaveFailedText", 0, 0), "%s",
                                               {SFormatArg::Text(path != nullptr ? path : "")});
    box->SetMessageText(text.c_str());
    QueueGamePopup(POPUP_KIND_MESSAGE_BOX, box.Get(), true);
}

void CCustomizeFactionWnd::Finish(int32_t save)
{
    if (!m_Faction) {
        return;
    }
    if (!m_Race) {
        OpenRaceNameBox(0, 1, GetFieldText(CONTROL_SHORT_NAME).c_str());
        return;
    }
    if (save != 0 && SaveFaction() == 0) {
        return;
    }
    const std::string saved = m_Faction->GetInternalName();
    if (CGameSettings* settings = GetShellGameContext().GetGameSettings()) {
        settings->SetLocalPlayerFactionName(saved.c_str());
    }
    Close();
    ReturnToOpener(saved.c_str());
    DropFaction();
    m_DefaultCrest.Reset();
}

void CCustomizeFactionWnd::CreateCustomRace(const char* name, int32_t writeRaceFile, int32_t finish)
{
    if (name == nullptr || name[0] == '\0' || !m_Faction) {
        return;
    }
    SmartPtr<CRaceType> base;
    base.Attach(GetRaceTypeByIndex(0));
    if (!base) {
        EchoDebugMessage("WARNING: No race types to base new race off of, aborting save");
        return;
    }
    SmartPtr<CRaceType> race(new (std::nothrow) CRaceType(*base));
    if (!race) {
        race = base;
    } else {
        // Freed with its last holder unless the race list takes it.
        race->SetKeepAlive(0);
        race->SetInternalName(name, 1);
        race->SetField("DisplayName", name);
        race->SetUnitSkinColor(m_Faction->GetPackedColor(CFactionConfig::COLOR_UNIT_SKIN));
        race->SetUnitHairColor(m_Faction->GetPackedColor(CFactionConfig::COLOR_UNIT_HAIR));
    }
    if (writeRaceFile != 0) {
        // The typed name as it is: one that would lead out of the folder is
        // refused, and a race without its file is not entered.
        const std::string folder = GetUserFolder();
        if (folder.empty() || FAILED(race->WriteRaceTypeFile(folder, name, 1))) {
            EchoDebugMessage("WARNING: Failed to create xml file for new race type %s", name);
            const std::string path = folder.empty() ? std::string(name) : CRaceType::MakeRaceTypeFilePath(folder, name);
            ShowSaveFailure(path.empty() ? name : path.c_str());
            return;
        }
    }
    if (race.Get() != base.Get()) {
        race->SetKeepAlive(1);
        if (AddRaceType(race.Get()) == 0) {
            // A race of that name is listed already: it stays, and this copy
            // is the editor's alone.
            race->SetKeepAlive(0);
        }
    }
    m_Race = race;
    // The new race is the faction's in full, whatever race it had.
    m_Faction->ApplyRaceType(race.Get(), 1);
    if (finish != 0) {
        m_Faction->SetCustom(1);
        Finish(1);
        return;
    }
    SaveFaction();
    FillRaceSpinner();
}
