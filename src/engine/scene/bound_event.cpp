/*
 * Carries the calls that content binds to an event through their whole life: read from JSON,
 * written back, copied with their component and invoked. Reading does all the checking: it
 * resolves the receiver, finds the method and settles where the arguments come from, so that
 * invoking needs no lookup by name. Each call then takes its arguments from one of two sources,
 * the values fixed in content or those of the event. Failures while reading go to the context with
 * the JSON node at fault, while exceptions during a call are logged and do not reach the code that
 * raised the event.
 */
#include "engine/scene/bound_event.h"

#include <fmt/format.h>

namespace cf::detail {

namespace {

constexpr std::string_view kCallKeys[] = {"target", "component", "method", "args"};

// Gives "(A, B)" for two parameters and "()" for none, for use in error messages.
std::string ParameterList(std::span<const ValueType* const> parameters) {
  std::string list;
  for (const ValueType* parameter : parameters)
    list += (list.empty() ? "" : ", ") + parameter->Name();
  return "(" + list + ")";
}

// Compares the C++ types one by one without conversions, so an event passing an int does not fit a
// method taking a float. Two empty lists match.
bool TakesExactly(const MethodInfo& method, std::span<const std::type_index> types) {
  if (method.parameters.size() != types.size()) return false;
  for (size_t i = 0; i < types.size(); ++i)
    if (method.parameters[i]->CppType() != types[i]) return false;
  return true;
}

std::string EventArgumentList(std::span<const std::type_index> types) {
  return types.size() == 1 ? "1 argument" : fmt::format("{} arguments", types.size());
}

// Works in the order receiver, method, arguments, since each step needs the one before. The code
// after a failed check uses what was checked, so it relies on `Fail` not returning.
BoundCall ReadCall(const JSONNode& json, ReadContext& context,
                   std::span<const std::type_index> eventArguments) {
  if (!json.IsObject()) context.Fail(json, "expected a call: {\"target\", \"method\", ...}");
  for (const auto& [key, value] : json.AsObject()->Entries())
    if (std::find(std::begin(kCallKeys), std::end(kCallKeys), key) == std::end(kCallKeys))
      context.Fail(*value, fmt::format("a call has no key '{}' (it has target, component, "
                                       "method and args)",
                                       key));
  const JSONPtr target = json.Get("target");
  const JSONPtr methodName = json.Get("method");
  if (!target) context.Fail(json, "a call needs a \"target\"");
  if (!methodName) context.Fail(json, "a call needs a \"method\"");
  TypeRegistry& types = context.types;

  BoundCall call;
  // The target is resolved as a scene object even when a component is meant; the component is then
  // searched on that object.
  auto* object =
      static_cast<SceneObject*>(context.ResolveReference(*target, types.Get<SceneObject>()).Get());
  if (!object) context.Fail(*target, "a call needs a target object");
  const TypeInfo* receiverType = &types.Get<SceneObject>();
  call.receiver = Ref<Object>(object);
  if (const JSONPtr componentName = json.Get("component")) {
    if (!componentName->IsString()) context.Fail(*componentName, "expected a component type name");
    receiverType = types.Find(componentName->Value());
    if (!receiverType)
      context.Fail(*componentName, fmt::format("no type is named '{}'", componentName->Value()));
    if (!receiverType->IsA(types.Get<Component>()))
      context.Fail(*componentName,
                   fmt::format("{} is no component type", receiverType->FullName()));
    // Cleared so that the test after the loop can tell whether a component was found. The first
    // living match is taken, and a base type name also matches a derived component.
    call.receiver = nullptr;
    for (const Ref<Component>& component : object->Components())
      if (component && component->IsAlive() && component->Type().IsA(*receiverType)) {
        call.receiver = Ref<Object>(component.Get());
        break;
      }
    if (!call.receiver)
      context.Fail(*componentName,
                   fmt::format("'{}' has no {}", object->Path(), receiverType->FullName()));
  }

  if (!methodName->IsString()) context.Fail(*methodName, "expected a method name");
  // The method may come from a base of the receiver's type; `declaredBy` keeps which one, for the
  // pointer conversion in `InvokeBoundCalls`.
  call.method = receiverType->FindMethod(methodName->Value(), &call.declaredBy);
  if (!call.method)
    context.Fail(*methodName, fmt::format("{} has no method '{}'", receiverType->FullName(),
                                          methodName->Value()));
  const MethodInfo& method = *call.method;
  const std::string called = fmt::format("{}.{}", receiverType->FullName(), method.name);

  // Given "args" win over the event's own arguments, even where those would fit, and their count
  // must equal the parameter count.
  if (const JSONPtr args = json.Get("args")) {
    if (!args->IsArray()) context.Fail(*args, "expected a list of arguments");
    if (args->Count() != method.parameters.size())
      context.Fail(*args, fmt::format("{} takes {}, not {} arguments", called,
                                      ParameterList(method.parameters), args->Count()));
    for (size_t i = 0; i < method.parameters.size(); ++i) {
      // The parameter's type makes the storage and reads into it, so `fixed[i]` holds a value of
      // the type of `parameters[i]`. Writing and copying rely on that pairing.
      std::shared_ptr<void> value = method.parameters[i]->New();
      if (!value) context.Fail((*args)[i], "this argument cannot be given in content");
      method.parameters[i]->Read(value.get(), (*args)[i], context);
      call.fixed.push_back(std::move(value));
    }
  } else if (TakesExactly(method, eventArguments)) {
    // Stays false for an event without arguments, where the empty `fixed` list serves as well. A
    // method without parameters passes this chain too and simply ignores what the event carries.
    call.passesEventArguments = !eventArguments.empty();
  } else if (!method.parameters.empty()) {
    context.Fail(*methodName,
                 fmt::format("{} takes {}, which the event's {} do not fit; give \"args\"", called,
                             ParameterList(method.parameters), EventArgumentList(eventArguments)));
  }
  return call;
}

std::string ReceiverName(const Object& receiver) {
  if (const auto* component = dynamic_cast<const Component*>(&receiver))
    return component->LogName();
  if (const auto* object = dynamic_cast<const SceneObject*>(&receiver)) return object->Path();
  return receiver.Name();
}

}  // namespace

std::vector<BoundCall> ReadBoundCalls(const JSONNode& json, ReadContext& context,
                                      std::span<const std::type_index> eventArguments) {
  std::vector<BoundCall> calls;
  // A JSON null counts as an empty list, not as a fault.
  if (json.IsNull()) return calls;
  if (!json.IsArray()) context.Fail(json, "expected a list of calls");
  for (size_t i = 0; i < json.Count(); ++i)
    calls.push_back(ReadCall(json[i], context, eventArguments));
  return calls;
}

JSONPtr WriteBoundCalls(const std::vector<BoundCall>& calls, WriteContext& context) {
  auto list = MakeJSONArray();
  for (const BoundCall& call : calls) {
    auto entry = MakeJSONObject();
    Object* receiver = call.receiver.Get();
    auto* component = dynamic_cast<Component*>(receiver);
    // A component is written as its owner plus its type name, the same split that `ReadCall` puts
    // together again.
    entry->Set("target", context.NameReference(component ? &component->Owner() : receiver));
    if (component) entry->Set("component", JSONNode::MakeString(component->Type().FullName()));
    entry->Set("method", JSONNode::MakeString(call.method->name));
    // Leaving out an empty list loses nothing: a method without parameters reads back the same
    // with or without "args".
    if (!call.fixed.empty()) {
      auto args = MakeJSONArray();
      for (size_t i = 0; i < call.fixed.size(); ++i)
        args->Add(call.method->parameters[i]->Write(call.fixed[i].get(), context));
      entry->Set("args", args);
    }
    list->Add(entry);
  }
  return list;
}

// `to` is emptied first, so it must not be the same list as `from`.
void CopyBoundCalls(std::vector<BoundCall>& to, const std::vector<BoundCall>& from,
                    CopyContext& context) {
  to.clear();
  for (const BoundCall& original : from) {
    // This first copy still shares the argument storage and the receiver with the original; the
    // steps below replace both.
    BoundCall& copy = to.emplace_back(original);
    copy.receiver =
        Ref<Object>(detail::CurrentObjects().Resolve(context.Remap(original.receiver.Id())));
    for (size_t i = 0; i < original.fixed.size(); ++i) {
      const ValueType& type = *original.method->parameters[i];
      // Fresh storage keeps a change to one call's arguments out of the other, and lets the type
      // remap references inside the value.
      copy.fixed[i] = type.New();
      type.Copy(copy.fixed[i].get(), original.fixed[i].get(), context);
    }
  }
}

void InvokeBoundCalls(const std::vector<BoundCall>& calls, std::span<void* const> eventArguments) {
  for (size_t i = 0; i < calls.size(); ++i) {
    const BoundCall& call = calls[i];
    Object* receiver = call.receiver.Get();
    // Tested right before each call, because an earlier call in the list may have destroyed this
    // receiver.
    if (!receiver || !receiver->IsAlive()) continue;
    std::vector<void*> fixed;
    for (const std::shared_ptr<void>& value : call.fixed) fixed.push_back(value.get());
    // Both spans only point at values stored elsewhere; `fixed` has to live until the call
    // returns.
    const std::span<void* const> arguments =
        call.passesEventArguments ? eventArguments : std::span<void* const>(fixed);
    const TypeInfo& type = receiver->Type();
    try {
      // `invoke` is handed a pointer to the declaring type. In C++ a base part can lie at another
      // address than the whole object, hence the conversion in two steps.
      call.method->invoke(type.Upcast(type.FromObject(*receiver), *call.declaredBy), arguments);
    } catch (const std::exception& error) {
      Engine::Current().Logger().Error(
          fmt::format("bound call {} failed: {}", call.method->name, error.what()),
          ReceiverName(*receiver));
    } catch (...) {
      Engine::Current().Logger().Error(fmt::format("bound call {} failed", call.method->name),
                                       ReceiverName(*receiver));
    }
  }
}

// Rethrowing is the way to get at the type and message of a stored exception. The pointer must not
// be null, which holds when it is taken inside a catch block.
void LogListenerFailure(std::exception_ptr error) {
  try {
    std::rethrow_exception(std::move(error));
  } catch (const std::exception& thrown) {
    Engine::Current().Logger().Error(
        fmt::format("a listener of a bound event failed: {}", thrown.what()));
  } catch (...) {
    Engine::Current().Logger().Error("a listener of a bound event failed");
  }
}

}  // namespace cf::detail
