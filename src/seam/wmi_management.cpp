// The management service over COM: WMI's locator connects to a machine's namespace, and
// IWbemServices runs methods and reads objects. Every interface, string and variant is
// released on every path, and every interface before the thread's COM ends: the last
// CoUninitialize of a thread unloads the libraries COM loaded, the provider's among them.
#include "seam/wmi_connection.h"

#include "seam/handle.h"
#include "seam/late_bound.h"
#include "seam/wmi_identity.h"

#include <cwchar>
#include <memory>
#include <new>
#include <utility>

namespace platform {
namespace {

// COM, bound at the first connection, with the automation library's strings and variants: no
// string, variant or interface exists before a connection has found them all.
struct OleCalls {
    ComCalls com = {
        LateBound<decltype(::CoInitializeEx)>("ole32.dll", "CoInitializeEx"),
        LateBound<decltype(::CoUninitialize)>("ole32.dll", "CoUninitialize"),
        LateBound<decltype(::CoCreateInstance)>("ole32.dll", "CoCreateInstance"),
        LateBound<decltype(::CoSetProxyBlanket)>("ole32.dll", "CoSetProxyBlanket"),
    };

    bool Complete() const {
        return com.initialize && com.uninitialize && com.createInstance && com.setProxyBlanket &&
               Automation().Complete();
    }
};

const OleCalls& Ole() {
    static const OleCalls calls;
    return calls;
}

// COM for this thread while the object lives (CoInitializeEx, and CoUninitialize when it
// goes); a thread already in another apartment keeps its own, which is not ended. Declared
// before the interfaces it carries, so that they are released before it ends.
class ComApartment {
public:
    explicit ComApartment(const ComCalls& com)
        : m_fnUninitialize(com.uninitialize), m_hrInit(com.initialize(nullptr, COINIT_APARTMENTTHREADED)) {}
    ComApartment(ComApartment&& other) noexcept
        : m_fnUninitialize(other.m_fnUninitialize), m_hrInit(std::exchange(other.m_hrInit, E_FAIL)) {}
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;
    ComApartment& operator=(ComApartment&&) = delete;
    ~ComApartment() {
        if (SUCCEEDED(m_hrInit)) m_fnUninitialize();
    }
    // The failure that leaves the thread without COM; S_OK when COM can be used.
    HRESULT Error() const { return FAILED(m_hrInit) && m_hrInit != RPC_E_CHANGED_MODE ? m_hrInit : S_OK; }

private:
    decltype(::CoUninitialize)* m_fnUninitialize;
    HRESULT m_hrInit;
};

// A BSTR made from a text; none when it could not be allocated.
fw::UniqueBstr MakeBstr(const std::wstring& text) {
    return fw::UniqueBstr(Automation().allocStringLen(text.data(), static_cast<UINT>(text.size())));
}

// Fills a VARIANT from a value; false when a string could not be allocated.
bool ToVariant(const ManagementValue& value, VARIANT* out) {
    if (const auto* text = std::get_if<std::wstring>(&value)) {
        fw::UniqueBstr wide = MakeBstr(*text);
        if (!wide) return false;
        out->vt = VT_BSTR;
        out->bstrVal = Automation().allocString(wide.get());
        return out->bstrVal != nullptr;
    }
    if (const auto* number = std::get_if<uint32_t>(&value)) {
        out->vt = VT_I4;  // how WMI takes its uint32 values
        out->lVal = static_cast<LONG>(*number);
        return true;
    }
    out->vt = VT_NULL;
    return true;
}

ManagementValue FromVariant(const VARIANT& v) {
    switch (v.vt) {
    case VT_BSTR: return v.bstrVal ? std::wstring(v.bstrVal) : std::wstring();
    case VT_I4: return static_cast<uint32_t>(v.lVal);
    case VT_UI4: return static_cast<uint32_t>(v.ulVal);
    case VT_I2: return static_cast<uint32_t>(v.iVal);
    case VT_UI1: return static_cast<uint32_t>(v.bVal);
    default: return std::monostate{};
    }
}

HRESULT ReadValue(IWbemClassObject* object, const std::wstring& name, ManagementValue& value) {
    fw::UniqueBstr property = MakeBstr(name);
    if (!property) return E_OUTOFMEMORY;
    fw::UniqueVariant v;
    HRESULT hr = object->Get(property.get(), 0, v.get(), nullptr, nullptr);
    value = SUCCEEDED(hr) ? FromVariant(*v.get()) : ManagementValue{};
    return hr;
}

// How long the service may take to hand out the next object of a query.
constexpr LONG kQueryWaitMilliseconds = 30000;

// Calls on the machine impersonate the user, or run as the account given, whose calls are
// encrypted. An in-process service (no proxy) has no blanket to set; the calls still run.
void SecureProxy(decltype(::CoSetProxyBlanket)* setProxyBlanket, IUnknown* proxy, WmiIdentity* identity) {
    DWORD level = identity ? RPC_C_AUTHN_LEVEL_PKT_PRIVACY : RPC_C_AUTHN_LEVEL_CALL;
    setProxyBlanket(proxy, RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr, level, RPC_C_IMP_LEVEL_IMPERSONATE,
                    identity ? identity->get() : nullptr, EOAC_NONE);
}

class WmiService final : public ManagementService {
public:
    WmiService(ComApartment apartment, std::unique_ptr<WmiIdentity> identity, IWbemServices* services,
               decltype(::CoSetProxyBlanket)* setProxyBlanket)
        : m_apartment(std::move(apartment)),
          m_pIdentity(std::move(identity)),
          m_pServices(services),
          m_fnSetProxyBlanket(setProxyBlanket) {}

    HRESULT ExecMethod(const std::wstring& objectPath, const std::wstring& method, const NamedValues& in,
                       NamedValues& out) override {
        fw::UniqueBstr path = MakeBstr(objectPath), className = MakeBstr(objectPath.substr(0, objectPath.find(L'.'))),
                       methodName = MakeBstr(method);
        if (!path || !className || !methodName) return E_OUTOFMEMORY;
        // The method's in-parameters: an instance of its signature, filled with the values.
        fw::UniqueInterface<IWbemClassObject> cls, signature, parameters, results;
        HRESULT hr = m_pServices->GetObject(className.get(), 0, nullptr, cls.put(), nullptr);
        if (FAILED(hr)) return hr;
        hr = cls->GetMethod(methodName.get(), 0, signature.put(), nullptr);
        if (FAILED(hr)) return hr;
        if (signature.get()) {
            hr = signature->SpawnInstance(0, parameters.put());
            if (FAILED(hr)) return hr;
            for (const NamedValue& value : in) {
                fw::UniqueBstr name = MakeBstr(value.name);
                fw::UniqueVariant v;
                if (!name || !ToVariant(value.value, v.get())) return E_OUTOFMEMORY;
                hr = parameters->Put(name.get(), 0, v.get(), 0);
                if (FAILED(hr)) return hr;
            }
        }
        hr = m_pServices->ExecMethod(path.get(), methodName.get(), 0, nullptr, parameters.get(), results.put(), nullptr);
        if (FAILED(hr)) return hr;
        for (NamedValue& value : out) {
            value.value = std::monostate{};
            if (results.get()) ReadValue(results.get(), value.name, value.value);
        }
        return S_OK;
    }

    HRESULT GetProperty(const std::wstring& objectPath, const std::wstring& property, ManagementValue& value) override {
        value = std::monostate{};
        fw::UniqueBstr path = MakeBstr(objectPath);
        if (!path) return E_OUTOFMEMORY;
        fw::UniqueInterface<IWbemClassObject> object;
        HRESULT hr = m_pServices->GetObject(path.get(), 0, nullptr, object.put(), nullptr);
        if (FAILED(hr)) return hr;
        return ReadValue(object.get(), property, value);
    }

    HRESULT ExecQuery(const std::wstring& query, const std::vector<std::wstring>& properties,
                      std::vector<NamedValues>& rows) override {
        rows.clear();
        fw::UniqueBstr language = MakeBstr(L"WQL"), text = MakeBstr(query);
        if (!language || !text) return E_OUTOFMEMORY;
        fw::UniqueInterface<IEnumWbemClassObject> answer;
        HRESULT hr = m_pServices->ExecQuery(language.get(), text.get(), WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY,
                                            nullptr, answer.put());
        if (FAILED(hr)) return hr;
        // The answer's own proxy calls the machine too, as the same account.
        SecureProxy(m_fnSetProxyBlanket, answer.get(), m_pIdentity.get());
        for (;;) {
            fw::UniqueInterface<IWbemClassObject> object;
            ULONG returned = 0;
            hr = answer->Next(kQueryWaitMilliseconds, 1, object.put(), &returned);
            if (FAILED(hr)) return hr;
            if (hr == WBEM_S_TIMEDOUT) return HRESULT_FROM_WIN32(ERROR_TIMEOUT);
            if (returned == 0 || !object.get()) return S_OK;  // WBEM_S_FALSE: the last was read
            NamedValues row;
            for (const std::wstring& name : properties) {
                row.push_back({name, {}});
                hr = ReadValue(object.get(), name, row.back().value);
                if (FAILED(hr)) return hr;
            }
            rows.push_back(std::move(row));
        }
    }

    void Release() override { delete this; }

private:
    ~WmiService() override = default;
    ComApartment m_apartment;  // first, so that it ends after the interface is released
    std::unique_ptr<WmiIdentity> m_pIdentity;  // the proxy's account, while the proxy lives
    fw::UniqueInterface<IWbemServices> m_pServices;
    decltype(::CoSetProxyBlanket)* m_fnSetProxyBlanket;
};

}  // namespace

HRESULT ConnectWmiOver(const ComCalls& com, LPCWSTR machine, LPCWSTR nameSpace, LPCWSTR user, LPCWSTR password,
                       ManagementService** service) {
    *service = nullptr;
    // COM for this thread for the life of the connection.
    ComApartment apartment(com);
    if (FAILED(apartment.Error())) return apartment.Error();
    std::wstring resource = std::wstring(machine ? machine : L"") + L"\\" + (nameSpace ? nameSpace : L"");
    fw::UniqueBstr path = MakeBstr(resource);
    if (!path) return E_OUTOFMEMORY;
    fw::UniqueInterface<IWbemLocator> locator;
    fw::UniqueInterface<IWbemServices> services;
    HRESULT hr = com.createInstance(CLSID_WbemLocator, nullptr, CLSCTX_INPROC_SERVER, IID_IWbemLocator,
                                    locator.put_void());
    if (FAILED(hr)) return hr;
    // As an account: its name and password as the locator takes them, and as the proxy does.
    bool asAccount = user && password;
    std::unique_ptr<WmiIdentity> identity;
    fw::UniqueBstr userName = MakeBstr(asAccount ? user : L""), userPassword = MakeBstr(asAccount ? password : L"");
    if (!userName || !userPassword) return E_OUTOFMEMORY;
    if (asAccount) {
        identity.reset(new (std::nothrow) WmiIdentity(user, password));
        if (!identity) return E_OUTOFMEMORY;
    }
    hr = locator->ConnectServer(path.get(), asAccount ? userName.get() : nullptr,
                                asAccount ? userPassword.get() : nullptr, nullptr, 0, nullptr, nullptr, services.put());
    SecureZeroMemory(userPassword.get(), std::wcslen(userPassword.get()) * sizeof(wchar_t));
    if (FAILED(hr)) return hr;
    SecureProxy(com.setProxyBlanket, services.get(), identity.get());
    *service =
        new (std::nothrow) WmiService(std::move(apartment), std::move(identity), services.get(), com.setProxyBlanket);
    if (!*service) return E_OUTOFMEMORY;
    services.release();  // the connection's now
    return S_OK;
}

HRESULT ConnectWmi(LPCWSTR machine, LPCWSTR nameSpace, LPCWSTR user, LPCWSTR password, ManagementService** service) {
    *service = nullptr;
    if (!Ole().Complete()) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
    return ConnectWmiOver(Ole().com, machine, nameSpace, user, password, service);
}

}  // namespace platform
