// VN_RenderCursor: the state of one render (or scan) of a drawing document: its quadtree walk, its stop
// request and whether it is running. CBusyGuard: the scope guard that marks a render as running.
#pragma once

#include <atomic>
#include <cstdint>

#include "TolvanCore/CZEB_Event.h"

class VN_QudCursor;

// Counts the operations running on something; nonzero while any of them runs, so the first of two
// overlapping renders to end does not clear the busy state of the other. Any thread.
class VN_BusyCount {
  public:
    VN_BusyCount() = default;
    VN_BusyCount(const VN_BusyCount&) = delete;
    VN_BusyCount& operator=(const VN_BusyCount&) = delete;

    bool IsBusy() const { return m_running.load(std::memory_order_acquire) != 0; }

  private:
    friend class CBusyGuard;
    std::atomic<std::uint32_t> m_running{0};
};

// Marks one operation as running on a busy count for its lifetime, on every way out of the scope.
class CBusyGuard {
  public:
    explicit CBusyGuard(VN_BusyCount& count) : m_count(count) {
        m_count.m_running.fetch_add(1, std::memory_order_acq_rel);
    }
    ~CBusyGuard() { m_count.m_running.fetch_sub(1, std::memory_order_acq_rel); }
    CBusyGuard(const CBusyGuard&) = delete;
    CBusyGuard& operator=(const CBusyGuard&) = delete;

  private:
    VN_BusyCount& m_count;
};

// Made by VN_Document::CreateRenderCursor and freed by VN_Document::DeleteRenderCursor (or delete) after
// the operation it served has returned; it must not outlive the document that made it. One render or
// scan uses a cursor at a time. Stopping it (VN_Document::StopRender) is final: the request is kept
// until the cursor is deleted, so a stop made before the render starts still stops it, and nothing
// else (another render, a new cursor) can clear it. Stop, IsStopped and IsBusy may be called from any
// thread while the operation runs.
class VN_RenderCursor {
  public:
    ~VN_RenderCursor();
    VN_RenderCursor(const VN_RenderCursor&) = delete;
    VN_RenderCursor& operator=(const VN_RenderCursor&) = delete;

    bool IsStopped() const { return m_stop.IsSet(); }
    // True while a render or scan runs on this cursor.
    bool IsBusy() const { return m_busy.IsBusy(); }
    // The quadtree walk of this render (never null); the document resets it before each window count.
    VN_QudCursor* GetQudCursor() const { return m_qud; }
    std::uint32_t GetGraphicsCursor() const { return m_graphicsCursor; }

  private:
    friend class VN_Document;
    VN_RenderCursor(VN_QudCursor* qud, std::uint32_t graphicsCursor)
        : m_qud(qud), m_graphicsCursor(graphicsCursor) {}

    VN_QudCursor* const m_qud;  // owned
    const std::uint32_t m_graphicsCursor;
    CZEB_Event m_stop;  // polled by the draw passes of this render only; never reset
    VN_BusyCount m_busy;
};
