// Measures Zorbel against baselines measured in the same run, over the simulated network:
// the page loads, the column sort, the page switch, the network tree, how long the window
// leaves a message unanswered while pages load, start-up and memory.
// Each baseline makes the same platform calls and fills a bare control with the same rows
// and styles, with nothing of the program's own in between.
#include "app/admin_app.h"
#include "app/main_frame.h"
#include "framework/app.h"
#include "framework/background.h"
#include "browser/comp_view.h"
#include "pagehost/page_export.h"
#include "pagehost/page_tab_ctrl.h"
#include "pagehost/text_formats.h"
#include "pages/processes/perf_data.h"
#include "pages/processes/perf_reader.h"
#include "pages/processes/process_ctrl.h"
#include "pages/services/service_ctrl.h"
#include "pages/users/user_ctrl.h"
#include "seam/handle.h"
#include "seam/sim/sim_network.h"
#include "res/resource.h"
#include "pages/shares/share_ctrl.h"

#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr DWORD kListStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | LVS_ICON | LVS_SINGLESEL |
                             LVS_SORTASCENDING | LVS_SHAREIMAGELISTS;
constexpr DWORD kTreeStyle = WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | TVS_HASBUTTONS | TVS_HASLINES |
                             TVS_LINESATROOT | TVS_DISABLEDRAGDROP;

double Now() {
    LARGE_INTEGER counter, frequency;
    ::QueryPerformanceCounter(&counter);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The best of `runs` timings of `work`, with `prepare` run untimed before each.
double Best(int runs, const std::function<void()>& prepare, const std::function<void()>& work) {
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        prepare();
        double start = Now();
        work();
        best = std::min(best, Now() - start);
    }
    return best;
}

void Pump() {
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

// Waits for the reads under way in the background and shows what they bring, as the window's
// thread would as their results arrive.
void Settle() {
    fw::BackgroundWork& work = fw::Application::Instance()->Work();
    for (;;) {
        const bool returned = work.Running() == 0;
        if (!returned) work.WaitForWorkers(60000);
        work.DeliverArrived();
        Pump();
        if (returned) return;
    }
}

std::wstring Text(const wchar_t* w) { return w ? std::wstring(w) : std::wstring(); }

struct Row {
    std::string what;
    double program;
    double baseline;
};
std::vector<Row> g_rows;

void Report(const std::string& what, double program, double baseline) {
    g_rows.push_back({what, program, baseline});
    std::printf("| %-44s | %10.1f | %10.1f | %6.2f |\n", what.c_str(), program * 1000, baseline * 1000,
                baseline > 0 ? program / baseline : 0.0);
    std::fflush(stdout);
}

// A bare window to hold the baselines' controls, hidden like a page that is not on show.
HWND BareParent() {
    static HWND parent = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 700, 500, nullptr, nullptr,
                                           ::GetModuleHandleA(nullptr), nullptr);
    return parent;
}

HWND BareList(int columns) {
    HWND list = ::CreateWindowExA(0, WC_LISTVIEWA, "", kListStyle, 0, 28, 600, 400, BareParent(), nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(list, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(PageHost().m_imlSmall.get()));
    ::SendMessageA(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(PageHost().m_imlLarge.get()));
    for (int c = 0; c < columns; ++c) {
        LVCOLUMNA col{};
        col.mask = LVCF_TEXT | LVCF_WIDTH;
        col.cx = 100;
        col.pszText = const_cast<char*>("Column");
        ::SendMessageA(list, LVM_INSERTCOLUMNA, c, reinterpret_cast<LPARAM>(&col));
    }
    return list;
}

// Rows take wide text, as the program's do. A row goes where the list's style places it (at the
// top of a list without a sort style), or with `last` after the last row.
int AddRow(HWND list, const std::wstring& text, int image, LPARAM data, const std::wstring* more, int count,
           bool last = false) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
    item.iItem = last ? static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
    item.pszText = const_cast<wchar_t*>(text.c_str());
    item.iImage = image;
    item.lParam = data;
    int row = static_cast<int>(::SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    for (int c = 0; c < count; ++c) {
        LVITEMW sub{};
        sub.iSubItem = c + 1;
        sub.pszText = const_cast<wchar_t*>(more[c].c_str());
        ::SendMessageW(list, LVM_SETITEMTEXTW, row, reinterpret_cast<LPARAM>(&sub));
    }
    return row;
}

// `quiet`: the list's redraw is suspended while it fills, as the program does.
void BaselineShares(sim::Network& net, bool quiet) {
    HWND list = BareList(3);
    if (quiet) ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    wchar_t server[] = L"\\\\BIG";
    DWORD resume = 0, received = 0;
    for (;;) {
        LPBYTE buffer = nullptr;
        DWORD read = 0, total = 0;
        NET_API_STATUS status = net.NetShareEnum(server, 1, &buffer, 10000, &read, &total, &resume);
        if ((status != NERR_Success && status != ERROR_MORE_DATA) || !buffer) break;
        auto* entries = reinterpret_cast<SHARE_INFO_1*>(buffer);
        for (DWORD i = 0; i < read; ++i) {
            std::wstring name = Text(entries[i].shi1_netname);
            std::wstring more[2] = {Text(entries[i].shi1_remark), L"Disk drive"};
            AddRow(list, name, 1, 0, more, 2);
        }
        net.NetApiBufferFree(buffer);
        received += read;
        if (received == total || read == 0) break;
    }
    if (quiet) ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ::DestroyWindow(list);
}

void BaselineServices(sim::Network& net, bool quiet) {
    HWND list = BareList(3);
    if (quiet) ::SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    SC_HANDLE manager = net.OpenSCManagerW(L"\\\\BIG", nullptr, SC_MANAGER_ENUMERATE_SERVICE);
    alignas(ENUM_SERVICE_STATUSW) BYTE batch[360];
    DWORD resume = 0;
    for (;;) {
        DWORD needed = 0, returned = 0;
        BOOL ok = net.EnumServicesStatusW(manager, SERVICE_WIN32, SERVICE_STATE_ALL,
                                          reinterpret_cast<LPENUM_SERVICE_STATUSW>(batch), sizeof batch, &needed,
                                          &returned, &resume);
        if (!ok && net.GetLastError() != ERROR_MORE_DATA) break;
        auto* entries = reinterpret_cast<ENUM_SERVICE_STATUSW*>(batch);
        for (DWORD i = 0; i < returned; ++i) {
            std::wstring more[2] = {entries[i].lpDisplayName, L"Running"};
            AddRow(list, entries[i].lpServiceName, 3, 0, more, 2);
        }
        if (ok || returned == 0) break;
    }
    net.CloseServiceHandle(manager);
    if (quiet) ::SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    ::DestroyWindow(list);
}

void BaselineProcesses(sim::Network& net) {
    HWND list = BareList(2);
    HKEY local = nullptr, performance = nullptr, key = nullptr;
    net.RegConnectRegistryW(L"\\\\BIG", HKEY_LOCAL_MACHINE, &local);
    net.RegConnectRegistryW(L"\\\\BIG", HKEY_PERFORMANCE_DATA, &performance);
    net.RegOpenKeyExA(local, "software\\microsoft\\windows nt\\currentversion\\perflib\\009", 0, KEY_READ, &key);
    DWORD size = 0;
    net.RegQueryValueExA(key, "Counters", nullptr, nullptr, nullptr, &size);
    std::vector<BYTE> table(size);
    net.RegQueryValueExA(key, "Counters", nullptr, nullptr, table.data(), &size);
    net.RegCloseKey(key);
    std::vector<BYTE> data(51200);
    size = static_cast<DWORD>(data.size());
    while (net.RegQueryValueExA(performance, "230", nullptr, nullptr, data.data(), &size) == ERROR_MORE_DATA) {
        size += 25600;
        data.assign(size, 0);
    }
    perf::WalkProcesses(data.data(), size, 784, [&](const perf::RawInstance& instance) {
        std::wstring name(instance.name, instance.name + std::char_traits<char16_t>::length(instance.name));
        wchar_t id[16];
        std::swprintf(id, 16, L"%5d", instance.id);
        std::wstring more[1] = {id};
        AddRow(list, name + L".exe", 4, 0, more, 1);
    });
    net.RegCloseKey(local);
    net.RegCloseKey(performance);
    ::DestroyWindow(list);
}

void BaselineUsers(sim::Network& net) {
    HWND tree = ::CreateWindowExA(0, WC_TREEVIEWA, "", kTreeStyle, 0, 28, 600, 400, BareParent(), nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
    ::SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(AdminApp().m_imlNet.get()));
    auto insert = [&](HTREEITEM parent, const std::wstring& text, int image) {
        TVINSERTSTRUCTW ins{};
        ins.hParent = parent;
        ins.hInsertAfter = TVI_SORT;
        ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
        ins.item.pszText = const_cast<wchar_t*>(text.c_str());
        ins.item.iImage = ins.item.iSelectedImage = image;
        return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
    };
    HTREEITEM root = insert(TVI_ROOT, L"Users", 9);
    DWORD index = 0;
    for (;;) {
        PVOID buffer = nullptr;
        DWORD returned = 0;
        NET_API_STATUS status = net.NetQueryDisplayInformation(L"\\\\BIG", 3, index, 10, 10000, &returned, &buffer);
        if ((status != NERR_Success && status != ERROR_MORE_DATA) || !buffer) break;
        auto* groups = static_cast<NET_DISPLAY_GROUP*>(buffer);
        for (DWORD i = 0; i < returned; ++i) {
            HTREEITEM group = insert(root, Text(groups[i].grpi3_name), 8);
            LPBYTE members = nullptr;
            DWORD read = 0, total = 0;
            if (net.NetGroupGetUsers(L"\\\\BIG", groups[i].grpi3_name, 1, &members, 65536, &read, &total, nullptr) ==
                0) {
                for (DWORD m = 0; m < read; ++m)
                    insert(group, Text(reinterpret_cast<GROUP_USERS_INFO_1*>(members)[m].grui1_name), 6);
                net.NetApiBufferFree(members);
            }
        }
        net.NetApiBufferFree(buffer);
        index += returned;
        if (index >= 100) break;
    }
    DWORD_PTR resume = 0;
    LPBYTE buffer = nullptr;
    DWORD read = 0, total = 0, running = 0;
    while (net.NetLocalGroupEnum(L"\\\\BIG", 0, &buffer, 512, &read, &total, &resume) <= ERROR_MORE_DATA && buffer &&
           read) {
        auto* groups = reinterpret_cast<LOCALGROUP_INFO_0*>(buffer);
        for (DWORD i = 0; i < read; ++i) {
            HTREEITEM group = insert(root, Text(groups[i].lgrpi0_name), 7);
            LPBYTE members = nullptr;
            DWORD count = 0, all = 0;
            DWORD_PTR start = 0;
            if (net.NetLocalGroupGetMembers(L"\\\\BIG", groups[i].lgrpi0_name, 2, &members, 65536, &count, &all,
                                            &start) == 0) {
                auto* list = reinterpret_cast<LOCALGROUP_MEMBERS_INFO_2*>(members);
                for (DWORD m = 0; m < count; ++m) insert(group, Text(list[m].lgrmi2_domainandname), 6);
                net.NetApiBufferFree(members);
            }
        }
        net.NetApiBufferFree(buffer);
        buffer = nullptr;
        running += read;
        if (running >= total || running > 100) break;
    }
    ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    ::DestroyWindow(tree);
}

HTREEITEM InsertBare(HWND tree, HTREEITEM parent, const wchar_t* text, int image, int children) {
    TVINSERTSTRUCTW ins{};
    ins.hParent = parent;
    ins.hInsertAfter = TVI_SORT;
    ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM | TVIF_CHILDREN;
    ins.item.pszText = const_cast<wchar_t*>(text);
    ins.item.iImage = ins.item.iSelectedImage = image;
    ins.item.cChildren = children;
    return reinterpret_cast<HTREEITEM>(::SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&ins)));
}

// The top of the tree as the program shows it before the expansion: the provider, open, with
// its two domains. Returns the domain of 10,000 computers.
HTREEITEM BaselineTop(HWND tree) {
    ::SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    HTREEITEM provider = InsertBare(tree, TVI_ROOT, L"Microsoft Windows Network", 1, 1);
    HTREEITEM domain = InsertBare(tree, provider, L"BIGDOMAIN", 2, 1);
    InsertBare(tree, provider, L"OFFICE", 2, 1);
    ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(provider));
    return domain;
}

// Deletes an item's children, then the item and its following siblings, one at a time, as the
// tree's refresh does.
void DeleteOneByOne(HWND tree, HTREEITEM item) {
    while (item) {
        HTREEITEM next = reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)));
        DeleteOneByOne(tree, reinterpret_cast<HTREEITEM>(::SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(item))));
        ::SendMessageA(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item));
        item = next;
    }
}

// Like the tree's own expansion: the computers go under the collapsed domain item, which then opens.
void BaselineDomain(sim::Network& net, HWND tree, HTREEITEM domain) {
    // The same platform calls: an expansion shows the wait cursor while it reads.
    HCURSOR previous = net.SetCursor(::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    HANDLE enumeration = nullptr;
    NETRESOURCEW resource{};
    resource.lpRemoteName = const_cast<wchar_t*>(L"BIGDOMAIN");
    net.WNetOpenEnumW(RESOURCE_GLOBALNET, RESOURCETYPE_ANY, RESOURCEUSAGE_ALL, &resource, &enumeration);
    alignas(NETRESOURCEW) BYTE buffer[1600];
    DWORD count = 50;
    for (;;) {
        DWORD size = sizeof buffer;
        if (net.WNetEnumResourceW(enumeration, &count, buffer, &size) != NO_ERROR || count == 0) break;
        auto* entries = reinterpret_cast<NETRESOURCEW*>(buffer);
        for (DWORD i = 0; i < count; ++i) InsertBare(tree, domain, entries[i].lpRemoteName + 2, 3, 0);
    }
    net.WNetCloseEnum(enumeration);
    net.SetCursor(previous);
    ::SendMessageA(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(domain));
}

// The machine lists its entries in descending order of name: the list control's sorted
// insertion then finds each row's place at once, for the program and the baseline alike, so
// that the figures show the work around the control rather than its linear search.
void Populate(sim::Network& net, int n) {
    sim::Computer& big = net.AddComputer("BIG");
    big.shares.clear();
    big.services.clear();
    for (int i = n - 1; i >= 0; --i) {
        wchar_t name[32];
        swprintf(name, 32, L"share%06d", i);
        big.shares.push_back({name, STYPE_DISKTREE, L"A shared folder of the department"});
        wchar_t service[32];
        swprintf(service, 32, L"Service%06d", i);
        big.services.push_back({service, std::wstring(L"Display name of ") + service, SERVICE_RUNNING});
    }
}

// Export List's baseline: the list's wide texts read, each as UTF-8 quoted as CSV, and written
// to the file in one call, with nothing of the program's own in between.
void BaselineExport(HWND list, int columns, const std::string& path) {
    std::string utf8 = textfmt::kUtf8Mark;
    wchar_t text[256];
    char field[1024];
    for (int row = -1, rows = static_cast<int>(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)); row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (row < 0) {
                LVCOLUMNW header{};
                header.mask = LVCF_TEXT;
                header.pszText = text;
                header.cchTextMax = 256;
                ::SendMessageW(list, LVM_GETCOLUMNW, column, reinterpret_cast<LPARAM>(&header));
            } else {
                LVITEMW item{};
                item.iSubItem = column;
                item.pszText = text;
                item.cchTextMax = 256;
                ::SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
            }
            if (column) utf8 += ',';
            ::WideCharToMultiByte(CP_UTF8, 0, text, -1, field, sizeof field, nullptr, nullptr);
            textfmt::AppendCsvField(utf8, field);
        }
        utf8 += "\r\n";
    }
    fw::UniqueKernelHandle file(
        sys().CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) sys().WriteFile(file.get(), utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}

// Probes `window` from a thread of its own while this thread starts `start()` and then turns
// its message loop until `done()`: each probe is a WM_NULL sent and waited for, as a user's
// click would be. Answers the longest wait for an answer.
double LongestUnanswered(HWND window, const std::function<void()>& start, const std::function<bool()>& done) {
    std::atomic<bool> stop{false}, ended{false};
    std::atomic<double> longest{0};
    std::thread probe([&] {
        while (!stop.load()) {
            DWORD_PTR answer = 0;
            double sent = Now();
            ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 120000, &answer);
            longest.store(std::max(longest.load(), Now() - sent));
            ::Sleep(1);
        }
        ended.store(true);
    });
    ::Sleep(20);  // the probe is under way before the load starts
    start();
    MSG msg;
    while (!done()) {
        // Woken at least every 10 ms, so that a condition met without a message is seen.
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessageA(&msg);
        }
    }
    // The probe may be waiting for an answer: this thread answers until it has ended.
    stop.store(true);
    while (!ended.load()) {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        Pump();
    }
    probe.join();
    return longest.load();
}

// The bytes in use in the process's heaps: the program's records and the list controls' own
// items alike.
size_t HeapBytesInUse() {
    std::vector<HANDLE> heaps(::GetProcessHeaps(0, nullptr) + 8);
    DWORD count = ::GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data());
    size_t used = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        if (!::HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heaps[i], &entry)) {
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += entry.cbData + entry.cbOverhead;
        }
        ::HeapUnlock(heaps[i]);
    }
    return used;
}

double Exponent(double t10, double t50) { return std::log(t50 / t10) / std::log(5.0); }

size_t PeakWorkingSet() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    ::GetProcessMemoryInfo(::GetCurrentProcess(), &counters, sizeof counters);
    return counters.PeakWorkingSetSize;
}

// A start that never showed its window.
constexpr double kNever = std::numeric_limits<double>::infinity();

double StartUp(const char* commandLine, const char* windowClass) {
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::string line = commandLine;
    double start = Now();
    if (!::CreateProcessA(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return kNever;
    ::WaitForInputIdle(process.hProcess, 30000);
    HWND window = nullptr;
    for (int i = 0; i < 3000 && !window; ++i) {
        window = ::FindWindowA(windowClass, nullptr);
        if (!window) ::Sleep(1);
    }
    // The first paint has happened once the window answers after showing itself.
    DWORD_PTR answer = 0;
    if (window) ::SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 30000, &answer);
    double elapsed = Now() - start;
    ::TerminateProcess(process.hProcess, 0);
    ::WaitForSingleObject(process.hProcess, 5000);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return window ? elapsed : kNever;
}

}  // namespace

// usage: zorbel_bench [PATH-OF-ZORBEL.EXE [PART]]; PART "lists", "window", "tree", "pages" or "start" runs that
// part alone.
int main(int argc, char** argv) {
    std::string program = argc > 1 ? argv[1] : "zorbel.exe";
    std::string only = argc > 2 ? argv[2] : "";
    auto runs = [&](const char* part) { return only.empty() || only == part; };
    std::printf("| %-44s | %10s | %10s | %6s |\n|---|---:|---:|---:|\n", "measure", "Zorbel ms", "baseline ms",
                "ratio");

    sim::Network net;
    net.providers = {{L"Microsoft Windows Network", {{L"OFFICE", {net.localName}}, {L"BIGDOMAIN", {}}}}};
    for (int i = 9999; i >= 0; --i) {
        wchar_t name[32];
        swprintf(name, 32, L"PC%05d", i);
        net.providers[0].domains[1].computers.push_back(name);
    }
    platform::ScopedPlatform seam(net);
    CAdminApp app;
    if (!app.InitInstance()) return 1;
    CMainFrame& frame = MainFrame();
    CPageTabCtrl& host = PageHost();
    Pump();

    // A hostile performance block of the largest size the reader takes, against a well-formed
    // one of that size. First of all, so that the peak working set it adds is not hidden under
    // the peak of the list loads.
    std::string hostileNote;
    double hostile = 0, wellFormed = 0;
    if (runs("pages")) {
        const size_t largest = perf::kLargestValue - 25600;
        net.AddComputer("HOSTILE").perfData = perf::BuildHostileBlock(largest);
        std::vector<uint8_t> plain = perf::BuildProcessBlock(std::vector<perf::ProcessSample>(255, {u"process", 4}));
        plain.resize(largest, 0);
        net.AddComputer("PLAIN").perfData = plain;
        size_t before = PeakWorkingSet();
        hostile = Best(1, [] {}, [&] { host.Processes().LoadForMachine(netapi::Machine(L"\\\\HOSTILE")); });
        size_t added = PeakWorkingSet() - before;
        hostile = std::min(hostile, Best(2, [] {}, [&] { host.Processes().LoadForMachine(netapi::Machine(L"\\\\HOSTILE")); }));
        wellFormed = Best(3, [] {}, [&] { host.Processes().LoadForMachine(netapi::Machine(L"\\\\PLAIN")); });
        char note[256];
        std::snprintf(note, sizeof note,
                      "Hostile 16 MiB block: %.1f ms (target under 100), peak working set +%.1f MiB, of which "
                      "16 MiB at most is the block's own buffer (target: a few beyond it)\n",
                      hostile * 1000, added / 1048576.0);
        hostileNote = note;
        host.Processes().LoadForMachine(netapi::Machine(L"\\\\NOWHERE"));
    }

    double shares[3] = {}, sharesBase[3] = {}, sharesQuiet[3] = {}, services[3] = {}, servicesBase[3] = {},
           servicesQuiet[3] = {};
    const int sizes[3] = {1000, 10000, 50000};
    for (int k = 0; k < 3 && runs("lists"); ++k) {
        int n = sizes[k];
        Populate(net, n);
        // The program and the quiet baselines take turns, best of seven each, so that a slow
        // moment of the machine does not fall on one side only. The plain baselines take
        // minutes at 50,000 rows: one run of those.
        const int turns = 7, plainRuns = n >= 50000 ? 1 : 3;
        auto clearShares = [&] { host.Shares().LoadForMachine(netapi::Machine(L"\\\\NOWHERE")); };
        auto clearServices = [&] { host.Services().LoadForMachine(netapi::Machine(L"\\\\NOWHERE")); };
        shares[k] = sharesQuiet[k] = services[k] = servicesQuiet[k] = 1e9;
        for (int r = 0; r < turns; ++r) {
            shares[k] = std::min(shares[k], Best(1, clearShares, [&] { host.Shares().LoadForMachine(netapi::Machine(L"\\\\BIG")); }));
            sharesQuiet[k] = std::min(sharesQuiet[k], Best(1, [] {}, [&] { BaselineShares(net, true); }));
            services[k] =
                std::min(services[k], Best(1, clearServices, [&] { host.Services().LoadForMachine(netapi::Machine(L"\\\\BIG")); }));
            servicesQuiet[k] = std::min(servicesQuiet[k], Best(1, [] {}, [&] { BaselineServices(net, true); }));
        }
        sharesBase[k] = Best(
            plainRuns, [] {}, [&] { BaselineShares(net, false); });
        servicesBase[k] = Best(
            plainRuns, [] {}, [&] { BaselineServices(net, false); });
        Report("Shares page load, " + std::to_string(n) + " shares", shares[k], sharesBase[k]);
        Report("  against a bare list with redraw suspended", shares[k], sharesQuiet[k]);
        Report("Services page load, " + std::to_string(n) + " services", services[k], servicesBase[k]);
        Report("  against a bare list with redraw suspended", services[k], servicesQuiet[k]);
    }
    size_t peak = PeakWorkingSet();

    // Emptying a page of 50,000 rows. The page frees every row's record when the list tells it
    // that all rows go, and spares the list a notification per row. How long Wine's list view
    // takes to empty itself depends on the order its rows came in: it looks each row up among
    // the rows in the order they came, from the first, and empties from the last row, so that
    // rows that came in the order they stand in cost it twice as long as rows that came last
    // first. The page's rows come in their order (a sorted insertion of each would cost the
    // load far more); so do the first baseline's, a bare list filled as the page fills itself.
    // The second baseline's rows come last first, from the list's own sorted insertion of the
    // enumeration's order, as the load baselines fill their lists.
    if (runs("lists")) {
        double empty = 1e9, emptyBase = 1e9, emptySorted = 1e9;
        std::vector<std::wstring> names;
        for (const sim::Share& s : net.Find("BIG")->shares) names.push_back(s.name);
        std::vector<std::wstring> inOrder = names;
        std::sort(inOrder.begin(), inOrder.end(), [](const std::wstring& a, const std::wstring& b) {
            return lstrcmpiW(a.c_str(), b.c_str()) < 0;
        });
        std::wstring more[2] = {L"A shared folder of the department", L"Disk drive"};
        for (int r = 0; r < 5; ++r) {
            empty = std::min(empty, Best(1, [&] { host.Shares().LoadForMachine(netapi::Machine(L"\\\\BIG")); },
                                         [&] { DeleteAllRows(host.Shares()); }));
            HWND bare = BareList(3);
            LONG_PTR style = ::GetWindowLongPtrA(bare, GWL_STYLE);
            ::SendMessageA(bare, WM_SETREDRAW, FALSE, 0);
            ::SetWindowLongPtrA(bare, GWL_STYLE, (style & ~(LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_TYPEMASK)) | LVS_REPORT);
            for (const std::wstring& name : inOrder) AddRow(bare, name, 1, 0, more, 2, true);
            ::SetWindowLongPtrA(bare, GWL_STYLE, style);
            ::SendMessageA(bare, WM_SETREDRAW, TRUE, 0);
            emptyBase = std::min(emptyBase, Best(1, [] {}, [&] { ::SendMessageA(bare, LVM_DELETEALLITEMS, 0, 0); }));
            ::DestroyWindow(bare);
            bare = BareList(3);
            ::SendMessageA(bare, WM_SETREDRAW, FALSE, 0);
            for (const std::wstring& name : names) AddRow(bare, name, 1, 0, more, 2);
            ::SendMessageA(bare, WM_SETREDRAW, TRUE, 0);
            emptySorted = std::min(emptySorted, Best(1, [] {}, [&] { ::SendMessageA(bare, LVM_DELETEALLITEMS, 0, 0); }));
            ::DestroyWindow(bare);
        }
        Report("Emptying the Shares page, " + std::to_string(names.size()) + " rows", empty, emptyBase);
        Report("  against a bare list filled last row first", empty, emptySorted);
        host.Shares().LoadForMachine(netapi::Machine(L"\\\\BIG"));  // the sort below works on the full page
    }

    // The column-click sort of 50,000 rows, against the same sort on a bare list.
    if (runs("lists")) {
        frame.m_nViewStyle = ViewStyle::Details;
        host.SetViewStyle(ViewStyle::Details);
        NMLISTVIEW click{};
        click.hdr = NMHDR{host.Shares().Handle(), IDC_PAGE_SHARES, static_cast<UINT>(LVN_COLUMNCLICK)};
        click.iSubItem = 0;
        double sort = Best(
            1, [] {},
            [&] { ::SendMessageA(host.Handle(), WM_NOTIFY, IDC_PAGE_SHARES, reinterpret_cast<LPARAM>(&click)); });
        HWND bare = BareList(1);
        std::vector<std::wstring> names;
        for (const sim::Share& s : net.Find("BIG")->shares) names.push_back(s.name);
        ::SendMessageA(bare, WM_SETREDRAW, FALSE, 0);
        for (const std::wstring& name : names) AddRow(bare, name, 1, reinterpret_cast<LPARAM>(&name), nullptr, 0);
        ::SendMessageA(bare, WM_SETREDRAW, TRUE, 0);
        double sortBase = Best(
            1, [] {},
            [&] {
                ::SendMessageA(bare, LVM_SORTITEMS, 0x10000,
                               reinterpret_cast<LPARAM>(+[](LPARAM a, LPARAM b, LPARAM) -> int {
                                   return lstrcmpiW(reinterpret_cast<std::wstring*>(a)->c_str(),
                                                    reinterpret_cast<std::wstring*>(b)->c_str()) < 0;
                               }));
            });
        ::DestroyWindow(bare);
        Report("Column sort, 50000 shares", sort, sortBase);

        // Export List of the 50,000 shares, taking turns with its baseline, best of five each;
        // both write into the simulated machine's files.
        const std::string target = "C:\\Reports\\shares.csv", bareTarget = "C:\\Reports\\bare.csv";
        double exported = 1e9, exportBase = 1e9;
        for (int r = 0; r < 5; ++r) {
            exported = std::min(exported, Best(1, [] {}, [&] { ExportPageTo(host.Page(PageId(1)), target); }));
            exportBase = std::min(exportBase, Best(1, [] {}, [&] { BaselineExport(host.Shares().Handle(), 3, bareTarget); }));
        }
        if (net.files[target] != net.files[bareTarget]) std::printf("(the export and its baseline wrote different files)\n");
        Report("Export List, 50000 shares as CSV", exported, exportBase);
        net.files.clear();

        // Switching back to a loaded page reads nothing.
        host.SelectPage(PageId(1));
        Settle();
        size_t reads = 0;
        // The same window calls from outside: the pages swap, the frame takes the page's menu,
        // the tab is selected.
        auto bareSwitch = [&](int from, int to) {
            ::ShowWindow(host.Page(PageId(from)).Control().Handle(), SW_HIDE);
            ::ShowWindow(host.Page(PageId(to)).Control().Handle(), SW_SHOW);
            ::SetMenu(frame.Handle(), host.Menu(PageId(to)));
            ::DrawMenuBar(frame.Handle());
            ::SendMessageA(host.Handle(), TCM_SETCURSEL, to, 0);
        };
        double pageSwitch = 1e9, switchBase = 1e9;
        for (int r = 0; r < 9; ++r) {
            host.SelectPage(PageId(3));
            Settle();
            size_t callsBefore = net.calls.size();
            pageSwitch = std::min(pageSwitch, Best(1, [] {}, [&] { host.SelectPage(PageId(1)); }));
            reads += net.calls.size() - callsBefore;
            switchBase = std::min(switchBase, Best(1, [&] { bareSwitch(1, 3); }, [&] { bareSwitch(3, 1); }));
        }
        Report("Page switch to a loaded page (" + std::to_string(reads) + " calls)", pageSwitch, switchBase);
        host.Shares().LoadForMachine(netapi::Machine(L"\\\\NOWHERE"));
        host.Services().LoadForMachine(netapi::Machine(L"\\\\NOWHERE"));
    }

    // The window while the 50,000 shares load in the background: the worker reads, the
    // window's thread only adds the rows, which is the list control's own insertion, against
    // a bare list inserting the same rows with redraw suspended, as the page does. Then the
    // heap the page holds with its rows, against the bare list holding the same texts.
    std::string memoryNote;
    if (runs("window")) {
        if (!runs("lists")) Populate(net, 50000);
        frame.m_nViewStyle = ViewStyle::LargeIcons;
        host.SetViewStyle(ViewStyle::LargeIcons);
        host.SelectPage(PageId::Shares);
        Settle();
        const sim::Computer& big = *net.Find("BIG");
        CPage& page = host.Page(PageId::Shares);
        double stretch = 1e9, insert = 1e9;
        size_t pageBytes = 0, bareBytes = 0;
        for (int r = 0; r < 3; ++r) {
            page.LoadForMachine(netapi::Machine(L"\\\\NOWHERE"));
            Settle();
            stretch = std::min(stretch, LongestUnanswered(
                                            frame.Handle(), [&] { page.LoadForMachine(netapi::Machine(L"\\\\BIG")); },
                                            [&] { return !page.PageLoad().Busy(); }));
            size_t loaded = HeapBytesInUse();
            DeleteAllRows(host.Shares());
            pageBytes = loaded - HeapBytesInUse();
            HWND bare = BareList(3);
            insert = std::min(insert, Best(1, [] {}, [&] {
                LONG_PTR style = ::GetWindowLongPtrA(bare, GWL_STYLE);
                ::SendMessageA(bare, WM_SETREDRAW, FALSE, 0);
                ::SetWindowLongPtrA(bare, GWL_STYLE, (style & ~(LVS_SORTASCENDING | LVS_TYPEMASK)) | LVS_REPORT);
                for (const sim::Share& share : big.shares) {
                    std::wstring more[2] = {share.remark, L"Disk drive"};
                    AddRow(bare, share.name, 1, 0, more, 2, true);
                }
                ::SetWindowLongPtrA(bare, GWL_STYLE, style);
                ::SendMessageA(bare, WM_SETREDRAW, TRUE, 0);
            }));
            size_t filled = HeapBytesInUse();
            ::SendMessageA(bare, LVM_DELETEALLITEMS, 0, 0);
            bareBytes = filled - HeapBytesInUse();
            ::DestroyWindow(bare);
        }
        Report("Longest unanswered stretch, 50000-share load", stretch, insert);
        char note[256];
        std::snprintf(note, sizeof note,
                      "Heap held by the Shares page with %zu rows: %.1f MiB, by a bare list with the same texts: "
                      "%.1f MiB, ratio %.2f (target at most 1.5)\n",
                      big.shares.size(), pageBytes / 1048576.0, bareBytes / 1048576.0,
                      bareBytes ? double(pageBytes) / double(bareBytes) : 0.0);
        memoryNote = note;
        page.LoadForMachine(netapi::Machine(L"\\\\NOWHERE"));
        Settle();
    }

    // The network tree: a domain of 10,000 computers, and restoring a selection in it.
    Pump();
    if (runs("tree")) {
        CCompView& tree = frame.Tree();
        HTREEITEM domain = nullptr;
        auto rebuild = [&] {
            tree.RefreshTree();
            Settle();
            for (HTREEITEM item = tree.Child(tree.Root()); item; item = tree.Sibling(item)) {
                if (tree.Text(item) == L"BIGDOMAIN") domain = item;
            }
        };
        // Visible and of the same size, as the network tree is.
        RECT box{};
        ::GetWindowRect(tree.Handle(), &box);
        HWND bareTree = ::CreateWindowExA(0, WC_TREEVIEWA, "", (kTreeStyle & ~WS_CHILD) | WS_POPUP | WS_BORDER, 0, 0,
                                          box.right - box.left, box.bottom - box.top, nullptr, nullptr,
                                          ::GetModuleHandleA(nullptr), nullptr);
        ::SendMessageA(bareTree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(AdminApp().m_imlNet.get()));
        HTREEITEM bareDomain = nullptr;
        const wchar_t mark = CCompView::kPathSeparator;
        std::wstring path = std::wstring(L"Microsoft Windows Network") + mark + L"BIGDOMAIN" + mark + L"PC09999" + mark;
        // The same walk down the path's texts in the bare tree, opening the items on the way
        // as the restore does.
        auto findBare = [&] {
            HTREEITEM current = reinterpret_cast<HTREEITEM>(::SendMessageA(bareTree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
            for (const wchar_t* wanted : {L"BIGDOMAIN", L"PC09999"}) {
                HTREEITEM item = reinterpret_cast<HTREEITEM>(
                    ::SendMessageA(bareTree, TVM_GETNEXTITEM, TVGN_CHILD, reinterpret_cast<LPARAM>(current)));
                for (; item; item = reinterpret_cast<HTREEITEM>(
                                 ::SendMessageA(bareTree, TVM_GETNEXTITEM, TVGN_NEXT, reinterpret_cast<LPARAM>(item)))) {
                    wchar_t text[64] = {};
                    TVITEMW tvi{};
                    tvi.mask = TVIF_TEXT;
                    tvi.hItem = item;
                    tvi.pszText = text;
                    tvi.cchTextMax = 64;
                    ::SendMessageW(bareTree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tvi));
                    if (std::wstring(text) == wanted) break;
                }
                current = item;
                if (std::wstring(wanted) == L"BIGDOMAIN") {
                    ::SendMessageA(bareTree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(current));
                }
            }
        };
        // ~100 ms figures: the program and its baseline take turns, best of nine each, so that
        // a slow moment of the machine does not fall on one side only.
        // Each round opens the domain, finds the path in it and refreshes, which reads the open
        // domain again and opens it as it was; the domain is then closed and the tree refreshed
        // once more (not counted), so that the next round reads it anew.
        double expand = 1e9, expandBase = 1e9, find = 1e9, findBase = 1e9, refresh = 1e9;
        rebuild();
        bareDomain = BaselineTop(bareTree);
        for (int i = 0; i < 9; ++i) {
            expand = std::min(expand, Best(1, [] {}, [&] {
                tree.Expand(domain);
                Settle();
            }));
            find = std::min(find, Best(1, [] {}, [&] { tree.FindPath(path); }));
            refresh = std::min(refresh, Best(1, [] {}, rebuild));
            tree.Expand(domain, TVE_COLLAPSE);
            Settle();
            rebuild();
            expandBase = std::min(expandBase, Best(1, [] {}, [&] { BaselineDomain(net, bareTree, bareDomain); }));
            findBase = std::min(findBase, Best(1, [] {}, findBare));
            bareDomain = BaselineTop(bareTree);
        }
        // The refresh deletes item by item, then reads and opens the domain again; a bare tree
        // as it comes lays out what is open after each deletion, which takes tens of seconds:
        // one run.
        BaselineDomain(net, bareTree, bareDomain);
        double refreshBase = Best(1, [] {}, [&] {
            DeleteOneByOne(bareTree, reinterpret_cast<HTREEITEM>(::SendMessageA(bareTree, TVM_GETNEXTITEM, TVGN_ROOT, 0)));
            bareDomain = BaselineTop(bareTree);
            BaselineDomain(net, bareTree, bareDomain);
        });
        Report("Expand a domain of 10000 computers", expand, expandBase);
        Report("FindPath to the last of 10000 computers", find, findBase);
        Report("Tree refresh with that domain open", refresh, refreshBase);
        ::DestroyWindow(bareTree);
    }

    // 255 processes, and the Users page with 100 + 100 groups of 50 members.
    if (runs("pages")) {
        Populate(net, 0);
        sim::Computer& big = *net.Find("BIG");
        for (int i = 0; i < 255; ++i)
            big.processes.push_back({u"process" + std::u16string(1, static_cast<char16_t>('a' + i % 26)), i * 4});
        for (int g = 0; g < 100; ++g) {
            sim::Group global{L"Global group " + std::to_wstring(g), {}},
                local{L"Local group " + std::to_wstring(g), {}};
            for (int m = 0; m < 50; ++m) {
                global.members.push_back({L"user" + std::to_wstring(m)});
                local.members.push_back({L"OFFICE\\user" + std::to_wstring(m)});
            }
            big.globalGroups.push_back(global);
            big.localGroups.push_back(local);
        }
        frame.m_nViewStyle = ViewStyle::LargeIcons;
        host.SetViewStyle(ViewStyle::LargeIcons);
        double processes = Best(
            3, [] {}, [&] { host.Processes().LoadForMachine(netapi::Machine(L"\\\\BIG")); });
        double processesBase = Best(
            3, [] {}, [&] { BaselineProcesses(net); });
        Report("Processes page load, 255 processes", processes, processesBase);
        Report("Processes page load, hostile 16 MiB block", hostile, wellFormed);
        double users = Best(
            3, [] {}, [&] { host.Users().LoadForMachine(netapi::Machine(L"\\\\BIG")); });
        double usersBase = Best(
            3, [] {}, [&] { BaselineUsers(net); });
        Report("Users page load, 100+100 groups of 50", users, usersBase);

        // A machine that takes 200 ms for each call: the Users page reads it on a worker
        // while the window answers, against the load's whole time.
        sim::Computer& slow = net.AddComputer("SLOW");
        slow.globalGroups.assign(big.globalGroups.begin(), big.globalGroups.begin() + 3);
        slow.localGroups.assign(big.localGroups.begin(), big.localGroups.begin() + 3);
        slow.callMilliseconds = 200;
        host.SelectPage(PageId::Users);
        Settle();
        CPage& usersPage = host.Page(PageId::Users);
        net.realTime = true;
        double loadTime = 0;
        double slowStretch = LongestUnanswered(
            frame.Handle(),
            [&] {
                loadTime = Now();
                usersPage.LoadForMachine(netapi::Machine(L"\\\\SLOW"));
            },
            [&] { return !usersPage.PageLoad().Busy(); });
        loadTime = Now() - loadTime;
        Report("Longest unanswered stretch, slow Users load", slowStretch, loadTime);
        net.realTime = false;
    }

    if (runs("start")) {
        // Best of five, taking turns.
        double startup = 1e9, notepad = 1e9;
        for (int i = 0; i < 5; ++i) {
            startup = std::min(startup, StartUp(("\"" + program + "\"").c_str(), "ZorbelFrame"));
            notepad = std::min(notepad, StartUp("notepad.exe", "Notepad"));
        }
        Report("Start-up to the first painted window", startup, notepad);
    }
    if (!hostileNote.empty()) std::printf("\n%s", hostileNote.c_str());
    if (!memoryNote.empty()) std::printf("\n%s", memoryNote.c_str());
    if (!runs("lists")) {
        frame.DestroyWindow();
        return 0;
    }

    std::printf("\nGrowth exponent between 10000 and 50000 rows (time ~ N^k):\n");
    std::printf("  Shares:   Zorbel %.2f, baseline %.2f, baseline with redraw suspended %.2f\n",
                Exponent(shares[1], shares[2]), Exponent(sharesBase[1], sharesBase[2]),
                Exponent(sharesQuiet[1], sharesQuiet[2]));
    std::printf("  Services: Zorbel %.2f, baseline %.2f, baseline with redraw suspended %.2f\n",
                Exponent(services[1], services[2]), Exponent(servicesBase[1], servicesBase[2]),
                Exponent(servicesQuiet[1], servicesQuiet[2]));
    std::printf("Peak working set after the 50000-row loads: %.1f MiB\n", peak / (1024.0 * 1024.0));

    frame.DestroyWindow();
    return 0;
}
