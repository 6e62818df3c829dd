#pragma once

#include <glm/vec4.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset.h"
#include "engine/render/material.h"

namespace cf {

/// Named sets of colours for a list of shared materials: applying a set gives each listed
/// material its colour from the set (white when the set lacks it). Main thread.
class ColorPaletteAsset final : public Asset {
 public:
  /// One named set: a colour for each material name, in parallel lists.
  struct ColorPaletteSave {
    static void Describe(TypeBuilder<ColorPaletteSave>& type);

    /// Appends the name with the colour, unless the name is listed already.
    void AddMaterial(const std::string& materialName, glm::vec4 color = glm::vec4(1));
    /// Removes the name and its colour, when listed.
    void RemoveMaterial(std::string_view materialName);
    /// A save of the same name with copies of both lists.
    ColorPaletteSave Clone() const { return *this; }
    /// The colour for the name; white when it is not listed.
    glm::vec4 ColorOf(std::string_view materialName) const;

    std::string name;
    std::vector<std::string> materialNames;
    std::vector<glm::vec4> materialColors;
  };

  static void Describe(TypeBuilder<ColorPaletteAsset>& type);

  /// Lists the material under its name, with white in every save; a name listed already is left
  /// alone, as is a null material.
  void AddMaterial(const Ref<Material>& material);
  /// Takes the material of that name out of the list and out of every save; false when unlisted.
  bool RemoveMaterial(std::string_view materialName);
  /// Appends a save of that name, with every listed material in `color`.
  void CreateSave(const std::string& saveName, glm::vec4 color = glm::vec4(1));
  /// Appends a copy of the selected save and selects it.
  void DuplicateCurrentSave();
  /// Removes the selected save and selects the first.
  void DeleteCurrentSave();

  void ApplyCurrentSave();
  void ApplySave(int index);
  /// Applies the first save of that name.
  void ApplySave(std::string_view saveName);
  /// Gives each listed material its colour of `save`; a missing material is logged and skipped.
  void ApplySave(const ColorPaletteSave& save);

  std::vector<ColorPaletteSave>& GetSaves() { return saves; }
  const std::vector<std::string>& GetMaterialNames() const { return materialNames; }
  const std::vector<Ref<Material>>& GetMaterials() const { return materials; }
  /// The listed material of that name, or null.
  Ref<Material> GetMaterial(std::string_view materialName) const;
  /// The listed material at `index`, or null outside the list.
  Ref<Material> GetMaterial(int index) const;
  /// The selected save, validating the asset first when it has none; null while the selection
  /// lies outside the saves.
  ColorPaletteSave* GetCurrentSave();

  /// Sets the asset right after its values were edited: with no save, one named "White" is made;
  /// with the selection outside the saves, the first save is applied (the selection stays).
  void Validate();

  int selectedSave = 0;
  std::vector<std::string> materialNames;
  std::vector<Ref<Material>> materials;  ///< Parallel to materialNames.
  std::vector<ColorPaletteSave> saves;

 private:
  bool Selects(int index) const { return index >= 0 && index < static_cast<int>(saves.size()); }
};

}  // namespace cf
