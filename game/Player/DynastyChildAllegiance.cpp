// Which player a newborn of two houses will serve once grown.

#include "game/Player/DynastyMember.h"

#include "engine/Core/RandomHelpers.h"
#include "game/Defs/GlobalDefs.h"
#include "game/Defs/OrvaneDefs.h"
#include "game/World/World.h"

namespace
{
// Without loaded rules the chance is 0.67, so about two rolls in three change the allegiance.
float ChanceToChangeAllegiance()
{
    const COrvaneDefs* defs = GetGlobalDefs();
    return defs != nullptr ? defs->Dynasty_ChanceToChangeAllegiance : 0.67f;
}

// Each other existing child of the mother, for the check.
template <class Check>
bool EveryOtherChild(const CWorld& world, const CDynastyMember& mother, int32_t childId, Check check)
{
    // Siblings the world does not know are skipped, and with no sibling left to check the answer
    // is true. An only child therefore passes both tests below, and the order in which the caller
    // asks them decides.
    for (int32_t siblingId : mother.GetChildIDs()) {
        if (siblingId == childId) {
            continue;
        }
        CDynastyMember* sibling = world.GetDynastyMemberByID(siblingId);
        if (sibling == nullptr) {
            continue;
        }
        // The result is kept so that the sibling's reference can be released before either way out
        // of the loop.
        const bool passes = check(*sibling);
        sibling->Release();
        if (!passes) {
            return false;
        }
    }
    return true;
}

// No sibling (an adult by its player, a child by its destined player)
// goes to the mother's player.
bool HasNoSiblingForMothersPlayer(const CWorld& world, const CDynastyMember& mother, int32_t childId)
{
    // With the mother at player 1, an adult sibling serving 2 and a child destined for 2 give
    // true; one child destined for 1 gives false.
    return EveryOtherChild(world, mother, childId, [&](const CDynastyMember& sibling) {
        const int32_t side = sibling.IsChild() ? sibling.GetDestinedPlayer() : sibling.GetPlayer();
        return side != mother.GetPlayer();
    });
}

// Every sibling (a child by its player, an adult by its destined player)
// matches the mother's player.
bool AreAllSiblingsWithMothersPlayer(const CWorld& world, const CDynastyMember& mother, int32_t childId)
{
    return EveryOtherChild(world, mother, childId, [&](const CDynastyMember& sibling) {
        const int32_t side = sibling.IsChild() ? sibling.GetPlayer() : sibling.GetDestinedPlayer();
        return side == mother.GetPlayer();
    });
}
} // namespace

void CDynastyMember::ChooseChildAllegiance(const CWorld& world)
{
    // The lambda runs only when a roll is needed, so a case settled by the siblings draws nothing
    // from the generator.
    ChooseChildAllegiance(world, [] { return RandomFloatInRange(0.0f, 1.0f); });
}

void CDynastyMember::ChooseChildAllegiance(const CWorld& world, const std::function<float()>& uniform)
{
    // The child stays with its present player unless the roll below moves it, also when a parent
    // is missing.
    m_DestinedPlayer = m_Player;
    CDynastyMember* mother = world.GetDynastyMemberByID(m_MotherID);
    CDynastyMember* father = world.GetDynastyMemberByID(m_FatherID);
    if (mother != nullptr && father != nullptr) {
        // For a child of player 1, a father from home player 2 makes other 2. If he is from 1 too,
        // the mother's home player is taken; if that is also 1, there is no second house and no
        // roll.
        int32_t other = father->GetHomePlayer();
        if (other == m_Player) {
            other = mother->GetHomePlayer();
        }
        if (other != m_Player) {
            const float chance = ChanceToChangeAllegiance();
            const std::vector<int32_t>& siblings = mother->GetChildIDs();
            // With a cap of 4 and the mother's list at 5, 7, 9, 12, only the child with id 12
            // counts as the last.
            const bool lastChild = int32_t(siblings.size()) == m_MaxChildren && !siblings.empty() &&
                                   siblings.back() == m_ID;
            float roll = 0.0f;
            if (lastChild && HasNoSiblingForMothersPlayer(world, *mother, m_ID)) {
                // The comparison below is strict, so a roll equal to the chance keeps the child
                // with its present player.
                roll = chance;
            } else if (lastChild && AreAllSiblingsWithMothersPlayer(world, *mother, m_ID)) {
                roll = 0.0f;
            } else {
                roll = uniform();
            }
            // At a chance of 0.67 a roll of 0.5 sends the child to the other player and a roll of
            // 0.8 does not.
            if (chance > roll) {
                m_DestinedPlayer = other;
            }
        }
    }
    if (mother != nullptr) {
        mother->Release();
    }
    if (father != nullptr) {
        father->Release();
    }
}
