// The context card of the unit under the mouse and the attack preview of
// the battle screen: hit or resist chance, damage range, how the attack type
// fares against the target's defences and the counterattack to expect. The
// figures are the battle rules' (game/Battle/AttackRolls.h); this file
// decides what is asked and how it reads.
#include "game/Screens/TacticalWnd.h"

#include "engine/Core/SmartPtr.h"
#include "engine/GUI/CustomListBox.h"
#include "game/Battle/AttackRolls.h"
#include "game/Battle/TacticalUnit.h"
#include "game/Defs/UnitStatType.h"
#include "game/Defs/UnitStatTypeRegistry.h"
#include "game/Defs/UnitType.h"
#include "game/Objects/Unit.h"
#include "game/Player/Player.h"
#include "game/Screens/MedallionBox.h"
#include "game/Screens/ScreenPictures.h"
#include "game/Screens/ScreenTexts.h"
#include "game/Spells/SpellDef.h"
#include "game/World/World.h"

#include <cmath>
#include <strings.h>

namespace
{
// The comparison's colours (ARGB of the float colours green, white, red).
constexpr uint32_t PREVIEW_GREEN = 0xFF00FF00u;
constexpr uint32_t PREVIEW_WHITE = 0xFFFFFFFFu;
constexpr uint32_t PREVIEW_RED = 0xFFFF0000u;
// A defence this many times another counts as clearly higher.
constexpr float DEFENCE_CLEAR_MARGIN = 1.25f;
// The tests in CompareDefences are strict at this end and inclusive at the other two: a resistance
// of exactly -25 is still neutral, while exactly 25 is already strong and exactly 100 already
// immune.
constexpr float WEAK_RESIST = -25.0f;
constexpr float STRONG_RESIST = 25.0f;
constexpr float IMMUNE_RESIST = 100.0f;

const char* PreviewText(const char* key)
{
    return classEditFieldWin::GetTableString(CTacticalWnd::STRING_TABLE, key, 0, 0);
}

// The table's format with the screen's arguments; a format that takes others
// is reported once and shown bare.
std::string FormatPreviewText(const char* key, std::initializer_list<SFormatArg> args)
{
    // The key goes into the label too, so that a report about a bad format names the text it came
    // from.
    const std::string what = std::string("CTacticalWnd: ") + key;
    return FormatScreenTextOrBare(what.c_str(), PreviewText(key), args);
}

// Takes a percentage from 0 to 100, not a fraction. How many decimals appear is left to the
// table's format.
std::string FormatPreviewChance(double chance)
{
    return FormatPreviewText("HitChanceFormat", {SFormatArg::Float(chance)});
}

// "DamageFormat" with the range, "DamageFormat_Even" for one value when
// allowed; a negative end (a healing strike) shows as 0.
std::string FormatPreviewDamage(int32_t minimum, int32_t maximum, bool evenForm)
{
    // Both ends are clamped before they are compared, so a strike of -8 to -3 becomes 0 to 0 and,
    // with evenForm set, reads as the single value 0. A strike of -2 to 5 reads as 0 to 5.
    minimum = std::max(minimum, 0);
    maximum = std::max(maximum, 0);
    if (evenForm && minimum == maximum) {
        return FormatPreviewText("DamageFormat_Even", {SFormatArg::Int(minimum)});
    }
    // Without evenForm, equal ends are still written as a range.
    return FormatPreviewText("DamageFormat", {SFormatArg::Int(minimum), SFormatArg::Int(maximum)});
}

// Our own form: the damage of one troop and how many strike.
std::string WithStrikingTroops(const std::string& damage, int32_t troops)
{
    // A damage text of "7" with 3 troops gives "7 x 3". The figure is not multiplied out, and a
    // single troop leaves the text as it was.
    return troops > 1 ? FormatCheckedText("troop damage", "%s x %d", "", {SFormatArg::Text(damage.c_str()),
                                                                           SFormatArg::Int(troops)})
                      : damage;
}

// The damage stat against the defender's values. A stat name no stat type
// has gives neutral on both sides.
CTacticalWnd::EDefenceComparison CompareDamageStat(const char* statName, const CUnit& defender, int32_t counter,
                                             SmartPtr<CUnitStatType>& typeOut)
{
    // typeOut is set before the early returns, so the caller can name the stat even when the
    // result is neutral. It stays null when the lookup finds nothing, and the Describe functions
    // then use an empty name.
    typeOut.Attach(FindUnitStatType(statName));
    if (!typeOut) {
        return CTacticalWnd::COMPARISON_NEUTRAL;
    }
    const CUnitStatType& type = *typeOut;
    if (type.IsPhysicalStat() != 0) {
        const std::string& defence = type.GetCorrespondingDefenseStat();
        if (defence.empty()) {
            return CTacticalWnd::COMPARISON_NEUTRAL;
        }
        const float value = defender.GetUnitStat(defence.c_str());
        UnitStatTypeList physical;
        GetPhysicalDefenseStatTypes(physical);
        std::vector<float> others;
        for (const SmartPtr<CUnitStatType>& other : physical) {
            // The defence must not be compared with itself: CompareDefences takes an equal value
            // as a reason against strong, so leaving it in the list would rule out a strong
            // result. Case is ignored in matching the names.
            if (other && strcasecmp(other->GetInternalName(), defence.c_str()) != 0) {
                others.push_back(defender.GetUnitStat(other->GetInternalName()));
            }
        }
        return CTacticalWnd::CompareDefences(1, value, others, 1, counter);
    }
    const std::string& resist = type.GetCorrespondingResistStat();
    // A resistance counts when the damage stat names one and a stat type of that name exists.
    // Otherwise the value stays 0 and CompareDefences is told that there is no resistance.
    const bool hasResist = !resist.empty() && UnitStatTypeExists(resist.c_str());
    const float value = hasResist ? defender.GetUnitStat(resist.c_str()) : 0.0f;
    return CTacticalWnd::CompareDefences(0, value, {}, hasResist ? 1 : 0, counter);
}

// The comparison's text and colour, the attack side naming the stat short.
void DescribeAttackComparison(CTacticalWnd::EDefenceComparison result, const CUnitStatType* type,
                              const CSpellDef* spell, std::string& text, uint32_t& colour)
{
    const char* name = type != nullptr ? type->GetDisplayNameShort().c_str() : "";
    switch (result) {
    case CTacticalWnd::COMPARISON_WEAK:
        text = FormatPreviewText("ComparisonWeak", {SFormatArg::Text(name)});
        colour = PREVIEW_GREEN;
        return;
    case CTacticalWnd::COMPARISON_IMMUNE:
        text = FormatPreviewText("ComparisonImmune", {SFormatArg::Text(name)});
        colour = PREVIEW_RED;
        return;
    case CTacticalWnd::COMPARISON_STRONG:
        text = FormatPreviewText("ComparisonStrong", {SFormatArg::Text(name)});
        colour = PREVIEW_RED;
        return;
    default:
        // A neutral result for a spell shows the spell's own name in place of a remark on the
        // stat. This also covers a spell whose damage stat has no stat type.
        text = spell != nullptr ? spell->GetDisplayName()
                                : FormatPreviewText("ComparisonNeutral", {SFormatArg::Text(name)});
        colour = PREVIEW_WHITE;
        return;
    }
}

// The counter side: the colours turn round, the stat goes by its full name.
void DescribeCounterComparison(CTacticalWnd::EDefenceComparison result, const CUnitStatType* type,
                               std::string& text, uint32_t& colour)
{
    const char* name = type != nullptr ? type->GetDisplayName().c_str() : "";
    switch (result) {
    // Weak here means that the attacker's own defence is poor against the blow coming back, which
    // is bad news for the attacking side and therefore red.
    case CTacticalWnd::COMPARISON_WEAK:
        text = FormatPreviewText("ComparisonWeak", {SFormatArg::Text(name)});
        colour = PREVIEW_RED;
        return;
    // With counter set, CompareDefences does not return immune: a resistance of 120 comes back as
    // strong. Both cases share one text, so the counter side has no wording for immunity.
    case CTacticalWnd::COMPARISON_STRONG:
    case CTacticalWnd::COMPARISON_IMMUNE:
        text = FormatPreviewText("ComparisonStrong", {SFormatArg::Text(name)});
        colour = PREVIEW_GREEN;
        return;
    default:
        text = FormatPreviewText("ComparisonNeutral_Counter", {SFormatArg::Text(name)});
        colour = PREVIEW_WHITE;
        return;
    }
}

// The target strikes back at the attacker's melee attack.
bool WillCounterAttack(CTacticalUnit& attacker, CUnit& attackerUnit, CUnit& targetUnit, bool ranged)
{
    // The stat is cut to a whole number first, so a value of 0.5 left by modifiers counts as no
    // counterattack. The remaining conditions can each veto it, from the target's side (none left,
    // does not counter) or from the attacker's (cannot be countered, provokes none, attacks at
    // range).
    return std::trunc(targetUnit.GetUnitStat("UnitStat_MaxCounterAttack")) != 0.0f &&
           targetUnit.HasCounterAttackLeft() && !attackerUnit.CannotBeCounterattacked() &&
           !attacker.ProvokesNoCounterattack() && !ranged && !targetUnit.DoesNotCounterAttack();
}

// The situational modifiers of both units against each other, for as long
// as the preview reckons.
class CVersusModifiersHeld
{
public:
    // Both units must outlive this object, since it keeps references and takes the modifiers off
    // again in its destructor. Figures reckoned outside its lifetime lack the modifiers.
    CVersusModifiersHeld(CTacticalUnit& attacker, CTacticalUnit& target) : m_Attacker(attacker), m_Target(target)
    {
        m_Attacker.ApplyVersusModifiers(m_Target);
        m_Target.ApplyVersusModifiers(m_Attacker);
    }
    ~CVersusModifiersHeld()
    {
        m_Attacker.RemoveVersusModifiers();
        m_Target.RemoveVersusModifiers();
    }
    // A copy would take the modifiers off a second time when it is destroyed, possibly while the
    // first holder still needs them.
    CVersusModifiersHeld(const CVersusModifiersHeld&) = delete;
    CVersusModifiersHeld& operator=(const CVersusModifiersHeld&) = delete;

private:
    CTacticalUnit& m_Attacker;
    CTacticalUnit& m_Target;
};

// The faction colour of the player; 0 (untinted) without one.
uint32_t PreviewOwnerColour(int32_t player)
{
    const CWorld* world = GetWorld();
    const CPlayer* owner = world != nullptr ? world->GetPlayer(player) : nullptr;
    return owner != nullptr ? owner->GetFactionColor() : 0;
}
} // namespace

// Rates a defence as seen by the attack (counter 0) or by the counterattack (counter 1). Physical
// defences are measured against the unit's other physical defences, so the result tells how this
// one ranks on the unit, not how high it is. Resistances are measured against fixed limits.
CTacticalWnd::EDefenceComparison CTacticalWnd::CompareDefences(int32_t physical, float value,
                                                               const std::vector<float>& otherDefences,
                                                               int32_t hasResistStat, int32_t counter)
{
    bool strong = true;
    bool weak = false;
    bool immune = false;
    // Strong needs a lead of 1.25 times over all the others, while weak needs just one other that
    // far ahead. A value of 40 against 30 is strong (the limit is 37.5), against 50 it is weak
    // (the limit is 50), and against 30 and 45 it is neutral. With no others to compare, strong
    // stands.
    if (physical != 0) {
        for (float other : otherDefences) {
            if (value < other) {
                strong = false;
                weak = weak || other >= DEFENCE_CLEAR_MARGIN * value;
            } else if (value == other || value < DEFENCE_CLEAR_MARGIN * other) {
                strong = false;
            }
        }
    } else if (hasResistStat == 0) {
        // A stat without a resistance is never resisted; the counter side
        // reads it as a resistance of 0.
        strong = counter == 0;
    } else {
        // For the attack side, -30 is weak, 0 neutral, 25 strong and 100 immune. On the counter
        // side 100 stays strong.
        weak = value < WEAK_RESIST;
        strong = value >= STRONG_RESIST;
        immune = counter == 0 && value >= IMMUNE_RESIST;
    }
    // The order matters: a resistance of 100 sets strong as well as immune, so immune has to be
    // asked before strong.
    if (weak) {
        return COMPARISON_WEAK;
    }
    if (immune) {
        return COMPARISON_IMMUNE;
    }
    return strong ? COMPARISON_STRONG : COMPARISON_NEUTRAL;
}

// Works out all texts and colours without touching a control; ShowAttackPreview puts them on the
// screen. A missing unit gives the default texts, with neither card nor panels shown.
CTacticalWnd::SPreviewTexts CTacticalWnd::BuildAttackPreview(CTacticalUnit* attacker, CTacticalUnit* target,
                                                             CSpellDef* spell)
{
    SPreviewTexts texts;
    CUnit* attackerUnit = attacker != nullptr ? attacker->GetWorldUnit() : nullptr;
    CUnit* targetUnit = target != nullptr ? target->GetWorldUnit() : nullptr;
    if (attackerUnit == nullptr || targetUnit == nullptr) {
        return texts;
    }
    // Two units of one owner get no attack figures. The target's card is still wanted, unless the
    // unit is held against itself.
    if (attackerUnit->GetOwner() == targetUnit->GetOwner()) {
        texts.contextShown = attacker != target;
        return texts;
    }
    texts.contextShown = true;
    texts.shown = true;
    SmartPtr<CSpellDef> rangedSpell;
    rangedSpell.Attach(attackerUnit->GetRangedAttackSpell());
    const bool ranged = static_cast<bool>(rangedSpell);
    // Has to stand before the first figure is reckoned and lasts until the function returns, so
    // that the chances, damage ranges, comparisons and counterattack below all see the same
    // modified stats.
    const CVersusModifiersHeld held(*attacker, *target);

    std::string damageStat;
    if (spell != nullptr) {
        // Shown as the chance to resist, the reverse of the hit chance: a spell that hits at 70
        // reads as 30. ShowAttackPreview picks the matching title by the same test on spell, so
        // the two must change together.
        texts.chance = FormatPreviewChance(100.0 - double(CalcSpellHitChance(attackerUnit, targetUnit, spell)));
        int32_t minimum = 0;
        int32_t maximum = 0;
        // Also names the stat the spell deals its damage by, which the comparison below needs. For
        // a weapon the attacker's attack stat takes that place.
        EstimateSpellDamage(attackerUnit, targetUnit, spell, &minimum, &maximum, &damageStat);
        texts.damage = FormatPreviewDamage(minimum, maximum, true);
    } else {
        texts.chance = FormatPreviewChance(double(CalcHitChance(attackerUnit, targetUnit, ranged ? 1 : 0)));
        int32_t minimum = 0;
        int32_t maximum = 0;
        EstimateWeaponDamageRange(attackerUnit, targetUnit, 0, &minimum, &maximum);
        texts.damage = WithStrikingTroops(FormatPreviewDamage(minimum, maximum, false), attacker->GetTroopCount());
        damageStat = attackerUnit->GetAttackStatName();
    }
    SmartPtr<CUnitStatType> statType;
    const EDefenceComparison result = CompareDamageStat(damageStat.c_str(), *targetUnit, 0, statType);
    DescribeAttackComparison(result, statType.Get(), spell, texts.comparison, texts.comparisonColour);

    // Casting a spell draws no counterattack in the preview. When this is false the counter texts
    // keep their defaults and the panel is hidden.
    texts.counterShown = spell == nullptr && WillCounterAttack(*attacker, *attackerUnit, *targetUnit, ranged);
    if (texts.counterShown) {
        SmartPtr<CUnitStatType> counterType;
        // The roles are swapped from here on: the target's attack stat is held against the
        // attacker's defences, and the target's chance and damage are reckoned against the
        // attacker.
        const EDefenceComparison counter =
            CompareDamageStat(targetUnit->GetAttackStatName().c_str(), *attackerUnit, 1, counterType);
        DescribeCounterComparison(counter, counterType.Get(), texts.counterComparison,
                                  texts.counterComparisonColour);
        texts.counterChance = FormatPreviewChance(double(CalcHitChance(targetUnit, attackerUnit, 0)));
        int32_t minimum = 0;
        int32_t maximum = 0;
        // Rolled as the counterattack it would be, with its multiplier.
        EstimateWeaponDamageRange(targetUnit, attackerUnit, 1, &minimum, &maximum);
        texts.counterDamage =
            WithStrikingTroops(FormatPreviewDamage(minimum, maximum, false), target->GetTroopCount());
    }
    return texts;
}

// Fills the context card and the two attack panels for the target. The attacker, the target and
// the target's hit points are remembered, so repeated calls over an unchanged target return early,
// and a target that has lost hit points gets new figures. ClearContextCard resets them.
void CTacticalWnd::ShowAttackPreview(CTacticalUnit* attacker, CTacticalUnit* target, CSpellDef* spell)
{
    if (attacker == nullptr || target == nullptr || attacker->GetWorldUnit() == nullptr ||
        target->GetWorldUnit() == nullptr) {
        return;
    }
    const int32_t attackerID = attacker->GetObjectID();
    const int32_t targetID = target->GetObjectID();
    const float targetHitPoints = float(target->GetHitPoints());
    if (attackerID == m_PreviewAttackerID && targetID == m_PreviewTargetID &&
        targetHitPoints == m_PreviewTargetHitPoints) {
        return;
    }
    // Remembered before the texts are built, so that a unit held against itself, which shows
    // nothing, is not reckoned again on the next call.
    m_PreviewAttackerID = attackerID;
    m_PreviewTargetID = targetID;
    m_PreviewTargetHitPoints = targetHitPoints;

    const SPreviewTexts texts = BuildAttackPreview(attacker, target, spell);
    if (!texts.contextShown) {
        // The selected unit over itself: nothing new to show.
        return;
    }
    m_PreviewTexts = texts;
    // The second argument says whether to hide, so false brings the frame back after
    // ClearContextCard has hidden it.
    HideControl(CONTROL_CONTEXT_CARD_FRAME, false, false);
    ShowContextCard(target, target->GetWorldUnit());
    // A friend shows its card alone: panels left from an enemy hovered
    // before would speak of another unit.
    HideControl(CONTROL_ATTACK_BACK, !texts.shown, false);
    // BuildAttackPreview leaves counterShown false for a friend, so this panel goes together with
    // the attack panel.
    HideControl(CONTROL_COUNTERATTACK_BACK, !texts.counterShown, false);
    if (!texts.shown) {
        return;
    }
    if (m_AttackMedallion != nullptr) {
        m_AttackMedallion->SetUnit(attacker->GetWorldUnit());
    }
    const char* chanceName = spell != nullptr ? "ResistChanceName" : "HitChanceName";
    SetControlText(CONTROL_ATTACK_CHANCE_TITLE, PreviewText(chanceName));
    SetControlText(CONTROL_ATTACK_CHANCE_VALUE, texts.chance.c_str());
    SetControlText(CONTROL_ATTACK_DAMAGE_VALUE, texts.damage.c_str());
    SetControlText(CONTROL_ATTACK_TITLE, texts.comparison.c_str());
    SetControlTextColor(CONTROL_ATTACK_TITLE, texts.comparisonColour);
    // The panel is hidden when there is no counterattack, so its old texts can stay until the next
    // one is filled in.
    if (texts.counterShown) {
        SetControlText(CONTROL_COUNTERATTACK_TITLE, texts.counterComparison.c_str());
        SetControlTextColor(CONTROL_COUNTERATTACK_TITLE, texts.counterComparisonColour);
        SetControlText(CONTROL_COUNTERATTACK_CHANCE_VALUE, texts.counterChance.c_str());
        SetControlText(CONTROL_COUNTERATTACK_DAMAGE_VALUE, texts.counterDamage.c_str());
    }
}

void CTacticalWnd::ShowContextCard(CTacticalUnit* target, CUnit* targetUnit)
{
    if (target == nullptr || targetUnit == nullptr) {
        return;
    }
    // The entries are matched to the fields of SUnitCardControls by position alone. Reordering the
    // struct without this list would send texts to the wrong controls.
    const SUnitCardControls card = {CONTROL_CONTEXT_TITLE_NAME,   CONTROL_CONTEXT_MEDALLION,
                                    CONTROL_ACTIVE_HP_TITLE5,     CONTROL_CONTEXT_HP_STATUS,
                                    CONTROL_CONTEXT_ATTACK_ICON,  CONTROL_CONTEXT_ATTACK_TITLE,
                                    CONTROL_CONTEXT_DEFENCE_TITLE};
    FillUnitCard(card, *target, *targetUnit);
    // The owner's faction colour: the factions give no colour of their own
    // by relation to the viewer.
    SetControlTintColor(CONTROL_CONTEXT_TITLE_TINT, PreviewOwnerColour(targetUnit->GetOwner()), false);
    if (m_ContextEffects != nullptr) {
        FillEffectList(target, m_ContextEffects);
    }
}

// Hides the card and both panels and forgets what they showed.
void CTacticalWnd::ClearContextCard()
{
    if (m_AttackMedallion != nullptr) {
        m_AttackMedallion->ClearImage();
    }
    if (m_ContextEffects != nullptr) {
        m_ContextEffects->RemoveAllEntries();
    }
    HideControl(CONTROL_CONTEXT_CARD_FRAME, true, false);
    HideControl(CONTROL_ATTACK_BACK, true, false);
    HideControl(CONTROL_COUNTERATTACK_BACK, true, false);
    // Without this reset, ShowAttackPreview would take the same pair with the same hit points for
    // already shown and return early, leaving the card hidden when the mouse comes back to the
    // unit.
    m_PreviewAttackerID = -1;
    m_PreviewTargetID = -1;
    m_PreviewTargetHitPoints = -1.0f;
    m_PreviewTexts = SPreviewTexts();
}

// Splits the attack of the whole unit among its troops: 48 with 4 troops gives "12x4". Fewer than
// two troops show the plain figure, which also keeps a count of 0 away from the division.
std::string CTacticalWnd::FormatCardAttack(float combinedAttack, int32_t troops)
{
    if (troops < 2) {
        return CUnit::FormatWholeNumberRoundedUp(combinedAttack);
    }
    const std::string perTroop = CUnit::FormatWholeNumberRoundedUp(combinedAttack / float(troops));
    return perTroop + "x" + std::to_string(troops);
}

// Hit points and troop count come from the battle unit, while name, portrait, icon and stats come
// from the world unit, so both must belong to the same unit.
void CTacticalWnd::FillUnitCard(const SUnitCardControls& controls, CTacticalUnit& unit, CUnit& worldUnit)
{
    if (MWin* title = GetControl(controls.title)) {
        const char* name = worldUnit.GetDisplayName();
        title->SetText(name != nullptr ? name : "");
    }
    // The portrait control may be a medallion box, which takes the unit itself, or another kind of
    // control, which gets a picture. The cast also gives null for a missing control, hence the
    // second lookup.
    if (auto* medallion = dynamic_cast<CMedallionBox*>(GetControl(controls.portrait))) {
        medallion->SetUnit(&worldUnit);
    } else if (GetControl(controls.portrait) != nullptr) {
        ShowUnitPortrait(*this, controls.portrait, &worldUnit, false, "CTacticalWnd");
    }
    const int32_t hitPoints = unit.GetHitPoints();
    const int32_t maximum = unit.GetMaxHitPoints();
    // The rounded numbers are temporary strings that live until the end of this statement.
    // Building the arguments beforehand in a variable of their own would leave their text pointers
    // dangling.
    const std::string points = FormatCheckedText(
        "unit card hit points", "%s/%s", "",
        {SFormatArg::Text(CUnit::FormatWholeNumberRoundedUp(float(hitPoints)).c_str()),
         SFormatArg::Text(CUnit::FormatWholeNumberRoundedUp(float(maximum)).c_str())});
    SetControlText(controls.hitPointText, points.c_str());
    SetControlValueAndRange(controls.hitPointBar, hitPoints, maximum, 1);
    // A unit without an icon name leaves the control's picture as it is.
    if (GetControl(controls.attackIcon) != nullptr && !worldUnit.GetAttackIcon().empty()) {
        SetPictureFrame(controls.attackIcon, worldUnit.GetAttackIcon().c_str(), false);
    }
    const float combinedAttack = worldUnit.GetUnitStat("UnitStat_CombinedAttack");
    const std::string attack = FormatCardAttack(combinedAttack, unit.GetTroopCount());
    SetControlText(controls.attackText, attack.c_str());
    SetControlText(controls.defenceText, worldUnit.FormatUnitStat("UnitStat_DefenseDisplay", nullptr).c_str());
}

// A control that the screen lacks is passed over, so callers need not test for it first.
void CTacticalWnd::SetControlText(uint32_t control, const char* text)
{
    if (MWin* window = GetControl(control)) {
        window->SetText(text);
    }
}
