/*
 * Keeps engine objects in reusable slots and tells successive holders apart by generation. Adopt
 * stamps an object with a fresh generation, Resolve compares it, and Remove resets the slot's to
 * 0, so an old id stops matching even after the slot is taken again.
 */
#include "engine/core/object.h"

#include <utility>

#include "engine/core/free_slots.h"

namespace cf {

ObjectTable::ObjectTable(uint64_t firstGeneration) : nextGeneration(firstGeneration) {}

ObjectTable::~ObjectTable() { Clear(); }

void ObjectTable::Clear() {
  for (uint32_t slot = 0; slot < slots.size(); ++slot)
    if (slots[slot].object) Remove({slot, slots[slot].generation});
}

Object& ObjectTable::Adopt(std::unique_ptr<Object> object, const TypeInfo& type) {
  const uint32_t slot = TakeSlot(slots, freeSlots);
  Object& adopted = *object;
  adopted.id = {slot, nextGeneration++};
  adopted.type = &type;
  slots[slot] = {std::move(object), adopted.id.generation};
  return adopted;
}

Object* ObjectTable::Resolve(ObjectId id) const {
  if (id.slot >= slots.size()) return nullptr;
  const Slot& slot = slots[id.slot];
  return slot.generation == id.generation ? slot.object.get() : nullptr;
}

void ObjectTable::Remove(ObjectId id) {
  // An unknown or already removed id is ignored, so a destructor may remove other objects during
  // Clear.
  if (!Resolve(id)) return;
  // The slot reads as empty before the destructor runs, so Refs to the object test false in it.
  std::unique_ptr<Object> going = std::move(slots[id.slot].object);
  slots[id.slot].generation = 0;
  freeSlots.push_back(id.slot);
  going.reset();
}

}  // namespace cf
