#pragma once

// Gives the world's event rows their record factories, so that world events
// received from the network can be rebuilt. Called from
// RegisterEventRecordFactories; the game thread, before any event is posted
// or received.
void RegisterWorldEventRecordFactories();
