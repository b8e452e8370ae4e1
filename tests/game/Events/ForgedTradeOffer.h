#pragma once

#include "engine/Core/SaveArchive.h"

#include <cstdint>

// One half of a deal as a test writes it, and its wire form written by hand,
// so that forged values reach the host as a cheating client would send them.
struct SForgedTradeOffer
{
    int32_t giver = -1;
    int32_t receiver = -1;
    const char* treaty = nullptr;
    int32_t iron = 0;
    int32_t unit = -1;
};

inline void WriteForgedTradeOffer(CSaveArchive& archive, const SForgedTradeOffer& offer)
{
    archive.WriteInt32(offer.giver);
    archive.WriteInt32(offer.receiver);
    archive.WriteInt32(offer.treaty != nullptr ? 1 : 0);
    if (offer.treaty != nullptr) {
        archive.WriteInt32(1);
        archive.WriteString(offer.treaty);
    }
    archive.WriteInt32(offer.unit >= 0 ? 1 : 0);
    if (offer.unit >= 0) {
        archive.WriteInt32(offer.unit);
    }
    archive.WriteInt32(0);   // techs
    archive.WriteInt32(0);   // cities
    archive.WriteInt32(offer.iron != 0 ? 1 : 0);
    if (offer.iron != 0) {
        archive.WriteString("Iron");
        archive.WriteInt32(offer.iron);
    }
    archive.WriteInt32(-1);
    archive.WriteInt32(-1);
    archive.WriteFloat(0.0f);
    archive.WriteInt32(0);   // war targets
    archive.WriteInt32(0);   // knowledge
}
