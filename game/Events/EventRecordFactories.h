#pragma once

// Gives every row whose record class exists its factory, so that events of
// those rows can be rebuilt from bytes received from the network. Each record
// family adds its rows here when it is built. Called by the game centre's
// constructor; the game thread, before any event is posted or received.
void RegisterEventRecordFactories();
