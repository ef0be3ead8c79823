// The automation library's strings and variants (OLEAUT32), which COM's calls take and give;
// bound at their first use, so that start-up does not load the library.
#pragma once
#include "seam/late_bound.h"

#include <oleauto.h>

namespace platform {

struct AutomationCalls {
    decltype(::SysAllocString)* allocString = LateBound<decltype(::SysAllocString)>("oleaut32.dll", "SysAllocString");
    decltype(::SysAllocStringLen)* allocStringLen =
        LateBound<decltype(::SysAllocStringLen)>("oleaut32.dll", "SysAllocStringLen");
    decltype(::SysFreeString)* freeString = LateBound<decltype(::SysFreeString)>("oleaut32.dll", "SysFreeString");
    decltype(::VariantInit)* variantInit = LateBound<decltype(::VariantInit)>("oleaut32.dll", "VariantInit");
    decltype(::VariantClear)* variantClear = LateBound<decltype(::VariantClear)>("oleaut32.dll", "VariantClear");

    bool Complete() const { return allocString && allocStringLen && freeString && variantInit && variantClear; }
};

inline const AutomationCalls& Automation() {
    static const AutomationCalls calls;
    return calls;
}

}  // namespace platform
