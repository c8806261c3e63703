#pragma once
#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"

// A component's hold on a component of another object it reads every frame
// or step (the raced drone's flight model, say), instead of a search of that
// object's components each time. The one kept is looked up again only when
// it is gone or sits on another object than the one asked about (the object
// followed was replaced); a miss is looked up again at the next use, so a
// component added later is still found. Main thread only.
template <class T>
class KeptComponent {
public:
    T* on(const GameObject& object) {
        T* kept = m_kept.get();
        if (!kept || kept->gameObject() != &object) {
            kept = object.getComponent<T>();
            m_kept = kept;
        }
        return kept;
    }

private:
    Ref<T> m_kept;
};
