// Intrusive reference counting: Ref, the frame-end release pool, strong and weak handles.
//
// A new Ref starts with one reference, owned by whoever made it. create() factories hand that
// reference to the release pool (autorelease), which gives it up at the end of the frame, so an
// object nobody retained by then is destroyed. Everything here belongs to the main thread.
#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    void retain();
    // Drops one reference; the last one destroys the object at once.
    void release();
    // Hands one reference to the release pool, which drops it at the end of the frame.
    Ref* autorelease();
    unsigned referenceCount() const { return m_references; }

    // Shared with weak handles; reads false once the object is destroyed.
    const std::shared_ptr<bool>& aliveFlag();

protected:
    Ref() = default;
    virtual ~Ref();

private:
    unsigned m_references = 1;
    std::shared_ptr<bool> m_alive;
};

// The frame-end release pool. The stage drains it as the last step of every frame.
class ReleasePool {
public:
    static void add(Ref* object);
    // Releases every pooled reference, including those pooled while draining.
    static void drain();
    static size_t size();
};

// A retaining pointer: holds one reference for as long as it points at the object.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : m_ptr(p) {  // NOLINT: implicit on purpose, like a raw pointer
        if (m_ptr)
            m_ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    ~RefPtr() { reset(); }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(m_ptr, o.m_ptr);
        return *this;
    }

    void reset() {
        // Cleared before the release, so a destructor reaching back here sees null.
        if (T* p = std::exchange(m_ptr, nullptr))
            p->release();
    }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const T* p) const { return m_ptr == p; }
    bool operator!=(const T* p) const { return m_ptr != p; }

private:
    T* m_ptr = nullptr;
};

// A non-owning pointer that reads null once its object is destroyed.
template <class T>
class Weak {
public:
    Weak() = default;
    Weak(T* p) : m_ptr(p) {  // NOLINT: implicit on purpose, like a raw pointer
        if (p)
            m_alive = p->aliveFlag();
    }

    T* get() const { return m_alive && *m_alive ? m_ptr : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { *this = Weak(); }

private:
    T* m_ptr = nullptr;
    std::shared_ptr<bool> m_alive;
};

}  // namespace engine
