// The GDI view base: painting, resizing and blinking the device's image, and the events by which the
// render thread reaches the window.
#include "vn_draw_view/CView_DevGDI.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QResizeEvent>
#include <QTimerEvent>

#include <algorithm>
#include <limits>
#include <utility>

#include "WindowPixels.h"
#include "gdi_qt/Dib8Image.h"
#include "kernel/StringTable.h"
#include "ui/AnsiText.h"
#include "vn_device/CDeviceLock.h"

namespace {

constexpr uint32_t kAppTitleText = 128;  // "Tolvan"

// The event that wakes the window's thread to take what other threads left in its inbox. It carries
// nothing: everything it stands for is read under the inbox lock.
QEvent::Type WakeEventType() {
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

// The part of a device rectangle (any order, any 32-bit values) that lies in a window of `size`.
QRect WithinWindow(CRect rect, const QSize& size) {
    rect.NormalizeRect();
    const int64_t left = std::max<int64_t>(rect.left, 0), top = std::max<int64_t>(rect.top, 0);
    const int64_t right = std::min<int64_t>(rect.right, size.width());
    const int64_t bottom = std::min<int64_t>(rect.bottom, size.height());
    if (right <= left || bottom <= top) return {};
    return QRect(static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
                 static_cast<int>(bottom - top));
}

}  // namespace

CView_DevGDI::CView_DevGDI(QWidget* parent) : QWidget(parent), CDevGDI(kBatchLimit) {
    // The image covers the whole client area: nothing is erased before a paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    SetWindow(this);
    m_nextWake = new QEvent(WakeEventType());
}

CView_DevGDI::~CView_DevGDI() {
    m_blinkTimer.stop();
    m_progressTimer.stop();
    SetWindow(nullptr);
    delete m_nextWake;  // the render thread has ended: nothing posts any more
}

uint32_t CView_DevGDI::SetBlinkRate(uint32_t periodMs) {
    m_blinkTimer.stop();
    m_blinkPeriodMs = std::clamp(periodMs, kMinBlinkPeriodMs, kMaxBlinkPeriodMs);
    m_blinkTimer.start(static_cast<int>(m_blinkPeriodMs), this);
    m_blinkTimerId = m_blinkTimer.isActive() ? kBlinkTimerId : 0;
    return m_blinkTimerId;
}

void CView_DevGDI::PostViewMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) {
    Deliver({InboxItem::Kind::Message, message, wParam, lParam, {}});
}

void CView_DevGDI::InvalidateDeviceRect(const CRect* deviceRect) {
    if (deviceRect) {
        Deliver({InboxItem::Kind::RepaintRect, 0, 0, 0, *deviceRect});
    } else {
        Deliver({InboxItem::Kind::RepaintAll, 0, 0, 0, {}});
    }
}

void CView_DevGDI::Invalidate() {
    Deliver({InboxItem::Kind::RepaintProgress, 0, 0, 0, {}});
}

void CView_DevGDI::Deliver(const InboxItem& item) {
    QEvent* wake = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_inboxLock);
        // A long render asks for whole-window repaints at every full batch: one waiting is enough.
        const bool wholeWindow =
            item.kind == InboxItem::Kind::RepaintAll || item.kind == InboxItem::Kind::RepaintProgress;
        const bool repeated = wholeWindow && !m_inbox.empty() && m_inbox.back().kind == item.kind;
        if (!repeated) m_inbox.push_back(item);
        // The wake-up event was made by the window's thread, so that the event filters of the window,
        // which look at it before the window takes the lock, read nothing another thread wrote.
        wake = std::exchange(m_nextWake, nullptr);
    }
    if (wake) QCoreApplication::postEvent(this, wake);
}

void CView_DevGDI::TakeInbox() {
    std::vector<InboxItem> items;
    {
        std::lock_guard<std::mutex> guard(m_inboxLock);
        items.swap(m_inbox);
        if (m_nextWake == nullptr) m_nextWake = new QEvent(WakeEventType());
    }
    for (const InboxItem& item : items) {
        switch (item.kind) {
            case InboxItem::Kind::Message:
                OnMessage(item.message, item.wParam, item.lParam);
                break;
            case InboxItem::Kind::RepaintAll:
                RepaintAfterRenders();
                break;
            case InboxItem::Kind::RepaintRect:
                if (const QRect rect = WithinWindow(item.rect, size()); !rect.isEmpty()) update(rect);
                break;
            case InboxItem::Kind::RepaintProgress:
                RepaintProgress();
                break;
        }
    }
}

void CView_DevGDI::RepaintAfterRenders() {
    update();
}

void CView_DevGDI::RepaintProgress() {
    if (m_progressTimer.isActive()) return;  // one is on its way
    const qint64 since = m_sinceLastPaint.isValid() ? m_sinceLastPaint.elapsed() : kProgressRepaintMs;
    if (since >= kProgressRepaintMs) {
        update();
    } else {
        m_progressTimer.start(static_cast<int>(kProgressRepaintMs - since), this);
    }
}

gdi::Rgb32Surface* CView_DevGDI::StandInSurface() {
    if (m_standIn.size() != size()) {
        QImage fresh(size(), QImage::Format_RGB32);
        if (fresh.isNull()) return nullptr;  // no area, or no memory for it
        fresh.fill(kInitialWindowColor);
        m_standIn = std::move(fresh);
        m_standInSurface = gdi_qt::SurfaceOf(m_standIn);
    }
    return &m_standInSurface;
}

QImage CView_DevGDI::GrabWindowImage() const {
    return vn_draw_view::ShownPixels(*this);
}

gdi::Rgb32Surface* CView_DevGDI::AcquireSurface() {
    return m_sized ? StandInSurface() : nullptr;
}

void CView_DevGDI::ReleaseSurface(gdi::Rgb32Surface* /*surface*/, const gdi::Rect& changed) {
    // What was drawn onto the stand-in shows with the next paint, which copies the image and paints the
    // device's bands over it: the same pixels.
    const QRect rect = WithinWindow(CRect(changed.left, changed.top, changed.right, changed.bottom), size());
    if (!rect.isEmpty()) update(rect);
}

void CView_DevGDI::paintEvent(QPaintEvent* event) {
    if (GetTargetMode() == TargetMode::Printer || !m_sized) return;
    m_sinceLastPaint.start();
    const QRegion exposed = event->region().intersected(rect());
    if (exposed.isEmpty()) return;
    QPainter painter(this);
    // The window's own pixels where the painter's device holds them (the raster backing store);
    // otherwise the stand-in, put on the device by the painter.
    gdi::Rgb32Surface window;
    const bool straight = vn_draw_view::PaintedPixels(painter, size(), window);
    gdi::Rgb32Surface* target = straight ? &window : StandInSurface();
    if (target == nullptr) return;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        // Batches the render thread left are drawn into the image first; then only what is exposed is
        // converted from the image's colour table into the window's pixels.
        Flush(nullptr, false, false);
        for (const QRect& r : exposed) {
            const CRect part(r.left(), r.top(), r.left() + r.width(), r.top() + r.height());
            Blit(target, &part);
        }
    }
    if (straight) return;
    for (const QRect& r : exposed)
        painter.drawImage(r.topLeft(), m_standIn, r);
}

void CView_DevGDI::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QSize size = event->size();
    const CDeviceLock lock(*this);
    if (!lock) return;
    const bool area = size.width() > 0 && size.height() > 0;
    m_sized = m_sized || area;
    // The device makes a new image for any window it is given (a size of 0 fails and keeps the old one);
    // it only asks whether there is a window, never draws onto it here.
    Resize(&m_standInSurface, CRect(0, 0, size.width(), size.height()));
}

void CView_DevGDI::timerEvent(QTimerEvent* event) {
    if (event->timerId() == m_blinkTimer.timerId()) OnBlinkTimer();
    if (event->timerId() == m_progressTimer.timerId()) {
        m_progressTimer.stop();
        update();
    }
    QWidget::timerEvent(event);
}

void CView_DevGDI::OnBlinkTimer() {
    if (GetTargetMode() == TargetMode::Printer) return;
    bool swapped = false, drew = false;
    {
        const CDeviceLock lock(*this);
        if (!lock) return;
        swapped = BlinkStep();
        drew = HasWaitingBatches();
        Flush(nullptr, false, false);
    }
    // What a render draws comes with its own repaint requests; a tick repaints only for its own work.
    if (swapped) {
        update();
    } else if (drew) {
        ShowDrawnBatches();
    }
}

void CView_DevGDI::ShowDrawnBatches() {
    update();
}

void CView_DevGDI::customEvent(QEvent* event) {
    // The inbox first: taking its lock orders this thread after the poster of a wake-up event, before
    // the event itself is looked at.
    TakeInbox();
    if (!ui::DeliverMessageEvent(this, event)) QWidget::customEvent(event);
}

intptr_t CView_DevGDI::OnMessage(uint32_t message, uintptr_t wParam, intptr_t /*lParam*/) {
    if (message == WM_FIND_OUTCOME && wParam <= std::numeric_limits<uint32_t>::max()) {
        ShowFindOutcome(static_cast<uint32_t>(wParam));
    }
    return 0;
}

void CView_DevGDI::ShowFindOutcome(uint32_t stringId) {
    QMessageBox::information(this, ui::FromAnsi(kernel::LoadResString(kAppTitleText)),
                             ui::FromAnsi(kernel::LoadResString(stringId)));
}
