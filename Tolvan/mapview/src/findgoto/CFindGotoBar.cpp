// The Find / Goto bar: its tabs and the placing of its two dialogs.
#include "mapview/findgoto/CFindGotoBar.h"

#include <QResizeEvent>
#include <QTabBar>

#include "kernel/StringTable.h"
#include "mapview/findgoto/CDlgFind.h"
#include "mapview/findgoto/CDlgGoto.h"
#include "ui/AnsiText.h"

// Stacks two dialogs under a tab bar and brings one of them to the front. Tab changes and resizes
// both end in ShowTab, which lays out the bar from its current size and the selected tab. Both
// dialogs exist for the bar's whole life, so their inputs survive a change of tab.
CFindGotoBar::CFindGotoBar(CFindGotoHost& host, CFindStores& stores, kernel::Profile& profile,
                           QWidget* parent)
    : QWidget(parent),
      m_tabs(new QTabBar(this)),
      m_find(new CDlgFind(host, stores, profile, this)),
      m_goto(new CDlgGoto(host, this)) {
    m_tabs->setObjectName(QString::number(kTabsId));
    m_tabs->addTab(ui::FromAnsi(kernel::LoadResString(36743)));
    m_tabs->addTab(ui::FromAnsi(kernel::LoadResString(36744)));
    // Connected after addTab, which makes the first tab current and would already have triggered a
    // layout.
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { ShowTab(); });
    SelectTab(kFindTab);
    // Selecting the tab that is already current emits no signal, so the first layout is asked for
    // directly.
    ShowTab();
}

int CFindGotoBar::SelectedTab() const {
    return m_tabs->currentIndex();
}

void CFindGotoBar::SelectTab(int tab) {
    m_tabs->setCurrentIndex(tab);
}

void CFindGotoBar::FocusFindText() {
    m_find->FocusText();
}

void CFindGotoBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ShowTab();
}

void CFindGotoBar::ShowTab() {
    const QRect client = rect();
    const int tabHeight = m_tabs->sizeHint().height();
    m_tabs->setGeometry(client.left(), client.top(), client.width(), tabHeight);
    // A bar of 300 by 400 with tabs 25 high leaves 300 by 375, starting at y 25.
    const QRect display = client.adjusted(0, tabHeight, 0, 0);
    const bool findShown = SelectedTab() != kGotoTab;
    QWidget* shown = findShown ? static_cast<QWidget*>(m_find) : m_goto;
    QWidget* parked = findShown ? static_cast<QWidget*>(m_goto) : m_find;
    // The other dialog is shrunk to nothing and disabled rather than hidden, which keeps it out of
    // the tab order.
    parked->setGeometry(QRect(display.topLeft(), QSize(0, 0)));
    parked->lower();
    parked->setEnabled(false);
    shown->setGeometry(display);
    shown->raise();
    shown->show();
    shown->setEnabled(true);
    shown->update();
    // Comes after the enable, since a disabled widget cannot take the focus.
    if (findShown) m_find->FocusText();
}
