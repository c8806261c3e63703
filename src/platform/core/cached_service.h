#pragma once
#include "platform/core/engine.h"

// A component's hold on one engine service, looked up on first use instead
// of on every call (a lookup walks the services with a dynamic_cast each).
// The engine keeps its services until its scene is gone, so a service once
// found stays valid for the component's whole life; a miss is looked up
// again at the next use, so a service added later is still found. A copy
// (a template instance) looks up afresh.
template <class S>
class CachedService {
public:
    CachedService() = default;
    CachedService(const CachedService&) {}
    CachedService& operator=(const CachedService&) {
        m_service = nullptr;
        return *this;
    }

    S* get(const Engine& engine) const {
        if (!m_service) m_service = engine.service<S>();
        return m_service;
    }

private:
    mutable S* m_service = nullptr;
};
