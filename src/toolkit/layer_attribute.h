#pragma once

namespace cf {

/// Marks an integer field as a layer number, for tools that offer a choice of layers in its
/// place: `.Field("groundLayer", &X::groundLayer, LayerAttribute{})`. The game itself ignores it.
struct LayerAttribute {};

}  // namespace cf
