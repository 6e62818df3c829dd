#pragma once

#include "engine/render/trail_renderer.h"

namespace cf::TrailRendererExtensions {

/// Starts the trail afresh, for an object that was just moved far: clears it and keeps it from
/// growing for one frame, then gives it back its time. Runs on the CoroutineHelper, so it ends
/// well also when the trail's own object is switched off meanwhile.
void Reset(Ref<TrailRenderer> trail);

}  // namespace cf::TrailRendererExtensions
