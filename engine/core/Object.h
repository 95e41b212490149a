#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class Scene;
class Transform;

// A scene object: a name, a tag, a layer, an active flag, a transform and components.
// Objects belong to their peer's engine; a root object belongs to a scene.
class Object {
 public:
  ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  // Creates an empty object at the root of the active scene.
  static Object* Create(std::string_view name = "GameObject");
  // Builds a registered template (see Templates.h) at a pose; nullptr when unknown.
  static Object* Instantiate(std::string_view templateName, const Vector3& position,
                             const Quaternion& rotation, Transform* parent = nullptr);
  static Object* Instantiate(std::string_view templateName, Transform* parent = nullptr);

  // Deferred to the end of the frame (or after `delay` seconds of game time).
  static void Destroy(Object* object, float delay = 0.f);
  static void Destroy(Component* component, float delay = 0.f);
  // Keeps a root object alive across scene loads.
  static void DontDestroyOnLoad(Object* object);

  // Active objects only, in hierarchy order of the loaded scenes.
  static Object* Find(std::string_view name);
  static Object* FindWithTag(std::string_view tag);
  static std::vector<Object*> FindGameObjectsWithTag(std::string_view tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false);
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false);

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  // The template it was built from (Templates::Build); empty for objects made by Create.
  std::string templateName;

  uint64_t instanceId() const { return id_; }
  Transform& transform() const { return *transform_; }
  Scene* scene() const { return scene_; }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  bool CompareTag(std::string_view t) const { return tag == t; }
  bool destroyed() const { return destroyQueued_; }
  std::weak_ptr<LifeToken> lifeToken() const { return life_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  explicit Object(std::string_view name);

  Component* Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

  uint64_t id_ = 0;
  std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
  Transform* transform_ = nullptr;
  Scene* scene_ = nullptr;
  bool activeSelf_ = true;
  bool destroyQueued_ = false;
  std::vector<std::unique_ptr<Component>> components_;
};

#include "engine/core/Object.inl"
#include "engine/core/Engine.h"
