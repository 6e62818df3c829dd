/*
 * Makes, copies, reads and writes state behaviours through reflection, so that a subclass keeps
 * its own type and fields behind a base pointer. TypeOf finds the registered type of an instance,
 * Make builds a new one, and Self gives the address from which its fields are reached.
 * CopyBehaviour and the codec are put together from these three.
 */
#include "engine/animation/state_machine_behaviour.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/engine.h"

namespace cf {

namespace {

/// The reflected type of `behaviour` itself, not of its base.
const TypeInfo& TypeOf(const StateMachineBehaviour& behaviour, TypeRegistry& types) {
  // On a polymorphic reference typeid yields the type of the whole object, so a subclass that was
  // not registered ends in the throw below instead of being treated as its base.
  if (const TypeInfo* found = types.Find(std::type_index(typeid(behaviour)))) return *found;
  throw std::logic_error(std::string("a state behaviour type is not registered: ") +
                         typeid(behaviour).name());
}

/// A new instance of `type` seen as a behaviour, owning the whole object.
std::shared_ptr<StateMachineBehaviour> Make(const TypeInfo& type, TypeRegistry& types) {
  std::shared_ptr<void> made = type.Construct();
  auto* base = static_cast<StateMachineBehaviour*>(
      type.Upcast(made.get(), types.Get<StateMachineBehaviour>()));
  // The result shares ownership with `made` but points at the base part, which may lie at another
  // address. Releasing it therefore destroys the object as the type it was constructed as.
  return std::shared_ptr<StateMachineBehaviour>(std::move(made), base);
}

/// `behaviour` as a pointer to its own reflected type, as field addresses want it.
void* Self(const StateMachineBehaviour& behaviour) {
  // A dynamic_cast to void* gives the start of the most derived object, whereas the base pointer
  // may point inside it.
  return dynamic_cast<void*>(const_cast<StateMachineBehaviour*>(&behaviour));
}

}  // namespace

void StateMachineBehaviour::Describe(TypeBuilder<StateMachineBehaviour>& type) {
  type.Named("Engine.StateMachineBehaviour");
}

// Empty defaults let a subclass override just the callbacks it needs.
void StateMachineBehaviour::OnStateEnter(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateUpdate(Animator&, const AnimatorStateInfo&, int) {}
void StateMachineBehaviour::OnStateExit(Animator&, const AnimatorStateInfo&, int) {}

std::shared_ptr<StateMachineBehaviour> CopyBehaviour(const StateMachineBehaviour& behaviour,
                                                     TypeRegistry& types) {
  const TypeInfo& type = TypeOf(behaviour, types);
  std::shared_ptr<StateMachineBehaviour> copy = Make(type, types);
  CopyContext same;
  CopyRecordFields(type, Self(*copy), Self(behaviour), same);
  return copy;
}

void ValueCodec<std::shared_ptr<StateMachineBehaviour>>::Read(
    std::shared_ptr<StateMachineBehaviour>& value, const JSONNode& json, ReadContext& context) {
  TypeRegistry& types = context.types;
  // These checks count on Fail not returning, since the code after each one uses what it checked.
  if (!json.IsObject())
    context.Fail(json, "expected an object with the \"type\" of a state behaviour and its fields");
  const JSONPtr named = json.Get("type");
  if (!named || !named->IsString())
    context.Fail(named ? *named : json, "expected the full name of a state behaviour \"type\"");
  const TypeInfo* type = types.Find(named->Value());
  if (!type) context.Fail(*named, fmt::format("no type is named '{}'", named->Value()));
  if (!type->IsA(types.Get<StateMachineBehaviour>()) || !type->IsConstructible())
    context.Fail(*named,
                 fmt::format("{} is no state behaviour that can be made", type->FullName()));
  value = Make(*type, types);
  void* self = Self(*value);
  for (const auto& [key, field] : json.AsObject()->Entries()) {
    // The key was used above to choose the type, so a behaviour's own field cannot be read under
    // this name.
    if (key == "type") continue;
    const TypeInfo* declaredBy = nullptr;
    const FieldInfo* info = type->FindField(key, &declaredBy);
    if (!info) context.Fail(*field, fmt::format("{} has no field '{}'", type->FullName(), key));
    // The field may belong to a base type, so the object's address is first moved to the part that
    // declares it.
    info->type->Read(info->In(type->Upcast(self, *declaredBy)), *field, context);
  }
}

JSONPtr ValueCodec<std::shared_ptr<StateMachineBehaviour>>::Write(
    const std::shared_ptr<StateMachineBehaviour>& value, WriteContext& context) {
  if (!value) return JSONNode::MakeNull();
  // The registry is the current engine's here and in Copy, while Read takes the one in its
  // context.
  const TypeInfo& type = TypeOf(*value, Engine::Current().Types());
  auto object = MakeJSONObject();
  object->Set("type", JSONNode::MakeString(type.FullName()));
  const std::shared_ptr<JSONObject> fields = WriteRecordFields(type, Self(*value), context);
  for (const auto& [key, field] : fields->Entries()) object->Set(key, field);
  return object;
}

void ValueCodec<std::shared_ptr<StateMachineBehaviour>>::Copy(
    std::shared_ptr<StateMachineBehaviour>& to, const std::shared_ptr<StateMachineBehaviour>& from,
    CopyContext& context) {
  if (!from) {
    to.reset();
    return;
  }
  TypeRegistry& types = Engine::Current().Types();
  const TypeInfo& type = TypeOf(*from, types);
  // A new instance is made, so the two pointers never share a behaviour and its per-animator
  // state. The caller's context is passed on, where CopyBehaviour starts a fresh one.
  to = Make(type, types);
  CopyRecordFields(type, Self(*to), Self(*from), context);
}

}  // namespace cf
