// Owns, for a scope, an object of the seam's own narrow interfaces, which are released with
// Release() and never deleted.
#pragma once

namespace platform {

template <class Interface>
class Released {
public:
    Released() = default;
    Released(const Released&) = delete;
    Released& operator=(const Released&) = delete;
    ~Released() {
        if (m_pObject) m_pObject->Release();
    }
    Interface* operator->() const { return m_pObject; }
    Interface** put() { return &m_pObject; }

private:
    Interface* m_pObject = nullptr;
};

}  // namespace platform
