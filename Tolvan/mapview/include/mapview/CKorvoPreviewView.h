// CKorvoPreviewView: the print preview of a map print: a window on QPrintPreviewWidget that draws the
// pages through the print job, two side by side when there are several, and whose Print button hands
// the same print dialog back, to be printed without asking again.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>

class CKorvoPrintDialog;
class CMapPrintJob;
class QPrintPreviewWidget;
class QPushButton;

class CKorvoPreviewView : public QDialog {
  public:
    static constexpr int kPrintButton = 58116;
    // Receives the dialog back when Print is pressed (the preview then closes).
    using PrintAgain = std::function<void(std::unique_ptr<CKorvoPrintDialog>)>;

    // Shows the pages of `dialog` as `job` draws them; both stay this window's until it closes or
    // Print hands the dialog on.
    CKorvoPreviewView(QWidget* parent, std::unique_ptr<CKorvoPrintDialog> dialog,
                      std::unique_ptr<CMapPrintJob> job, PrintAgain printAgain);
    ~CKorvoPreviewView() override;

    QPrintPreviewWidget* Preview() const { return m_preview; }
    // Print: the dialog goes to the PrintAgain callback and the window closes. The preview still shows
    // the dialog's printer until then, so the callback keeps the dialog alive past this window's
    // close (a print posted from the event loop, as the map view's pending dialog is).
    void OnPrint();

  private:
    std::unique_ptr<CKorvoPrintDialog> m_dialog;
    std::unique_ptr<CMapPrintJob> m_job;
    PrintAgain m_printAgain;
    QPrintPreviewWidget* m_preview;
};
