// Reference counting and the release pool.
#include "engine/Ref.h"

#include <cassert>
#include <vector>

namespace engine {
namespace {
// An object lives by its count: retain() and release() move it, and the release that reaches zero
// deletes the object. The pool only postpones a release, from autorelease() until drain().
std::vector<Ref*>& pool() {
    static std::vector<Ref*> objects;
    return objects;
}
}  // namespace

Ref::~Ref() {
    assert((m_references == 0 || m_references == 1) && "A Ref was deleted while others still held it.");
    if (m_alive)
        *m_alive = false;
}

void Ref::retain() {
    assert(m_references > 0 && "retain() on an object that is already destroyed.");
    ++m_references;
}

void Ref::release() {
    assert(m_references > 0 && "release() called more often than retain().");
    if (--m_references == 0)
        delete this;
}

Ref* Ref::autorelease() {
    ReleasePool::add(this);
    return this;
}

const std::shared_ptr<bool>& Ref::aliveFlag() {
    // Made on first request, so an object that no weak handle ever asked about carries no flag.
    if (!m_alive)
        m_alive = std::make_shared<bool>(true);
    return m_alive;
}

void ReleasePool::add(Ref* object) {
    pool().push_back(object);
}

void ReleasePool::drain() {
    // Destructors may pool more objects; those are released in the same drain.
    while (!pool().empty()) {
        // Releasing may run destructors that add to the pool, which would invalidate a loop over
        // it, so each round works on a swapped-out batch.
        std::vector<Ref*> batch;
        batch.swap(pool());
        for (Ref* object : batch)
            object->release();
    }
}

size_t ReleasePool::size() {
    return pool().size();
}

}  // namespace engine
