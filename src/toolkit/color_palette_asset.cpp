/*
 * Keeps two levels of parallel lists in step: the asset's material names and materials, and each
 * save's names and colours. Names tie the two levels together, so a save may hold its entries in
 * another order than the asset. Adding or removing a material on the asset is passed on to the
 * saves, while applying a save walks the asset's list and looks each name up in the save. The
 * selection is a plain index, checked against the saves before it is used.
 */
#include "toolkit/color_palette_asset.h"

#include <fmt/format.h>

#include <algorithm>
#include <iterator>

#include "engine/core/engine.h"

namespace cf {

namespace {

/// The index of `name` in `names`, or -1.
int IndexOf(const std::vector<std::string>& names, std::string_view name) {
  // A linear search that gives the first match, so a name listed twice resolves to its earlier
  // entry.
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? -1 : static_cast<int>(std::distance(names.begin(), found));
}

}  // namespace

void ColorPaletteAsset::ColorPaletteSave::Describe(TypeBuilder<ColorPaletteSave>& type) {
  type.Named("Drune.ColorPaletteAsset.ColorPaletteSave")
      .Field("name", &ColorPaletteSave::name)
      .Field("materialNames", &ColorPaletteSave::materialNames)
      .Field("materialColors", &ColorPaletteSave::materialColors);
}

void ColorPaletteAsset::ColorPaletteSave::AddMaterial(const std::string& materialName,
                                                      glm::vec4 color) {
  // Leaving early keeps the stored colour; appending again would hide the new one behind the first
  // match.
  if (IndexOf(materialNames, materialName) >= 0) return;
  materialNames.push_back(materialName);
  materialColors.push_back(color);
}

void ColorPaletteAsset::ColorPaletteSave::RemoveMaterial(std::string_view materialName) {
  const int index = IndexOf(materialNames, materialName);
  if (index < 0) return;
  materialNames.erase(materialNames.begin() + index);
  // Both lists are public fields, so the colours may be fewer than the names. With 3 names and 2
  // colours, removing index 2 drops only the name, while removing index 0 drops the first entry of
  // both.
  if (index < static_cast<int>(materialColors.size()))
    materialColors.erase(materialColors.begin() + index);
}

glm::vec4 ColorPaletteAsset::ColorPaletteSave::ColorOf(std::string_view materialName) const {
  const int index = IndexOf(materialNames, materialName);
  // A listed name without a colour counts as unlisted: index 2 with 2 colours gives white.
  return index >= 0 && index < static_cast<int>(materialColors.size())
             ? materialColors[static_cast<size_t>(index)]
             : glm::vec4(1);
}

void ColorPaletteAsset::Describe(TypeBuilder<ColorPaletteAsset>& type) {
  type.Named("Drune.ColorPaletteAsset")
      .Base<Asset>()
      .Field("selectedSave", &ColorPaletteAsset::selectedSave)
      .Field("materialNames", &ColorPaletteAsset::materialNames)
      .Field("materials", &ColorPaletteAsset::materials)
      .Field("saves", &ColorPaletteAsset::saves)
      .Method("DuplicateCurrentSave", &ColorPaletteAsset::DuplicateCurrentSave)
      .Method("DeleteCurrentSave", &ColorPaletteAsset::DeleteCurrentSave)
      .Method("ApplyCurrentSave", &ColorPaletteAsset::ApplyCurrentSave)
      .Method("Validate", &ColorPaletteAsset::Validate);
}

void ColorPaletteAsset::AddMaterial(const Ref<Material>& material) {
  const Material* own = material.Get();
  // The name is copied into the list here and serves as the key from then on. A second material of
  // the same name is not added.
  if (!own || IndexOf(materialNames, own->Name()) >= 0) return;
  materialNames.push_back(own->Name());
  materials.push_back(material);
  // A save that already has the name keeps its own colour.
  for (ColorPaletteSave& save : saves) save.AddMaterial(own->Name());
}

bool ColorPaletteAsset::RemoveMaterial(std::string_view materialName) {
  const int index = IndexOf(materialNames, materialName);
  if (index < 0) return false;
  materialNames.erase(materialNames.begin() + index);
  if (index < static_cast<int>(materials.size())) materials.erase(materials.begin() + index);
  // Each save is searched by name, since its index for the material may differ from the asset's.
  for (ColorPaletteSave& save : saves) save.RemoveMaterial(materialName);
  return true;
}

void ColorPaletteAsset::CreateSave(const std::string& saveName, glm::vec4 color) {
  ColorPaletteSave save;
  save.name = saveName;
  for (const std::string& materialName : materialNames) save.AddMaterial(materialName, color);
  saves.push_back(std::move(save));
}

void ColorPaletteAsset::DuplicateCurrentSave() {
  if (!Selects(selectedSave)) return;
  // Clone makes a separate copy before the list grows, so a reallocation cannot disturb the
  // source. With 3 saves and 1 selected, the copy lands at index 3 and becomes the selection; no
  // material changes colour until a save is applied.
  saves.push_back(saves[static_cast<size_t>(selectedSave)].Clone());
  selectedSave = static_cast<int>(saves.size()) - 1;
}

void ColorPaletteAsset::DeleteCurrentSave() {
  if (!Selects(selectedSave)) return;
  saves.erase(saves.begin() + selectedSave);
  // After the last save is deleted, 0 selects nothing until a new save exists.
  selectedSave = 0;
}

void ColorPaletteAsset::ApplyCurrentSave() { ApplySave(selectedSave); }

void ColorPaletteAsset::ApplySave(int index) {
  if (Selects(index)) ApplySave(saves[static_cast<size_t>(index)]);
}

void ColorPaletteAsset::ApplySave(std::string_view saveName) {
  for (const ColorPaletteSave& save : saves)
    if (save.name == saveName) {
      // Stops at the first match, so a duplicate, which keeps its source's name, is reached by
      // index only.
      ApplySave(save);
      return;
    }
}

void ColorPaletteAsset::ApplySave(const ColorPaletteSave& save) {
  for (size_t i = 0; i < materialNames.size(); ++i) {
    // A material list shorter than the names and an empty reference both end up as null here.
    Material* material = i < materials.size() ? materials[i].Get() : nullptr;
    if (!material) {
      Engine::Current().Logger().Info(fmt::format(
          "Color Palette: Material `{}` is null, can't apply color.", materialNames[i]));
      continue;
    }
    material->SetColor(save.ColorOf(materialNames[i]));
  }
}

Ref<Material> ColorPaletteAsset::GetMaterial(std::string_view materialName) const {
  // An unlisted name becomes -1, which the index overload turns into null.
  return GetMaterial(IndexOf(materialNames, materialName));
}

Ref<Material> ColorPaletteAsset::GetMaterial(int index) const {
  return index >= 0 && index < static_cast<int>(materials.size())
             ? materials[static_cast<size_t>(index)]
             : nullptr;
}

ColorPaletteAsset::ColorPaletteSave* ColorPaletteAsset::GetCurrentSave() {
  if (saves.empty()) Validate();
  // The pointer leads into the saves list, so it holds only until saves are added or removed.
  return Selects(selectedSave) ? &saves[static_cast<size_t>(selectedSave)] : nullptr;
}

void ColorPaletteAsset::Validate() {
  if (saves.empty()) CreateSave("White");
  // Checked after the save is made: from an empty list, a selection of 0 is now valid and nothing
  // is applied, while a selection of 5 applies the new save.
  if (!Selects(selectedSave)) ApplySave(0);
}

}  // namespace cf
