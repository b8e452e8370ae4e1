#pragma once

// The game's definitions, read once per process from the repository's data
// folder as the headless game reads them, for the targets whose readers
// look names up in them. The user folder is first pointed into the scratch
// folder (FuzzScratchFiles.h), so that what the readers look for or write
// there is the run's own and never the developer's. The run stops when the
// definitions cannot be read: every input would then test nothing. With
// SUNDERMOOR_FUZZ_LOG set, the game's log is written to that file, to see
// what the readers made of an input; a fuzzing run leaves it unset, as
// each line costs a file opened.
//
// Threads: the fuzzing thread only.
void LoadFuzzDefinitionsOnce();
