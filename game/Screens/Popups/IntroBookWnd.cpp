/*
 * Fills an open-book window with the local player's faction, sovereign and introduction, and
 * undoes its sound and scene changes on closing. Show leads to FillForPlayer, which hands the text
 * and voice-over to FillIntroduction, the icons to FillRaceAndTraits and the posed figure to
 * SetUpPortrait. Initialize must have run first, because it creates the controls and finds the
 * scene view kept in m_Scene. Hide empties that view, and m_VolumeLowered together with
 * m_SavedEffectsVolume makes sure the effects volume is lowered from, and restored to, the same
 * value.
 */
#include "game/Screens/Popups/IntroBookWnd.h"

#include "engine/Core/DebugLog.h"
#include "engine/Core/SmartPtr.h"
#include "engine/GUI/LayoutCache.h"
#include "engine/GUI/MWinMessages.h"
#include "engine/Renderer/Handles/TextureWrapper.h"
#include "engine/ResourceManager.h"
#include "game/Defs/AbilityBonusList.h"
#include "game/Defs/AbilityBonusOption.h"
#include "game/Defs/FactionConfig.h"
#include "game/Defs/FlavorTextManager.h"
#include "game/Defs/FlavorTextTagReplacer.h"
#include "game/Defs/OrvaneAnimationPack.h"
#include "game/Defs/OrvaneAnimationSubPack.h"
#include "game/Defs/RaceType.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/ConversationTagSets.h"
#include "game/Player/Player.h"
#include "game/PopupWindows.h"
#include "game/Screens/InfoCards/ToolTipWindowKinds.h"
#include "game/Screens/UnitSceneViewWindow.h"
#include "game/World/World.h"
#include "game/platform/SoundSystem.h"

namespace
{
// Not an owning pointer: the constructor sets it and the destructor of the same window clears it.
CIntroBookWnd* g_IntroBookWnd = nullptr;

// The order follows EControl. The five trait icons must stay consecutive, because
// FillRaceAndTraits computes their indices from CONTROL_TRAIT_ICON_1.
constexpr const char* INTRO_BOOK_CONTROL_NAMES[CIntroBookWnd::CONTROL_COUNT] = {
    "Lorelbook_Screen_Back",
    "Lorelbook_Book_Image",
    "Introbook_Logo_Picture",
    "Introbook_Portrait_Overlay_Container",
    "Introbook_Crest_Picture",
    "Introbook_Trait_Icon_1",
    "Introbook_Trait_Icon_2",
    "Introbook_Trait_Icon_3",
    "Introbook_Trait_Icon_4",
    "Introbook_Trait_Icon_5",
    "Introbook_Faction_Name_Title",
    "Introbook_Name_Title",
    "Introbook_Race_Title",
    "Introbook_Traits_Title",
    "Introbook_Race_Value",
    "Introbook_Text",
    "Introbook_Portrait_Scene",
    "Lorelbook_Close_Button",
};

constexpr int32_t INTRO_CLOTH_POSE_TYPE = 11;
constexpr int32_t INTRO_IDLE_TYPE = 0;
constexpr const char* INTRO_BACKGROUND = "gfx\\screens\\Book_Background.png";

// The cloth-pose sub pack of the unit's animation pack (a reference for
// the caller), logged as the portrait set-up logs it when there is none.
COrvaneAnimationSubPack* FindIntroClothPoses(const CUnit& unit)
{
    const std::string& packName = unit.GetAnimationPackName();
    if (packName.empty()) {
        EchoDebugMessage("PortraitGenerator::SetupCamera: Animation Pack is NULL");
        return nullptr;
    }
    SmartPtr<COrvaneAnimationPack> pack;
    pack.Attach(FindAnimationPack(packName.c_str()));
    if (!pack) {
        EchoDebugMessage("PortraitGenerator::SetupCamera: FAILED because animation pack %s was not found",
                         packName.c_str());
        return nullptr;
    }
    // The first sub pack of the wanted type wins; a name that resolves to no sub pack is passed
    // over.
    for (int32_t i = 0; i < pack->GetNumSubPacks(); ++i) {
        SmartPtr<COrvaneAnimationSubPack> subPack;
        subPack.Attach(FindAnimationSubPack(pack->GetSubPackName(i)));
        if (subPack && subPack->GetType() == INTRO_CLOTH_POSE_TYPE) {
            // This extra reference is the caller's: the local smart pointer drops its own as it
            // leaves scope, and SetUpPortrait attaches the returned pointer without adding
            // another.
            subPack->AddRef();
            return subPack.Get();
        }
    }
    EchoDebugMessage("PortraitGenerator::SetupCamera: FAILED because animation sub pack for cloth pose was not "
                     "found");
    return nullptr;
}
} // namespace

CIntroBookWnd* GetIntroBookWnd()
{
    return g_IntroBookWnd;
}

CIntroBookWnd::CIntroBookWnd(MWin* parent) : classEditFieldWin(parent)
{
    SetName(WINDOW_NAME);
    SetLayoutFile(LAYOUT_FILE);
    RegisterPopupWindow(CLASS_NAME, this);
    g_IntroBookWnd = this;
}

CIntroBookWnd::~CIntroBookWnd()
{
    // Covers a book deleted while still open, when Hide has not given the volume back.
    RestoreEffectsVolume();
    UnregisterPopupWindow(CLASS_NAME, this);
    // The check keeps the deletion of one window from clearing the pointer to another that was
    // made after it.
    if (g_IntroBookWnd == this) {
        g_IntroBookWnd = nullptr;
    }
}

void CIntroBookWnd::Initialize()
{
    if (IsInitialized()) {
        return;
    }
    for (uint32_t index = 0; index < CONTROL_COUNT; ++index) {
        SetControlName(INTRO_BOOK_CONTROL_NAMES[index], index);
    }
    if (!HasLayout()) {
        LoadCachedLayout(GetLayoutPath().c_str(), this);
    }
    // The scene view's type is registered before the controls are created, so that the layout can
    // produce a CUnitSceneViewWindow for the portrait control.
    CUnitSceneViewWindow::RegisterUserType();
    SetControlsReady(true);
    CreateControlsFromLayout();
    RouteButtonMessagesToSelf();
    WarnMissingControls("CIntroBookWnd", INTRO_BOOK_CONTROL_NAMES, CONTROL_COUNT);
    UseDefaultKeyMap(1);
    // Null when the control is missing or of another type; SetUpPortrait and Hide then leave the
    // portrait out and the rest of the book still works.
    m_Scene = dynamic_cast<CUnitSceneViewWindow*>(GetControl(CONTROL_PORTRAIT_SCENE));
    if (m_Scene != nullptr) {
        m_Scene->SetOwner(this);
        m_Scene->Show();
        m_Scene->SetSingleFigure(true);
    }
    classEditFieldWin::Initialize();
}

int CIntroBookWnd::PollResources()
{
    if (HasLayout() && !IsInitialized()) {
        Initialize();
    }
    return classEditFieldWin::PollResources();
}

void CIntroBookWnd::OnFirstShow()
{
    // Only texts and pictures that do not depend on the player are set here; the others are set in
    // FillForPlayer each time the book is shown.
    SetControlMouseTransparent(CONTROL_SCREEN_BACK, false, false);
    SetControlMouseTransparent(CONTROL_BOOK_IMAGE, false, false);
    SetStaticText(CONTROL_RACE_TITLE, "Race");
    SetStaticText(CONTROL_TRAITS_TITLE, "Traits");
    SetPictureFrame(CONTROL_BOOK_IMAGE, "Spell_Book_Image.png", false);
    SetPictureFrame(CONTROL_LOGO, "screens//SM_Introbook_Logo.png", false);
    SetPictureFrame(CONTROL_PORTRAIT_OVERLAY, "screens//Intro_Portrait_Overlay.png", false);
    classEditFieldWin::OnFirstShow();
}

void CIntroBookWnd::SetMessageData(CMessageData* /*data*/)
{
    if (!IsInitialized()) {
        Initialize();
    }
}

void CIntroBookWnd::Show()
{
    // The window is shown before it is filled. A call on a book already open skips the base Show
    // but still refills the contents, which also plays the voice-over again if there is one.
    if (IsHidden(false)) {
        classEditFieldWin::Show();
    }
    CWorld* world = GetWorld();
    if (CPlayer* player = world != nullptr ? world->GetLocalPlayer() : nullptr) {
        FillForPlayer(*player);
    }
}

void CIntroBookWnd::FillForPlayer(CPlayer& player)
{
    SmartPtr<CUnit> sovereign;
    sovereign.Attach(player.GetSovereign());
    SmartPtr<CDataDefObject> typeObject;
    typeObject.Attach(player.GetSovereignUnitType());
    // A plain pointer into typeObject, valid only while that smart pointer lives, which is until
    // this method returns. It is null when the player has no such type or the object is of another
    // class.
    const auto* type = dynamic_cast<const CUnitType*>(typeObject.Get());
    FillIntroduction(player, type);
    SetStaticText(CONTROL_SOVEREIGN_NAME, sovereign ? sovereign->GetName().c_str() : "");
    SmartPtr<CFactionConfig> faction;
    faction.Attach(player.GetFaction());
    SetStaticText(CONTROL_FACTION_NAME, faction ? faction->GetDisplayName().c_str() : "");
    FillRaceAndTraits(player);
    const char* crest = player.GetLogoName();
    SetPictureFrame(CONTROL_CREST, crest != nullptr ? crest : "", false);
    // Without a sovereign the name is blank and the scene is left untouched.
    if (sovereign) {
        SetUpPortrait(sovereign.Get(), type);
    }
}

void CIntroBookWnd::FillIntroduction(CPlayer& player, const CUnitType* type)
{
    CFlavorText_GenericTagReplacer replacer;
    FillFactionTags(replacer, player);
    // Emptied first, because an empty string is what selects the fallback text below; the previous
    // player's text would otherwise suppress it.
    m_IntroText.clear();
    if (type != nullptr) {
        replacer.ReplaceTags(type->GetLorebookIntroText(), m_IntroText);
        CSoundSystem* sound = GetSoundSystem();
        if (!type->GetLorebookIntroVoiceover().empty() && sound != nullptr) {
            sound->Play(type->GetLorebookIntroVoiceover().c_str(), 1, 0);
            // The voice over the effects: the player's volume comes back
            // as the book closes.
            if (!m_VolumeLowered) {
                // The volume is saved only once per opening. With 0.8 saved, the effects go to
                // 0.4; a refill while the book is open halves the saved 0.8 again and stays at
                // 0.4, where reading the current volume would give 0.2.
                m_SavedEffectsVolume = sound->GetSoundEffectsVolume();
                m_VolumeLowered = true;
            }
            sound->SetSoundEffectsVolume(m_SavedEffectsVolume / 2.0f);
        }
    }
    // Reached with no text when the type is null, or when its own introduction is empty after the
    // tags are replaced.
    if (m_IntroText.empty()) {
        if (CFlavorTextManager* manager = GetFlavorTextManager()) {
            manager->GetFlavorText(FALLBACK_TEXT, m_IntroText, &player, nullptr, nullptr, &replacer);
        }
    }
    SetFormattedText(CONTROL_TEXT, m_IntroText.c_str());
}

void CIntroBookWnd::FillRaceAndTraits(CPlayer& player)
{
    // All icons are hidden before any is filled, so a faction with fewer traits does not keep
    // icons from the one shown before.
    for (int32_t i = 0; i < TRAIT_ICON_COUNT; ++i) {
        HideControl(CONTROL_TRAIT_ICON_1 + uint32_t(i), true, false);
    }
    m_TraitCount = 0;
    SmartPtr<CFactionConfig> faction;
    faction.Attach(player.GetFaction());
    if (!faction) {
        SetStaticText(CONTROL_RACE_VALUE, "");
        return;
    }
    SmartPtr<CRaceType> race;
    race.Attach(FindRaceTypeByName(faction->GetRaceInternalName().c_str()));
    // When the race definition cannot be found, the display name kept by the faction stands in for
    // it.
    SetStaticText(CONTROL_RACE_VALUE,
                  race ? race->GetDisplayName().c_str() : faction->GetRaceDisplayName().c_str());
    // The layout has five icons: every trait the faction has takes one, up
    // to the fifth.
    for (const std::string& name : faction->GetAbilityBonusOptionNames()) {
        if (m_TraitCount >= TRAIT_ICON_COUNT) {
            break;
        }
        SmartPtr<CAbilityBonusOption> option;
        option.Attach(FindAbilityBonusOption(name.c_str()));
        // An unknown option uses up no icon. With three names of which the second is not found,
        // the first and third take controls 5 and 6 and m_TraitCount ends at 2.
        if (!option) {
            continue;
        }
        const uint32_t icon = CONTROL_TRAIT_ICON_1 + uint32_t(m_TraitCount);
        HideControl(icon, false, false);
        SetPictureFrame(icon, option->GetIcon().c_str(), false);
        SetControlToolTipText(icon, option->GetDescription().c_str(), TOOLTIP_WINDOW_BASIC);
        ++m_TraitCount;
    }
}

int32_t CIntroBookWnd::ChoosePose(int32_t poseIndex, int32_t animationCount, int32_t unitNumber)
{
    if (animationCount <= 0) {
        return 0;
    }
    if (poseIndex >= 0 && poseIndex < animationCount) {
        return poseIndex;
    }
    // The remainder is shifted up because C++ keeps the sign of the dividend. With 4 poses, unit
    // number 10 gives 2, while -3 gives -3, then 1, so the result always lies within 0 to 3.
    return ((unitNumber % animationCount) + animationCount) % animationCount;
}

void CIntroBookWnd::SetUpPortrait(CUnit* sovereign, const CUnitType* type)
{
    if (m_Scene == nullptr) {
        return;
    }
    m_Scene->SetCutSceneName(CUT_SCENE);
    m_Scene->SetUnit(sovereign);
    if (type != nullptr) {
        SmartPtr<COrvaneAnimationSubPack> poses;
        poses.Attach(FindIntroClothPoses(*sovereign));
        // A missing sub pack counts as zero poses, for which ChoosePose returns 0 whatever the
        // type's index is.
        const int32_t count = poses ? poses->GetNumAnimations() : 0;
        // The unit's object id stands for its own number: the same sovereign
        // always takes the same pose.
        m_Scene->SetAnimation(INTRO_CLOTH_POSE_TYPE,
                              ChoosePose(type->GetClothPoseIndex(), count, sovereign->GetObjectID()));
        // The view frames the figure itself.
        m_Scene->ClearCamera();
    } else {
        m_Scene->SetAnimation(INTRO_IDLE_TYPE, -1);
    }
    m_Scene->SetBorderBlendWeight(0.0f);
    m_Scene->RefreshScene();
    // After the rebuild, which sets the figure's own backdrop: the book's
    // sky, one picture stretched over the view (a texture is not tiled).
    SmartPtr<CTextureWrapper> texture;
    {
        // The inner block ends the use of the resource manager before the scene is touched; the
        // texture outlives it in its own smart pointer.
        CResourceManagerRef resources;
        if (resources.Get() != nullptr) {
            texture.Attach(resources.Get()->GetTexture(INTRO_BACKGROUND, true, true));
        }
    }
    // If no texture was obtained, the flag is true and the pointer null, so the view has only the
    // picture's name to go by.
    m_Scene->SetBackgroundImage(INTRO_BACKGROUND, !texture, texture.Get());
}

void CIntroBookWnd::Hide(bool notifyParent)
{
    // The screens that hide every window as they open reach a hidden book
    // too: its sound steps belong to its own close only.
    const bool wasShown = !IsHidden(false);
    // The shown state had to be read before this call, since afterwards the window is hidden in
    // either case.
    classEditFieldWin::Hide(notifyParent);
    if (!wasShown) {
        // A hidden book can still hold the lowered volume, for instance if FillForPlayer was
        // called directly, so it is given back on this path too.
        RestoreEffectsVolume();
        return;
    }
    if (m_Scene != nullptr) {
        // The unit is taken out before the scene is reset, so the view does not keep the sovereign
        // after the book closes. The blend weight goes from the 0 set for the portrait to 1.
        m_Scene->SetUnit(nullptr);
        m_Scene->ResetScene();
        m_Scene->SetBorderBlendWeight(1.0f);
    }
    if (CSoundSystem* sound = GetSoundSystem()) {
        sound->SetCloseEventMusicAfterFade(1);
        sound->SetEventMusicFadeOut(1);
    }
    RestoreEffectsVolume();
}

intptr_t CIntroBookWnd::HandleMessage(MWin* window, uint32_t message, uintptr_t param, uintptr_t data)
{
    const uint32_t code = GetMWinCode(message);
    const uint32_t low = message & 0xFFFFu;
    if (code == MWIN_LEFT_CLICK) {
        // Index 0 is CONTROL_SCREEN_BACK, so only a click there closes the book. Clicks with
        // another index are taken without effect and do not reach the base class.
        if (low == 0) {
            Hide(true);
        }
        return 1;
    }
    if (code == MWIN_BUTTON_CLICKED && low == CONTROL_CLOSE) {
        Hide(true);
        return 1;
    }
    return classEditFieldWin::HandleMessage(window, message, param, data);
}

void CIntroBookWnd::RestoreEffectsVolume()
{
    if (!m_VolumeLowered) {
        return;
    }
    // Clearing the flag makes further calls do nothing, so Hide and the destructor can both call
    // this without overwriting a volume the player has changed since.
    m_VolumeLowered = false;
    if (CSoundSystem* sound = GetSoundSystem()) {
        sound->SetSoundEffectsVolume(m_SavedEffectsVolume);
    }
}
