// The connection to the management service over stand-ins for COM: every interface is
// released before the thread's COM ends, on every path, since the last CoUninitialize of a
// thread unloads the provider's library and a Release after it would call into nothing.
#include "seam/wmi_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

// What the stand-ins saw, in order, and how they answer.
std::vector<std::string> g_vecEvents;
// What Initialize, CreateInstance and ConnectServer answer; the test sets all three before each
// case. The last two also decide by their code whether an object is made: a failure hands out a
// null pointer.
HRESULT g_hrInitialize = S_OK, g_hrCreate = S_OK, g_hrConnect = S_OK;
// The path of the latest ConnectServer call. It is not cleared between cases, so it says something
// about a case only if that case got as far as connecting.
std::wstring g_strConnectedTo;
int g_nAlive = 0;  // stand-in interfaces not yet released

// Counts its references and says when the last goes.
template <class Interface>
class Counted : public Interface {
public:
    // An object is born with one reference, which belongs to whoever receives the pointer. One
    // Release without an AddRef before it therefore destroys the object and brings g_nAlive back
    // down.
    explicit Counted(const char* name) : m_szName(name) { ++g_nAlive; }
    virtual ~Counted() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void** out) override {
        *out = nullptr;
        // The out pointer is cleared and no reference is added, so a caller that asks for another
        // interface has nothing to release.
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_nRefs; }
    // After one AddRef the count goes 2, 1, 0 over two calls, and the second one records the
    // event. The event is written before the delete because it reads m_szName, and the return is a
    // plain 0 because m_nRefs is gone by then.
    ULONG STDMETHODCALLTYPE Release() override {
        if (--m_nRefs > 0) return m_nRefs;
        g_vecEvents.push_back(std::string(m_szName) + " released");
        --g_nAlive;
        delete this;
        return 0;
    }

private:
    // The pointer is kept, not the text, so the name must outlive the object; the derived classes
    // pass string literals.
    const char* m_szName;
    ULONG m_nRefs = 1;
};

// A namespace that is only connected to and released.
class FakeServices final : public Counted<IWbemServices> {
public:
    // The name becomes the event "services released", which the test compares word for word.
    FakeServices() : Counted("services") {}
    // The interface is abstract, so each method needs a body before an object can be made. These
    // bodies answer E_NOTIMPL and leave their out parameters as they were.
    HRESULT STDMETHODCALLTYPE OpenNamespace(const BSTR, LONG, IWbemContext*, IWbemServices**, IWbemCallResult**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CancelAsyncCall(IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryObjectSink(LONG, IWbemObjectSink**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetObject(const BSTR, LONG, IWbemContext*, IWbemClassObject**, IWbemCallResult**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetObjectAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutClass(IWbemClassObject*, LONG, IWbemContext*, IWbemCallResult**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutClassAsync(IWbemClassObject*, LONG, IWbemContext*, IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteClass(const BSTR, LONG, IWbemContext*, IWbemCallResult**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteClassAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateClassEnum(const BSTR, LONG, IWbemContext*, IEnumWbemClassObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateClassEnumAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutInstance(IWbemClassObject*, LONG, IWbemContext*, IWbemCallResult**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE PutInstanceAsync(IWbemClassObject*, LONG, IWbemContext*, IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteInstance(const BSTR, LONG, IWbemContext*, IWbemCallResult**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DeleteInstanceAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateInstanceEnum(const BSTR, LONG, IWbemContext*, IEnumWbemClassObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CreateInstanceEnumAsync(const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ExecQuery(const BSTR, const BSTR, LONG, IWbemContext*, IEnumWbemClassObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ExecQueryAsync(const BSTR, const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ExecNotificationQuery(const BSTR, const BSTR, LONG, IWbemContext*, IEnumWbemClassObject**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ExecNotificationQueryAsync(const BSTR, const BSTR, LONG, IWbemContext*, IWbemObjectSink*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ExecMethod(const BSTR, const BSTR, LONG, IWbemContext*, IWbemClassObject*, IWbemClassObject**, IWbemCallResult**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ExecMethodAsync(const BSTR, const BSTR, LONG, IWbemContext*, IWbemClassObject*, IWbemObjectSink*) override { return E_NOTIMPL; }
};

// Makes the second object of the chain: a successful ConnectServer hands out a new FakeServices,
// whose one reference passes to the caller.
class FakeLocator final : public Counted<IWbemLocator> {
public:
    FakeLocator() : Counted("locator") {}
    HRESULT STDMETHODCALLTYPE ConnectServer(const BSTR resource, const BSTR, const BSTR, const BSTR, LONG, const BSTR,
                                            IWbemContext*, IWbemServices** services) override {
        // Recorded before the answer is looked at, so a refused connection shows in the events
        // too.
        g_vecEvents.push_back("ConnectServer");
        // A null path becomes an empty string, since a wstring cannot be assigned from a null
        // pointer.
        g_strConnectedTo = resource ? resource : L"";
        *services = SUCCEEDED(g_hrConnect) ? new FakeServices : nullptr;
        return g_hrConnect;
    }
};

// The call is recorded even when it fails, so an event list can begin with a CoInitializeEx that
// has no CoUninitialize to match.
HRESULT WINAPI Initialize(LPVOID, DWORD) {
    g_vecEvents.push_back("CoInitializeEx");
    return g_hrInitialize;
}
void WINAPI Uninitialize() { g_vecEvents.push_back("CoUninitialize"); }
// The requested class and interface are not checked. The object is cast to IWbemLocator before it
// becomes a void pointer, so the caller reads back the address of that interface.
HRESULT WINAPI CreateInstance(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID* out) {
    g_vecEvents.push_back("CoCreateInstance");
    *out = SUCCEEDED(g_hrCreate) ? static_cast<IWbemLocator*>(new FakeLocator) : nullptr;
    return g_hrCreate;
}
// Succeeds in each case; what matters is its place in the events, after ConnectServer and before
// the locator is released.
HRESULT WINAPI SetProxyBlanket(IUnknown*, DWORD, DWORD, OLECHAR*, DWORD, DWORD, RPC_AUTH_IDENTITY_HANDLE, DWORD) {
    g_vecEvents.push_back("CoSetProxyBlanket");
    return S_OK;
}

// Filled by position, so the order here must follow the members of ComCalls.
const platform::ComCalls kStandIns = {Initialize, Uninitialize, CreateInstance, SetProxyBlanket};
// The literal is too large for a signed 32-bit HRESULT; the cast gives the negative value that
// SUCCEEDED takes for a failure.
constexpr HRESULT kInvalidNamespace = static_cast<HRESULT>(0x8004100E);  // WBEM_E_INVALID_NAMESPACE

TEST(WmiConnection, EveryInterfaceIsReleasedBeforeTheThreadsComEnds) {
    struct Case {
        const char* what;
        HRESULT initialize, create, connect;
        HRESULT result;
        std::vector<std::string> events;  // until the connection is made or refused
    };
    // The CoUninitialize in a list follows from the first code. S_OK and S_FALSE both count as a
    // start that must be ended once, while E_OUTOFMEMORY and RPC_E_CHANGED_MODE started nothing.
    // With RPC_E_CHANGED_MODE the connection is still tried, but with E_OUTOFMEMORY it stops at
    // once.
    const Case cases[] = {
        {"COM cannot start", E_OUTOFMEMORY, S_OK, S_OK, E_OUTOFMEMORY, {"CoInitializeEx"}},
        {"no locator", S_OK, REGDB_E_CLASSNOTREG, S_OK, REGDB_E_CLASSNOTREG,
         {"CoInitializeEx", "CoCreateInstance", "CoUninitialize"}},
        {"no such namespace", S_OK, S_OK, kInvalidNamespace, kInvalidNamespace,
         {"CoInitializeEx", "CoCreateInstance", "ConnectServer", "locator released", "CoUninitialize"}},
        {"COM already started on the thread", S_FALSE, S_OK, kInvalidNamespace, kInvalidNamespace,
         {"CoInitializeEx", "CoCreateInstance", "ConnectServer", "locator released", "CoUninitialize"}},
        // A thread in another apartment keeps its COM: nothing to end.
        {"another apartment", RPC_E_CHANGED_MODE, S_OK, kInvalidNamespace, kInvalidNamespace,
         {"CoInitializeEx", "CoCreateInstance", "ConnectServer", "locator released"}},
        {"connected", S_OK, S_OK, S_OK, S_OK,
         {"CoInitializeEx", "CoCreateInstance", "ConnectServer", "CoSetProxyBlanket", "locator released"}},
    };
    for (const Case& c : cases) {
        // The events start afresh for each case but g_nAlive does not, so an interface leaked in
        // one case also fails the count in the cases after it.
        g_vecEvents.clear();
        g_hrInitialize = c.initialize;
        g_hrCreate = c.create;
        g_hrConnect = c.connect;
        // A pointer that is not null to begin with, so that the null check below proves the call
        // cleared it on failure. It must not be dereferenced.
        platform::ManagementService* service = reinterpret_cast<platform::ManagementService*>(1);
        EXPECT_EQ(c.result, platform::ConnectWmiOver(kStandIns, L"\\\\ALPHA", L"root\\cimv2", nullptr, nullptr, &service)) << c.what;
        EXPECT_EQ(c.events, g_vecEvents) << c.what;
        if (c.result != S_OK) {
            EXPECT_EQ(nullptr, service) << c.what;
            EXPECT_EQ(0, g_nAlive) << c.what;
            // A refused connection left no service to release, so the rest applies to the
            // connected case alone.
            continue;
        }
        // The computer and the namespace are joined with one backslash between them.
        EXPECT_EQ(L"\\\\ALPHA\\root\\cimv2", g_strConnectedTo);
        // Ending the connection releases the namespace, then ends COM.
        g_vecEvents.clear();
        // The connection holds both the namespace and the thread's COM, so this one Release must
        // produce both events, in this order.
        service->Release();
        EXPECT_THAT(g_vecEvents, ElementsAre("services released", "CoUninitialize"));
        EXPECT_EQ(0, g_nAlive);
    }
}

}  // namespace
