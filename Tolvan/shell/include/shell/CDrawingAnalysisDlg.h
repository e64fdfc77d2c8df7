// CDrawingAnalysisDlg (dialog 293 "Drawing analysis"): runs the drawing analysis behind a progress bar
// and ends by itself with OK once it is complete, with Cancel when the user cancels, and with kFailed
// when the analysis failed (its records are on the error stack).
#pragma once

#include <QDialog>
#include <QTimer>

#include <cstdint>

#include "shell/CDrawingAnalysis.h"

class QProgressBar;
class VN_Document;

class CDrawingAnalysisDlg : public QDialog {
  public:
    static constexpr int kTemplateId = 293;
    static constexpr int kProgressId = 1153;
    static constexpr int kTimerId = 100;
    static constexpr int kTimerPeriodMs = 250;
    static constexpr int kFailed = 3;  // the result of a failed analysis

    // `document` must outlive the dialog. `collector`: as CDrawingAnalysis takes it.
    CDrawingAnalysisDlg(VN_Document& document, QWidget* parent,
                        std::unique_ptr<CLevelFcodeCollector> collector = nullptr);
    ~CDrawingAnalysisDlg() override;

    // After OK: the used levels and fcodes, the quadtree bucket total. 1.
    int GetUsedLayers(VN_LayerHandler& levels, VN_LayerHandler& fcodes) const;
    int GetBucketTotal(int32_t& total) const;

    // OK: the timer stops and the worker is joined. Cancel (the button, Escape, closing, a worker that
    // could not start): the scan is stopped first.
    void accept() override;
    void reject() override;

    CDrawingAnalysis& GetAnalysis() { return m_analysis; }
    QTimer& GetTimer() { return m_timer; }
    // The progress timer's work: the bar, and the end once the analysis is complete or has failed.
    void OnTimer();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    // Starts the timer and the worker (once, when the dialog first shows).
    void OnInitDialog();
    void Finish(int result);

    CDrawingAnalysis m_analysis;
    QTimer m_timer;
    QProgressBar* m_progress;
    bool m_started = false;
    bool m_finished = false;
};
