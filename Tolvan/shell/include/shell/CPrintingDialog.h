// CPrintingDialog: the status window of a running print: the document's title, the page being printed
// and Cancel. The print runs on the user-interface thread and asks the window between two batches of
// elements whether to go on.
#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;

class CPrintingDialog : public QDialog {
  public:
    static constexpr uint32_t kCaption = 36553;   // "Printing"
    static constexpr uint32_t kPageText = 36552;  // "Printing page %d of %d"

    // Application-modal, so that the windows behind it take no input while the pages are drawn.
    CPrintingDialog(QWidget* parent, const QString& title);

    // Shows page `page` of `total`.
    void SetPage(int32_t page, int32_t total);
    QString PageText() const;
    // Cancel was pressed (or the window closed): the print stops at the next batch.
    bool IsCancelled() const { return m_cancelled; }
    void reject() override;

  private:
    QLabel* m_page = nullptr;
    bool m_cancelled = false;
};
