#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <utility>
#include <vector>

#include "toolkit/generator.h"

namespace cf {

/// A bag randomizer: draws the items of a bag in random order without putting them back, and
/// refills the bag when it is empty. A refill holds every item but the one that ended the bag
/// before, so that item never comes twice in a row across bags.
template <class T>
class Shuffler {
 public:
  /// Draws with `random` when a draw is given none; a new clock-seeded generator without one.
  explicit Shuffler(std::shared_ptr<Generator> random = nullptr)
      : random(random ? std::move(random) : std::make_shared<Generator>()) {}
  explicit Shuffler(std::vector<T> items, std::shared_ptr<Generator> random = nullptr)
      : allItems(std::move(items)),
        random(random ? std::move(random) : std::make_shared<Generator>()) {}

  /// Items left in the current bag.
  int PoolCount() const { return static_cast<int>(pool.size()); }

  /// Refills the bag when it is empty, then draws one item with `rng` (or the own generator).
  /// Throws std::invalid_argument "List of elements is empty !" when there is nothing to draw.
  T GetNext(Generator* rng = nullptr) {
    if (pool.empty()) PopulatePool();
    return PopRandomElement(rng);
  }

  std::span<const T> GetAllPossibleValues() const { return allItems; }

  /// Adds an item to every later refill.
  void Add(T element) { allItems.push_back(std::move(element)); }
  /// Adds items to the current bag only: each is drawn once.
  void AddRange(std::span<const T> values) {
    pool.insert(pool.end(), values.begin(), values.end());
  }

  /// Draws the rest of the bag (refilled first when empty) with the own generator, one item a
  /// step; the walk ends when the bag is empty, without refilling.
  class Drawing {
   public:
    class iterator {
     public:
      using value_type = T;
      using difference_type = std::ptrdiff_t;
      iterator() = default;
      explicit iterator(Shuffler* owner) : owner(owner) { Advance(); }
      const T& operator*() const { return *current; }
      iterator& operator++() {
        Advance();
        return *this;
      }
      void operator++(int) { Advance(); }
      bool operator==(std::default_sentinel_t) const { return !current; }

     private:
      void Advance() {
        if (owner && !owner->pool.empty())
          current = owner->PopRandomElement(nullptr);
        else
          current.reset();
      }
      Shuffler* owner = nullptr;
      std::optional<T> current;
    };
    explicit Drawing(Shuffler& owner) : owner(owner) {}
    iterator begin() {
      if (owner.pool.empty()) owner.PopulatePool();
      return iterator(&owner);
    }
    std::default_sentinel_t end() const { return {}; }

   private:
    Shuffler& owner;
  };
  Drawing Draw() { return Drawing(*this); }

 private:
  T PopRandomElement(Generator* rng) {
    if (pool.empty()) throw std::invalid_argument("List of elements is empty !");
    Generator& draw = rng ? *rng : *random;
    const size_t index = static_cast<size_t>(draw.Next(0, static_cast<int>(pool.size())));
    T item = std::move(pool[index]);
    pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(index));
    if (pool.empty()) last = item;
    return item;
  }

  void PopulatePool() {
    pool = allItems;
    if (pool.size() > 1 && last) {
      auto found = std::find(pool.begin(), pool.end(), *last);
      if (found != pool.end()) pool.erase(found);
      last.reset();
    }
  }

  std::vector<T> allItems;
  std::vector<T> pool;    ///< The current bag.
  std::optional<T> last;  ///< The item that ended the bag before.
  std::shared_ptr<Generator> random;
};

}  // namespace cf
