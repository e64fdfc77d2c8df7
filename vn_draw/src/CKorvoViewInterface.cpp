// The active-view hook of the map views.
#include "vn_draw/CKorvoViewInterface.h"

#include <mutex>
#include <utility>

namespace {

std::mutex& HookLock() {
    static std::mutex lock;
    return lock;
}

CActiveViewHook& Hook() {
    static CActiveViewHook hook;
    return hook;
}

}  // namespace

bool CKorvoViewInterface::IsActiveView() const {
    return GetActiveKorvoView() == this;
}

CKorvoViewInterface* GetActiveKorvoView() {
    CActiveViewHook hook;
    {
        std::lock_guard<std::mutex> guard(HookLock());
        hook = Hook();
    }
    // Called outside the lock: the hook may look at windows that call back here.
    return hook ? hook() : nullptr;
}

CActiveViewHook SetActiveKorvoViewHook(CActiveViewHook hook) {
    std::lock_guard<std::mutex> guard(HookLock());
    return std::exchange(Hook(), std::move(hook));
}
