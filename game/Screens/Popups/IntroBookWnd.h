#pragma once

#include "engine/GUI/EditFieldWin.h"

#include <cstdint>
#include <string>

class CMessageData;
class CPlayer;
class CUnit;
class CUnitSceneViewWindow;
class CUnitType;

// The intro book (popup kind 55, "IntroBookWnd"): the local player's
// faction as an open book, its name and the sovereign's, the race, the
// traits' icons (their descriptions as tooltips), the crest, the sovereign
// posed in a portrait scene and the introduction, read out by the
// sovereign type's voice-over when it has one. A click on the book's
// background or Close closes it.
//
// Sound: the sound-effects volume is halved under the voice-over and the
// volume the player had comes back as the book closes; without a
// voice-over it is left alone.
//
// Made hidden under the root window by the shell and registered as the
// kind's window; the popup manager shows it for the kind's request (the
// request's payload is not read). Threads: main thread.
class CIntroBookWnd : public classEditFieldWin
{
public:
    static constexpr const char* CLASS_NAME = "CIntroBookWnd";
    static constexpr const char* WINDOW_NAME = "IntroBookWnd";
    static constexpr const char* LAYOUT_FILE = "screens\\IntroBookWnd.zudedo";
    static constexpr const char* FALLBACK_TEXT = "IntroWnd_RightText";
    static constexpr const char* CUT_SCENE = "IntroBookCutScene";
    static constexpr int32_t TRAIT_ICON_COUNT = 5;
    enum EControl : uint32_t
    {
        CONTROL_SCREEN_BACK = 0,        // "Lorelbook_Screen_Back"
        CONTROL_BOOK_IMAGE = 1,         // "Lorelbook_Book_Image"
        CONTROL_LOGO = 2,               // "Introbook_Logo_Picture"
        CONTROL_PORTRAIT_OVERLAY = 3,   // "Introbook_Portrait_Overlay_Container"
        CONTROL_CREST = 4,              // "Introbook_Crest_Picture"
        CONTROL_TRAIT_ICON_1 = 5,       // "Introbook_Trait_Icon_1" .. _5 (5 .. 9)
        CONTROL_FACTION_NAME = 10,      // "Introbook_Faction_Name_Title"
        CONTROL_SOVEREIGN_NAME = 11,    // "Introbook_Name_Title"
        CONTROL_RACE_TITLE = 12,        // "Introbook_Race_Title"
        CONTROL_TRAITS_TITLE = 13,      // "Introbook_Traits_Title"
        CONTROL_RACE_VALUE = 14,        // "Introbook_Race_Value"
        CONTROL_TEXT = 15,              // "Introbook_Text"
        CONTROL_PORTRAIT_SCENE = 16,    // "Introbook_Portrait_Scene"
        CONTROL_CLOSE = 17,             // "Lorelbook_Close_Button"
        CONTROL_COUNT = 18
    };

    explicit CIntroBookWnd(MWin* parent);
    ~CIntroBookWnd() override;

    void Initialize() override;
    int PollResources() override;
    void OnFirstShow() override;
    // Only initialises the window.
    void SetMessageData(CMessageData* data) override;
    // Fills the book for the local player, then shows it.
    void Show() override;
    // Lets the sovereign go and gives the sound back.
    void Hide(bool notifyParent = false) override;
    intptr_t HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data) override;

    // The book's texts and pictures for the player (the world's local one
    // when Show runs).
    void FillForPlayer(CPlayer& player);
    // The cloth pose shown: the type's index while the sub pack has it,
    // else the unit's own number modulo the sub pack's poses (0 for none).
    static int32_t ChoosePose(int32_t poseIndex, int32_t animationCount, int32_t unitNumber);

    const std::string& GetIntroText() const { return m_IntroText; }
    int32_t GetShownTraitCount() const { return m_TraitCount; }
    bool HoldsEffectsVolume() const { return m_VolumeLowered; }
    CUnitSceneViewWindow* GetPortraitScene() const { return m_Scene; }

private:
    void FillIntroduction(CPlayer& player, const CUnitType* type);
    void FillRaceAndTraits(CPlayer& player);
    void SetUpPortrait(CUnit* sovereign, const CUnitType* type);
    void RestoreEffectsVolume();

    CUnitSceneViewWindow* m_Scene = nullptr;   // control 16, the window's tree owns it
    std::string m_IntroText;
    int32_t m_TraitCount = 0;
    bool m_VolumeLowered = false;
    float m_SavedEffectsVolume = 1.0f;
};

// The one window; null before the shell made it and once it is deleted.
CIntroBookWnd* GetIntroBookWnd();
