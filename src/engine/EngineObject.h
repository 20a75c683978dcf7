#pragma once
// The common base of the engine services that the main frame creates once and destroys at exit
// (scene, image-set cache, the two clocks). Release frees what the object holds and leaves it
// usable; Update is the per-frame step (the scene renders, the clocks advance, the cache does
// nothing).

#include <cstdint>

class EngineObject {
 public:
  explicit EngineObject(int32_t id = 0) : m_nId(id) {}
  virtual ~EngineObject() = default;
  EngineObject(const EngineObject&) = delete;
  EngineObject& operator=(const EngineObject&) = delete;

  virtual void Release() {}
  virtual void Update() {}
  int32_t GetId() const { return m_nId; }
  void SetId(int32_t id) { m_nId = id; }

 protected:
  int32_t m_nId;
};

// The one accessor of a process-wide engine object (the clocks; scenes and image-set caches
// belong to their views and have none). The first object of T made claims the slot and
// gives it up when destroyed; later ones (tests make their own) live beside it unclaimed.
template <class T>
class EngineInstance {
 public:
  static T* Instance() { return s_pInstance; }

 protected:
  static void ClaimInstance(T* self) {
    if (!s_pInstance) s_pInstance = self;
  }
  static void UnclaimInstance(T* self) {
    if (s_pInstance == self) s_pInstance = nullptr;
  }

 private:
  static inline T* s_pInstance = nullptr;
};
