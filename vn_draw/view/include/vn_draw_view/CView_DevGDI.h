// CView_DevGDI: the window of a map view that is at the same time its GDI device. The window shows the
// device's off-screen image; it paints it under the device lock without erasing, makes a new image when
// it is resized, blinks it on a timer, and receives the render thread's messages as Qt events. The map
// view (CKorvoView) derives from it and adds everything else.
#pragma once

#include <QBasicTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QWidget>

#include <cstdint>
#include <mutex>
#include <vector>

#include "gdi/Rgb32Surface.h"
#include "ui/Messages.h"
#include "vn_device/CRect.h"
#include "vn_draw/CDevGDI.h"
#include "vn_draw/CKorvoViewInterface.h"
#include "vn_draw/DevGdiTargets.h"

// The window is the device's window (CDevWindow) and, through CDevGDI, the render thread's device. Each
// paint converts the exposed part of the device's image (with the mark shading and the rubber bands, as
// the device's copy to a window does) straight into the window's pixels in Qt's backing store; only a
// paint into another device (a grab, a scaled screen) goes through a window-sized image of its own.
// Rubber bands are drawn between paints onto that image, standing for the window, and shown by the paint
// their drawing asks for.
//
// Threads: the widget lives on the user-interface thread; every handler takes the device lock around its
// use of the image. PostViewMessage, InvalidateDeviceRect and Invalidate may be called from any thread
// (the render thread, also while it holds the device lock): they only queue what they ask for in the
// window's inbox and post one wake-up event. The map view ends its render thread before this base is
// destroyed, so nothing is posted to a window that is going. GetDocumentTitle and ApplyConfiguration
// belong to the map view.
class CView_DevGDI : public QWidget,
                     public CDevGDI,
                     public CKorvoViewInterface,
                     public CDevWindow,
                     public ui::CMessageTarget {
  public:
    static constexpr uint32_t kBatchLimit = 5000;
    static constexpr uint32_t kBlinkTimerId = 1;
    // Blink periods are held within these bounds: a period of 0 would make the timer spin.
    static constexpr uint32_t kMinBlinkPeriodMs = 100;
    static constexpr uint32_t kMaxBlinkPeriodMs = 1000;
    // The shortest time between two repaints of a render's progress.
    static constexpr int kProgressRepaintMs = 100;
    // The window's colour before anything was painted: the desk grey.
    static constexpr uint32_t kInitialWindowColor = 0xFFC0C0C0u;

    // An opaque window that erases nothing; its device has batch limit 5000, this window, no timer and
    // target mode None until the map view sets Image.
    explicit CView_DevGDI(QWidget* parent = nullptr);
    ~CView_DevGDI() override;

    // Restarts the blink timer with `periodMs` held within [kMinBlinkPeriodMs, kMaxBlinkPeriodMs].
    // Returns the timer's identifier, kBlinkTimerId, or 0 when no timer could be started (blinking is
    // then off). The map view calls it with its configuration's blink rate.
    uint32_t SetBlinkRate(uint32_t periodMs);
    uint32_t GetBlinkTimer() const { return m_blinkTimerId; }
    // The period the timer runs with; 0 while it does not run.
    uint32_t GetBlinkPeriod() const { return m_blinkTimer.isActive() ? m_blinkPeriodMs : 0; }

    // A copy of what the window shows (its pixels in the window's backing store, RGB32), as of the last
    // paint; a null image before the window is shown.
    QImage GrabWindowImage() const;

    // ---- CKorvoViewInterface: the render thread's side ------------------------------------------------
    void PostViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void InvalidateDeviceRect(const CRect* deviceRect) override;
    CRenderDevice& GetRenderDevice() override { return *this; }
    QWidget* GetViewWidget() override { return this; }

    // ---- CDevWindow (rubber bands: user-interface thread, under the device lock) ----------------------
    gdi::Rgb32Surface* AcquireSurface() override;
    void ReleaseSurface(gdi::Rgb32Surface* surface, const gdi::Rect& changed) override;
    // What a render has drawn so far (a full batch): shown at most every kProgressRepaintMs, so that a
    // long render is not slowed by whole-window paints that take the device lock. The end of a render
    // asks for its repaint through InvalidateDeviceRect, which is never held back.
    void Invalidate() override;

  protected:
    // Flushes the waiting batches into the image and converts and shows the exposed region; nothing while
    // printing (target mode Printer) or when the lock fails.
    void paintEvent(QPaintEvent* event) override;
    // Under the lock: the device rectangle follows the window, and a window of positive size gets a new
    // image (painted with the background). A size of 0 keeps the image.
    void resizeEvent(QResizeEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    // Takes what other threads posted (messages to OnMessage, repaint requests) and delivers a window
    // message (ui::SendMessage, ui::PostMessage) to OnMessage. A derived view handling its own custom
    // events calls it.
    void customEvent(QEvent* event) override;

    // One blink step: under the lock, swaps the blink colours while something is highlighted and draws
    // the waiting batches; repaints only when either changed something. Nothing while printing.
    virtual void OnBlinkTimer();
    // What a blink tick drew from the waiting batches, with no colour swapped, is shown. The base cannot
    // tell where the batches lay and repaints the whole window; a view that knows where its renders
    // draw repaints only there.
    virtual void ShowDrawnBatches();

  public:
    // A window message to the view, sent or posted. The base shows the outcome of a background find
    // (WM_FIND_OUTCOME) and answers 0 to the rest; the map view handles its own and calls the base.
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  protected:
    // Shows string `stringId` in a message box (user-interface thread, holding no lock).
    virtual void ShowFindOutcome(uint32_t stringId);
    // The window's thread, for what other threads asked through the inbox. The end of the renders (a
    // null rectangle): the base repaints the whole window. A render's progress: the base repaints the
    // whole window now, or when kProgressRepaintMs have passed since the last paint.
    virtual void RepaintAfterRenders();
    virtual void RepaintProgress();

  private:
    // What another thread posted to the window, in posting order.
    struct InboxItem {
        enum class Kind { Message, RepaintAll, RepaintRect, RepaintProgress };
        Kind kind;
        uint32_t message;
        uintptr_t wParam;
        intptr_t lParam;
        CRect rect;  // RepaintRect: device pixels, any values
    };
    // Any thread: queues the item and wakes the window's thread when it is not already woken.
    void Deliver(const InboxItem& item);
    // The window's thread: handles every queued item.
    void TakeInbox();

    // The window-sized image that stands for the window where its own pixels cannot be reached (rubber
    // bands between paints, paints into another device); made when first needed.
    gdi::Rgb32Surface* StandInSurface();

    QImage m_standIn;                    // RGB32, the window's size once made
    gdi::Rgb32Surface m_standInSurface;  // m_standIn's pixels, as the device draws onto them
    bool m_sized = false;                // the device's image was made for a window of positive size
    QBasicTimer m_blinkTimer;
    QBasicTimer m_progressTimer;     // a held-back repaint of a render's progress
    QElapsedTimer m_sinceLastPaint;  // invalid before the first paint
    uint32_t m_blinkTimerId = kBlinkTimerId;
    uint32_t m_blinkPeriodMs = 0;
    std::mutex m_inboxLock;
    std::vector<InboxItem> m_inbox;  // guarded by m_inboxLock
    // The wake-up event to post next, made by the window's thread; null while one is on its way.
    // Guarded by m_inboxLock.
    QEvent* m_nextWake = nullptr;
};
