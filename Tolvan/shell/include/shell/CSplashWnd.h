// CSplashWnd: the splash window (bitmap 113) that covers the start. It hides itself after 750 ms; an
// application-wide event filter hides it at the first key or mouse-button press and swallows that
// press.
#pragma once

#include <QPixmap>
#include <QTimer>
#include <QWidget>

class CSplashWnd : public QWidget {
  public:
    static constexpr int kShowMs = 750;

    // The splash-enabled flag (off for an automation start).
    static void EnableSplashScreen(bool enable);
    // Shows the splash over `parent` unless it is disabled or one is shown already; nothing when bitmap
    // 113 cannot be loaded.
    static void ShowSplashScreen(QWidget* parent);
    // The splash that is shown; null when none.
    static CSplashWnd* Current();
    // Destroys the splash that is shown (if any) and updates the main window.
    static void HideSplashScreen();

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    CSplashWnd(QWidget* parent, const QPixmap& bitmap);
    ~CSplashWnd() override;

    QPixmap m_bitmap;
    QTimer m_timer;
};
