/*
 * Puts the current city's name on a text, once at init and again whenever the level manager
 * reports a loaded level.
 */
#include "ui/screens/city_name_label.h"

#include "game/levels/level_manager.h"

namespace cf {

void CityNameLabel::Describe(TypeBuilder<CityNameLabel>& type) {
  type.Named("UI.CityNameLabel")
      .Base<IOCBehaviour>()
      .Field("levelManager", &CityNameLabel::levelManager, Dependency{})
      .Field("text", &CityNameLabel::text);
}

void CityNameLabel::DOInit() {
  if (!text) text = GetComponent<Text>();
  if (!levelManager) return;
  levelManager->levelLoadedEvent.AddOnce(this, &CityNameLabel::Show);
  // A level may have loaded before the handler was added, so its name is fetched now.
  Show();
}

void CityNameLabel::DoDestroy() {
  if (levelManager) levelManager->levelLoadedEvent.Remove(this, &CityNameLabel::Show);
}

void CityNameLabel::Show() {
  Ref<game::CityData> city = levelManager ? levelManager->CurrentLevel() : nullptr;
  if (text && city) text->SetText(city->cityName);
}

}  // namespace cf
