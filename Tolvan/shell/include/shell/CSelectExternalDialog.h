// CSelectExternalDialog (dialog 294 "Select"): the small prompt of an automation client's pick in the
// external-select mode, a tool window with the client's text (1021) and Cancel (2). One at a time in the
// process; a pick, Cancel, a new Select and the document object's Close each end it.
#pragma once

#include <QDialog>
#include <QPointer>

#include "shell/CKorvoDoc.h"
#include "ui/CDocument.h"

class CSelectExternalDialog : public QDialog {
  public:
    static constexpr int kTemplateId = 294;
    static constexpr int kPromptId = 1021;
    static constexpr int kCancelId = 2;

    // Closes an open prompt (no event), then shows one for `document` with `prompt`.
    static CSelectExternalDialog* Open(CKorvoDoc& document, const QString& prompt, QWidget* parent);
    // The open prompt, null when none is.
    static CSelectExternalDialog* Current();
    // Closes the open prompt without any event.
    static void CloseCurrent();

  private:
    CSelectExternalDialog(CKorvoDoc& document, const QString& prompt, QWidget* parent);
    // Cancel: the prompt closes, every automation object of the document hears (-1, -1), and the
    // previous mode returns, also when no object is left.
    void OnCancel();

    ui::CDocumentPointer<CKorvoDoc> m_document;
    static QPointer<CSelectExternalDialog> s_current;
};
