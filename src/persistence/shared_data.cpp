#include "persistence/shared_data.h"

#include "engine/core/engine.h"
#include "engine/core/json.h"
#include "toolkit/pellix_encryption.h"

namespace cf::SharedData {

namespace {

struct SharedDataState {
  bool alreadyInit = false;
};

// The storage steps. A working store would keep `prefix` + key in the shared file, each value
// as its encrypted text; this one keeps nothing.

void Store(std::string_view /*key*/, const JSONPtr& /*encrypted*/) {}

std::string Read(std::string_view /*key*/) { return {}; }

}  // namespace

void Init() {
  Engine& engine = Engine::Current();
  SharedDataState& state = engine.Static<SharedDataState>();
  if (state.alreadyInit) return;
  state.alreadyInit = true;
  engine.Logger().Info(
      "Shared data won't work since we want to avoid to display a popup to the users");
}

void SetString(std::string_view key, std::string_view value) {
  Store(key, JSONNode::MakeString(PellixEncryption::Encrypt(value)));
}

std::optional<std::string> GetString(std::string_view key) {
  const std::string stored = Read(key);
  if (stored.empty()) return std::nullopt;
  return PellixEncryption::Decrypt(stored);
}

bool CanShareData() { return Engine::Current().Device().externalStorageWritable; }

}  // namespace cf::SharedData
