/*
 * Keeps a text showing the current city's name, written at init and on each level load the manager
 * reports.
 */
#include "ui/screens/city_ui.h"

#include "game/levels/level_manager.h"

namespace cf {

void CityUI::Describe(TypeBuilder<CityUI>& type) {
  type.Named("UI.CityUI")
      .Base<IOCBehaviour>()
      .Field("levelManager", &CityUI::levelManager, Dependency{})
      .Field("cityText", &CityUI::cityText);
}

void CityUI::DOInit() {
  if (!cityText) cityText = GetComponent<Text>();
  if (!levelManager) return;
  levelManager->levelLoadedEvent.AddOnce(this, &CityUI::Show);
  Show();
}

void CityUI::DoDestroy() {
  if (levelManager) levelManager->levelLoadedEvent.Remove(this, &CityUI::Show);
}

void CityUI::Show() {
  Ref<game::CityData> city = levelManager ? levelManager->CurrentLevel() : nullptr;
  // With no current city the text keeps what it showed before instead of going blank.
  if (cityText && city) cityText->SetText(city->cityName);
}

}  // namespace cf
