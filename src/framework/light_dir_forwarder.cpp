/*
 * Passes the direction on once, at the first frame, so later changes to the fields do not reach
 * the shader; without a renderer nothing happens.
 */
#include "framework/light_dir_forwarder.h"

namespace cf {

void LightDirForwarder::Describe(TypeBuilder<LightDirForwarder>& type) {
  type.Named("Framework.Utils.LightDirForwarder")
      .Base<Component>()
      .Field("renderer", &LightDirForwarder::renderer)
      .Field("lightDir", &LightDirForwarder::lightDir)
      .Field("light", &LightDirForwarder::light);
}

void LightDirForwarder::OnFirstFrame() {
  if (renderer) renderer->SetVector("_LightDir", {lightDir.x, lightDir.y, 0, 0});
}

}  // namespace cf
