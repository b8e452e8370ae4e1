#include "game/Screens/InfoCards/InfoCardToolTipBase.h"

#include "game/World/IWorldClearListener.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace
{
// Numbers handed out to the objects named in card keys, for the run. A key
// stays the same while its object lives; an address used again by a later
// object gets the same number, which only makes a rebuilt card count as the
// same card as the one it replaced.
std::unordered_map<const void*, uint32_t>& GetObjectSerials()
{
    static std::unordered_map<const void*, uint32_t> serials;
    return serials;
}

// The cards alive now, to be told when the world clears. Main thread only.
std::vector<CInfoCardToolTipBase*>& GetLiveCards()
{
    static std::vector<CInfoCardToolTipBase*> cards;
    return cards;
}

class CInfoCardWorldClearListener : public IWorldClearListener
{
public:
    void OnDropGameMessageData() override { DropInfoCardGameObjects(); }
};

uint8_t ComponentToByte(float component)
{
    if (component >= 1.0f) {
        return 255;
    }
    if (component <= 0.0f) {
        return 0;
    }
    return uint8_t(component * 255.0f + 0.5f);
}
} // namespace

CInfoCardToolTipBase::CInfoCardToolTipBase(int32_t cardKind)
    : CToolTipData(TOOLTIP_WINDOW_INFO_CARD), m_CardKind(cardKind)
{
    // The card window places itself by the card's placement: the manager
    // hands it the point unmoved.
    SetExactPlacement(true);
    GetLiveCards().push_back(this);
}

CInfoCardToolTipBase::CInfoCardToolTipBase(const CInfoCardToolTipBase& other)
    : CToolTipData(other),
      m_CardKind(other.m_CardKind),
      m_AnchoredToTile(other.m_AnchoredToTile),
      m_ExplicitX(other.m_ExplicitX),
      m_ExplicitY(other.m_ExplicitY),
      m_Placement(other.m_Placement),
      m_FixedWidth(other.m_FixedWidth),
      m_FixedHeight(other.m_FixedHeight),
      m_RefreshOnce(other.m_RefreshOnce)
{
    GetLiveCards().push_back(this);
}

CInfoCardToolTipBase::~CInfoCardToolTipBase()
{
    std::vector<CInfoCardToolTipBase*>& cards = GetLiveCards();
    const auto found = std::find(cards.rbegin(), cards.rend(), this);
    if (found != cards.rend()) {
        cards.erase(std::next(found).base());
    }
}

bool CInfoCardToolTipBase::IsSameToolTip(const CToolTipData* other) const
{
    const auto* card = dynamic_cast<const CInfoCardToolTipBase*>(other);
    const bool same = CToolTipData::IsSameToolTip(other) && (card == nullptr || card->m_RefreshOnce == 0);
    if (!same && card != nullptr) {
        card->m_RefreshOnce = 0;
    }
    return same;
}

void DropInfoCardGameObjects()
{
    // A card's drop may release another card (a unit holding nothing of
    // the kind today, but cheap to allow): walk a copy.
    const std::vector<CInfoCardToolTipBase*> cards = GetLiveCards();
    for (CInfoCardToolTipBase* card : cards) {
        const std::vector<CInfoCardToolTipBase*>& live = GetLiveCards();
        if (std::find(live.begin(), live.end(), card) != live.end()) {
            card->DropGameObjects();
        }
    }
}

void InstallInfoCardWorldClearListener()
{
    static CInfoCardWorldClearListener listener;
    AddWorldClearListener(&listener);
}

void CInfoCardToolTipBase::GetTitleTintColor(float colour[4]) const
{
    colour[0] = 0.0f;
    colour[1] = 0.0f;
    colour[2] = 0.0f;
    colour[3] = 1.0f;
}

void CInfoCardToolTipBase::GetAnchorTile(int32_t& /*tileX*/, int32_t& /*tileY*/, int32_t& /*isTactical*/) const {}

uint32_t GetInfoCardObjectSerial(const void* object)
{
    if (object == nullptr) {
        return 0;
    }
    std::unordered_map<const void*, uint32_t>& serials = GetObjectSerials();
    const auto found = serials.find(object);
    if (found != serials.end()) {
        return found->second;
    }
    const uint32_t serial = uint32_t(serials.size()) + 1;
    serials.emplace(object, serial);
    return serial;
}

uint32_t InfoCardColourToARGB(float red, float green, float blue, float alpha)
{
    return uint32_t(ComponentToByte(alpha)) << 24 | uint32_t(ComponentToByte(red)) << 16 |
           uint32_t(ComponentToByte(green)) << 8 | uint32_t(ComponentToByte(blue));
}
