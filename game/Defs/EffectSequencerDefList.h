#pragma once

#include <memory>

class IDataDefTypeList;

// The definition type list of "EffectSequencer" over the engine's sequencer
// registry (engine/EffectSequencerRegistry.h): the factory's step is
// GetOrCreateEffectSequencer, the type's block of the all-definitions stream
// is the registry's save-all and load-all, the destroy pass clears the
// registry, and replacing the contents sets the registered sequencers aside.
std::unique_ptr<IDataDefTypeList> CreateEffectSequencerDefList();
