// The splash window and the filter that hides it on input.
#include "shell/CSplashWnd.h"

#include <QApplication>
#include <QPainter>
#include <QScreen>

namespace {

bool theSplashEnabled = false;
CSplashWnd* theSplash = nullptr;

bool IsPress(QEvent::Type type) {
    switch (type) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) {
    theSplashEnabled = enable;
}

CSplashWnd* CSplashWnd::Current() {
    return theSplash;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent) {
    if (!theSplashEnabled || theSplash) return;
    const QPixmap bitmap(QStringLiteral("bitmaps:113.bmp"));
    if (bitmap.isNull()) return;
    theSplash = new CSplashWnd(parent, bitmap);
    theSplash->show();
    theSplash->repaint();
}

void CSplashWnd::HideSplashScreen() {
    if (!theSplash) return;
    QWidget* main = theSplash->parentWidget();
    delete theSplash;
    if (main) main->update();
}

CSplashWnd::CSplashWnd(QWidget* parent, const QPixmap& bitmap)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_bitmap(bitmap) {
    setObjectName("113");
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFixedSize(bitmap.size());
    setCursor(Qt::ArrowCursor);
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen) move(screen->availableGeometry().center() - rect().center());
    m_timer.setSingleShot(true);
    QObject::connect(&m_timer, &QTimer::timeout, [] { HideSplashScreen(); });
    m_timer.start(kShowMs);
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() {
    qApp->removeEventFilter(this);
    theSplash = nullptr;
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, m_bitmap);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || !isVisible()) return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Claimed, so that no shortcut takes the key: it comes back as the key press swallowed below.
        event->accept();
        return true;
    }
    if (!IsPress(event->type())) return false;
    // The press that hides the splash goes no further. The window goes once Qt has finished with the
    // filters it is iterating; the call is this splash's own, so it never takes a later one with it.
    m_timer.stop();
    hide();
    qApp->removeEventFilter(this);
    QTimer::singleShot(0, this, [] { HideSplashScreen(); });
    return true;
}
