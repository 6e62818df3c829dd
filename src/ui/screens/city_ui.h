#pragma once

#include "engine/ui/text.h"
#include "startup/injection.h"

namespace cf {

namespace game {
class LevelManager;
}

/// Shows the name of the city about to be played, on its object's text, each time a city loads.
class CityUI final : public IOCBehaviour {
 public:
  static void Describe(TypeBuilder<CityUI>& type);

  Ref<game::LevelManager> levelManager;
  Ref<Text> cityText;  ///< Its object's own.

 protected:
  void DOInit() override;
  void DoDestroy() override;

 private:
  void Show();
};

}  // namespace cf
