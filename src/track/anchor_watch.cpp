/*
 * Sums transform changes into one number that callers compare between frames, from writes heard as
 * a listener and change counts read on demand.
 */
#include "track/anchor_watch.h"

#include <algorithm>

#include "platform/core/game_object.h"

void AnchorWatch::follow(GameObject& object) {
    Transform& t = object.transform();
    // Already heard; going on would poll the object as well and count its writes twice.
    if (t.listener() == this) return;
    if (!t.listener()) {
        t.setListener(this);
        m_listened.emplace_back(&object);
    } else if (std::find(m_polled.begin(), m_polled.end(), &object) == m_polled.end()) {
        m_polled.emplace_back(&object);
    }
}

void AnchorWatch::restart(std::uint64_t set) {
    m_set = set;
    for (const Ref<GameObject>& followed : m_listened)
        if (GameObject* object = followed.get(); object && object->transform().listener() == this)
            object->transform().setListener(nullptr);
    m_listened.clear();
    m_polled.clear();
}

std::uint64_t AnchorWatch::version() const {
    // Every term only grows, so the sum stays exactly while none grows.
    std::uint64_t sum = m_writes;
    for (const Ref<GameObject>& followed : m_polled)
        if (const GameObject* object = followed.get()) sum += object->transform().changeCount();
    return sum;
}
