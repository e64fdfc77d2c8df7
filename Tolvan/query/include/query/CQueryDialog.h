// CQueryDialog: the modeless dialog "Query" (265) in which a query runs for the map view that started it.
// It loads the query file, checks that the query fits the view's records format, parses the expression,
// and once on screen runs the search (CQuerySearch), then reports, highlights and locates the records
// found, as the query file asks. Its status line tells the progress; it deletes itself when it closes.
#pragma once

#include <QDialog>
#include <QPointer>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_String.h"
#include "VN_Doc/VN_Field.h"
#include "query/CQueryRunSettings.h"
#include "query/CQuerySearch.h"
#include "query/QueryStatus.h"
#include "ui/Messages.h"

class CQueryRunView;
class QLabel;
class QPushButton;
class VN_DbFormat;
class VN_Document;

// User-interface thread. The prompt, the chooser and the message boxes of a run spin nested event loops
// in which the view may close: the run holds the view's window by a guarded pointer, ends (status 10) as
// soon as it is gone, and never touches the view, its drawing or its format afterwards. A close of the
// dialog itself during a run waits until the run has unwound.
class CQueryDialog : public ui::CMessageReceiver<QDialog>, private CQueryStatusSink, private CQueryPrompt {
  public:
    static constexpr uint32_t kDialogId = 265;
    static constexpr uint32_t kStatusId = 1159;
    static constexpr uint32_t kNextId = 1005;
    static constexpr uint32_t kPreviousId = 1006;
    static constexpr uint32_t kCancelId = 2;
    static constexpr uint32_t kHelpId = 9;

    CQueryDialog();
    ~CQueryDialog() override;

    // Starts a run of the query at `path` (ANSI) for `view`; with `askForFile` the query is chosen in the
    // open dialog, `path` its folder. 1 with the dialog on screen (also when the query then fails to
    // load: the dialog shows why); 0 when the file dialog was cancelled or the view has no records format
    // or drawing, and the caller deletes the dialog. The dialog on screen deletes itself when it closes.
    int Execute(CQueryRunView& view, bool askForFile, const std::string& path);
    // The query file the dialog loads (ANSI).
    const std::string& GetQueryPath() const { return m_path; }

    // Next and Previous: the view zooms to the following or the preceding record found.
    void OnNext();
    void OnPrevious();

    // What the run found, ascending, and the record located last (-1: none).
    const std::vector<std::uint32_t>& GetResults() const { return m_results; }
    std::int32_t GetCurrent() const { return m_current; }
    const CQueryRunSettings& GetSettings() const { return m_settings; }
    QString GetStatusText() const;
    // True once the run has ended (for tests).
    bool HasRun() const { return m_started && m_busy == 0; }

    // WM_START_QUERY runs the query once.
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    // Deferred while Execute or the run is in progress.
    void done(int result) override;

  protected:
    // F1 without Shift, Ctrl or Alt: the help of Help (9).
    void keyPressEvent(QKeyEvent* event) override;

  private:
    // Marks Execute or the run in progress; the last to end carries out a close asked for meanwhile
    // (the dialog then goes from the event loop, so its caller may still read it).
    class Busy {
      public:
        explicit Busy(CQueryDialog& dialog) : m_dialog(dialog) { ++m_dialog.m_busy; }
        ~Busy();
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;

      private:
        CQueryDialog& m_dialog;
    };

    // CQueryStatusSink: the status line, shown at once; 9 and 10 end the dialog when neither Next nor
    // Previous is enabled.
    void SetStatus(QueryStatus status) override;
    // CQueryPrompt: the query input prompt over the view; Cancel when the view went.
    bool AskValue(const CQueryPromptRequest& request, CZEB_String& value) override;

    bool LoadQuery();
    // LoadQuery's steps: false when the query cannot run.
    bool ReadQuery();
    void OnStartQuery();
    void Run();
    // False when the user cancelled the chooser or the view went.
    bool SelectPolygons();
    void GenerateReport();
    void HighlightResults();
    void LocateFirst();
    void ShowStatusText(const QString& text);
    void Message(const std::string& text);
    // Leftmost at the view's left edge, bottom at its bottom edge (the main window's when it is gone).
    void PlaceAtView();
    bool ViewAlive() const { return !m_viewWindow.isNull(); }

    std::string m_path;
    CQueryRunView* m_view = nullptr;  // valid only while m_viewWindow is set
    QPointer<QWidget> m_viewWindow;
    VN_Document* m_core = nullptr;
    const VN_DbFormat* m_format = nullptr;
    std::unique_ptr<CQuerySearch> m_search;
    CQueryRunSettings m_settings;
    std::vector<VN_Field> m_polygons;
    std::vector<std::uint32_t> m_results;
    std::int32_t m_current = -1;
    bool m_started = false;
    int m_busy = 0;  // Execute or the run in progress: a close waits for them
    bool m_closeAfterRun = false;

    QLabel* m_status;
    QPushButton* m_previous;
    QPushButton* m_next;
    QPushButton* m_cancel;
    QPushButton* m_help;
};
