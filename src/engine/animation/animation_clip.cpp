/*
 * Describes clips and their bindings to the reflection system under fixed names, and gives helpers
 * for naming a clip and for building one in code.
 */
#include "engine/animation/animation_clip.h"

namespace cf {

void AnimationClipBinding::Describe(TypeBuilder<AnimationClipBinding>& type) {
  type.Named("Engine.AnimationClipBinding")
      .Field("path", &AnimationClipBinding::path)
      .Field("property", &AnimationClipBinding::property)
      .Field("curve", &AnimationClipBinding::curve);
}

void AnimationClip::Describe(TypeBuilder<AnimationClip>& type) {
  type.Named("Engine.AnimationClip")
      .Base<Asset>()
      .Field("length", &AnimationClip::length)
      .Field("loop", &AnimationClip::loop)
      .Field("bindings", &AnimationClip::bindings);
}

std::string_view AnimationClip::ClipName() const {
  std::string_view name = Name();
  const size_t slash = name.rfind('/');
  // "animations/ui/intro" gives "intro", and a name without a slash is returned whole. The result
  // is a view, not a copy.
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

AnimationClip& AnimationClip::Bind(std::string path, std::string property, AnimationCurve curve) {
  // Bindings are appended unchecked, so a repeated path and property adds a second entry.
  bindings.push_back({std::move(path), std::move(property), std::move(curve)});
  return *this;
}

}  // namespace cf
