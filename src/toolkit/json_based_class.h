#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/json.h"

namespace cf {

/// Thrown by an operation that a type does not provide.
class NotImplementedError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

/// The base of every record that is stored or exchanged as JSON. A record is itself a node of the
/// JSON document: placed in an array or an object, it reads as the JSON object that its ToJSON()
/// gives (IsObject() is true, AsObject() is that object) and is written as that object's text. It
/// has no children of its own: Count() is 0 and a lookup by key or index finds nothing. Records
/// are held by std::shared_ptr, like every node.
///
/// A derived record fills itself in Init and describes itself in ToJSON. A record that overrides
/// Init(json) and still wants the form with an identifier brings it in with
/// `using JSONBasedClass::Init;`.
///
/// AsObject() keeps the object it returns until its next call, so a record is not to be read from
/// two threads at once.
class JSONBasedClass : public JSONNode {
 public:
  JSONNodeType Tag() const final { return JSONNodeType::Object; }
  void WriteTo(std::string& out, int indent, int depth) const final;
  const JSONObject* AsObject() const final;
  JSONObject* AsObject() final;

  /// Fills the record from a JSON object; `json` may be null.
  virtual void Init(const std::shared_ptr<JSONObject>& json) = 0;
  /// Fills the record from an object and the key under which it was listed, if any. The base
  /// ignores the identifier.
  virtual void Init(const std::shared_ptr<JSONObject>& json, std::optional<std::string_view> id);
  /// The record as a JSON object.
  virtual std::shared_ptr<JSONObject> ToJSON() const = 0;

  /// The text under which the record is listed in keyed collections. The base throws
  /// NotImplementedError.
  virtual std::string GetPageIndex(std::string_view key) const;
  /// Whether `other`, freshly loaded, describes the same item as this cached record. Base: false.
  virtual bool IsSame(const JSONBasedClass& other) const;
  /// Refreshes this record from `other`; answers whether this record should be kept. Base: true.
  virtual bool Update(const JSONBasedClass& other);

 private:
  mutable std::shared_ptr<JSONObject> lastObject;  ///< What AsObject() returned last.
};

/// A record that keeps any JSON object as it is.
class JSONObjectClass : public JSONBasedClass {
 public:
  using JSONBasedClass::Init;
  /// Keeps `json` itself; a null one becomes a new empty object.
  void Init(const std::shared_ptr<JSONObject>& json) override;
  /// The kept object itself (a new empty one before Init).
  std::shared_ptr<JSONObject> ToJSON() const override;
  /// The kept object's JSON text.
  std::string GetPageIndex(std::string_view key) const override;

  std::shared_ptr<JSONObject> data;
};

}  // namespace cf
