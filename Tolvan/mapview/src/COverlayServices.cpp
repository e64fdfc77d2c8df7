// The overlay services of the running application: plain documents, the overlay file dialog, message
// boxes and the error dialog.
#include "mapview/COverlayServices.h"

#include <QMessageBox>

#include "VN_Doc/VN_Document.h"
#include "kernel/StringTable.h"
#include "mapview/COverlayFileDialog.h"
#include "shell/CKorvoErrorDialog.h"
#include "ui/AnsiText.h"
#include "vn_draw/CVNRenderDocument.h"

namespace {

// Supplies the overlay code with its documents, its file dialog and its message windows. The two
// factory methods build the concrete document types, while the interactive calls go through a
// single shared object that puts up modal dialogs. Message text is looked up by string id and
// converted for Qt, with string 128 as the title of the message box.
QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

class CApplicationOverlayServices final : public COverlayServices {
  public:
    std::optional<std::string> ChooseFile(const COverlayFileRequest& request) override {
        COverlayFileDialog dialog(request);
        // An empty optional means the dialog was not accepted, so callers can tell that from a
        // path.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.GetPathName();
    }
    void ShowMessage(QWidget* parent, uint32_t stringId) override {
        QMessageBox::information(parent, Text(128), Text(stringId));
    }
    void ShowErrors(QWidget* parent) override {
        CKorvoErrorDialog dialog(parent);
        dialog.exec();
    }
};

}  // namespace

std::unique_ptr<VN_Document> COverlayServices::CreateDocument() {
    return std::make_unique<VN_Document>();
}

std::unique_ptr<CRenderDocument> COverlayServices::CreateRenderDocument(VN_Document& document) {
    return std::make_unique<CVNRenderDocument>(document);
}

COverlayServices& DefaultOverlayServices() {
    static CApplicationOverlayServices services;
    return services;
}
