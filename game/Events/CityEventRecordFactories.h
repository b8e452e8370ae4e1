#pragma once

// Gives the rows of the city events their record factories, so that city
// events received from the network are rebuilt. Called by
// RegisterEventRecordFactories; the game thread, before any event is posted
// or received.
void RegisterCityEventRecordFactories();
