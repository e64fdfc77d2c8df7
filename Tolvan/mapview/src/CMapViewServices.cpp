// The map view's services in the running application.
#include "mapview/CMapViewServices.h"

#include <QGuiApplication>
#include <QMessageBox>

#include "kernel/Profile.h"
#include "kernel/StringTable.h"
#include "mapview/CKorvoView.h"
#include "shell/CKorvoDoc.h"
#include "shell/CKorvoErrorDialog.h"
#include "shell/CMainFrame.h"
#include "shell/COpenDocumentDialog.h"
#include "shell/CTipDlg.h"
#include "shell/configdlg/CConfigurationDialog.h"
#include "ui/AnsiText.h"
#include "ui/CMDIChildWnd.h"

namespace {

// Supplies the dialogs and questions a map view needs, and lets a caller replace them.
// MapViewServices gives out the installed object if there is one and otherwise a built-in one that
// shows real message boxes and dialogs. The install slot holds a plain pointer, so an installed
// object must stay alive until another pointer takes its place. The two calls defined on the base
// class reach the document or the main frame through the view and do nothing when it has none.
constexpr uint32_t kAppTitleText = 128;

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

class CApplicationMapViewServices final : public CMapViewServices {
  public:
    void ShowMessage(QWidget* parent, uint32_t stringId) override {
        QMessageBox::information(parent, Text(kAppTitleText), Text(stringId));
    }
    bool AskYesNo(QWidget* parent, uint32_t stringId) override {
        // Closing the box in some other way than with Yes counts as a no.
        return QMessageBox::warning(parent, Text(kAppTitleText), Text(stringId),
                                    QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    }
    bool AskRetry(QWidget* parent, uint32_t stringId) override {
        return QMessageBox::warning(parent, Text(kAppTitleText), Text(stringId),
                                    QMessageBox::Retry | QMessageBox::Cancel) == QMessageBox::Retry;
    }
    bool ShowErrors(QWidget* parent) override {
        CKorvoErrorDialog dialog(parent);
        return dialog.exec() == QDialog::Accepted;
    }
    std::optional<std::string> SelectConfiguration(QWidget* parent) override {
        CSelectConfigurationDlg dialog(*kernel::ApplicationProfile(), parent);
        // An empty optional means the user cancelled; the choice has to be read while the dialog
        // still exists.
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        return dialog.GetConfiguration();
    }
    void ShowMeAgain(QWidget* parent, uint32_t captionId, uint32_t messageId) override {
        CShowMeAgainDlg dialog(parent, *kernel::ApplicationProfile(), captionId, messageId);
        dialog.exec();
    }
    bool IsControlHeld() override {
        // Asks for the keys as they are at this moment, not as they were at the last event Qt
        // handled.
        return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier);
    }
};

// Returns a reference to the pointer itself, so the same function serves for reading and for
// replacing it.
CMapViewServices*& Installed() {
    static CMapViewServices* services = nullptr;
    return services;
}

}  // namespace

void CMapViewServices::RunViewSettings(CKorvoView& view, uint32_t commandId) {
    if (CKorvoDoc* document = view.GetKorvoDoc())
        RunViewSettingsCommand(view, *document, commandId, *kernel::ApplicationProfile());
}

void CMapViewServices::UpdateAttributeBar(CKorvoView& view, CDrawDevice* device, bool force,
                                          uint32_t hiddenMask) {
    ui::CMDIChildWnd* child = view.GetParentFrame();
    if (auto* frame = dynamic_cast<CMainFrame*>(child != nullptr ? child->GetMDIFrame() : nullptr))
        frame->UpdateAttributeBar(device, force, hiddenMask);
}

CMapViewServices& MapViewServices() {
    static CApplicationMapViewServices application;
    CMapViewServices* installed = Installed();
    return installed != nullptr ? *installed : application;
}

CMapViewServices* SetMapViewServices(CMapViewServices* services) {
    // Returns the earlier pointer for restoring; passing null brings the built-in services back.
    return std::exchange(Installed(), services);
}
