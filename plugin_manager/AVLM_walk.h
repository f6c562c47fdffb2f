// AVLM_walk.h -- a registry of plugin records that may change while it is
// walked: a callback may add records, remove its own or others, or destroy
// its own window.  A removed record leaves the list at once, is marked
// dead so that no walk calls it again, and is freed only when the last
// walk in progress ends.  Records added during a walk wait for the next.
#pragma once

#include <algorithm>
#include <vector>

template <typename T> class AvlmRegistry {
public:
  std::vector<T*> live; // in registration (or list) order

  ~AvlmRegistry() { clear(); }

  bool has(const void* handle) const
  {
    return handle && std::find(live.begin(), live.end(), handle) != live.end();
  }
  T* find(const void* handle) const { return has(handle) ? (T*)handle : nullptr; }

  void remove(T* r)
  {
    auto it = std::find(live.begin(), live.end(), r);
    if (it == live.end()) return;
    live.erase(it);
    r->dead = true;
    if (walking) grave.push_back(r);
    else delete r;
  }
  void clear()
  {
    while (!live.empty()) remove(live.back());
  }

  // Keeps records from being freed while a call into a plugin runs.
  struct Hold {
    AvlmRegistry& reg;
    explicit Hold(AvlmRegistry& r) : reg(r) { reg.walking++; }
    ~Hold()
    {
      if (--reg.walking == 0) {
        for (T* g : reg.grave) delete g;
        reg.grave.clear();
      }
    }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
  };

  // Calls f on each live record of the list as it stood at the start, in
  // order (or in reverse), skipping those removed meanwhile; f answers
  // true to stop the walk.
  template <typename F> void walk(F&& f, bool reverse = false)
  {
    Hold hold(*this);
    const std::vector<T*> snapshot = live;
    const int n = (int)snapshot.size();
    for (int k = 0; k < n; k++) {
      T* r = snapshot[reverse ? n - 1 - k : k];
      if (r->dead) continue;
      if (f(r)) break;
    }
  }

private:
  std::vector<T*> grave;
  int walking = 0;
};
