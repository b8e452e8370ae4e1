/*
 * Gives the loop and ease events empty bodies, so a handler overrides just those it needs and
 * ignores the rest.
 */
#include "engine/Animation/IAnimationController.h"

void IAnimationControllerListenerHandler::OnLoopOverflow(IAnimationController*, float, uint32_t) {}

void IAnimationControllerListenerHandler::OnLoopUnderflow(IAnimationController*, float, uint32_t) {}

void IAnimationControllerListenerHandler::OnEasedIn(IAnimationController*, float) {}

void IAnimationControllerListenerHandler::OnEasedOut(IAnimationController*, float) {}
