#pragma once

#include "engine/BasicGameObjectFunctor.h"

class CSectorMapper;

// Whether each object stands where the view shows it: applied to a game
// object, the functor has it test its place against the view and its sight
// for the local player (CBasicGameObject::UpdateOnScreenFlag), which sets
// its on-screen and in-view flags.
//
// Threads: game thread.
class CCheckIsObjectVisibleFunctor : public IBasicGameObjectBaseFunctor
{
public:
    void Visit(CBasicGameObject* object) override;
};

// The functor over every object of the mapper, each kind and owner. The
// objects are collected first and visited outside the mapper's locks, since
// an object's sight test asks the mapper again. Nothing without a mapper.
void RefreshObjectVisibility(CSectorMapper* mapper);
