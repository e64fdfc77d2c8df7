// CUnattendedServices: what the map views and documents ask of the user while no user controls the
// process (an automation start, a window hidden by its close): no modal dialog opens. An error dialog
// counts as OK and its text is logged, "Select Configuration" as Cancel, a question as No, a Retry/Cancel
// message as Cancel. With a user
// in control every request goes to the services they replace.
#pragma once

#include <functional>
#include <memory>

#include "mapview/CMapViewServices.h"
#include "shell/CKorvoDoc.h"

class CUnattendedServices : public CMapViewServices {
  public:
    // `attended`: whether a user controls the process at the moment.
    explicit CUnattendedServices(std::function<bool()> attended);
    // Installs these for every map view and document (the documents' error dialog too).
    void Install();
    // Puts back the ones they replaced.
    ~CUnattendedServices() override;

    void ShowMessage(QWidget* parent, uint32_t stringId) override;
    bool AskYesNo(QWidget* parent, uint32_t stringId) override;
    bool AskRetry(QWidget* parent, uint32_t stringId) override;
    bool ShowErrors(QWidget* parent) override;
    std::optional<std::string> SelectConfiguration(QWidget* parent) override;
    void ShowMeAgain(QWidget* parent, uint32_t captionId, uint32_t messageId) override;
    bool IsControlHeld() override { return m_previous->IsControlHeld(); }
    COverlayServices& OverlayServices() override { return m_previous->OverlayServices(); }
    void RunViewSettings(CKorvoView& view, uint32_t commandId) override;
    void UpdateAttributeBar(CKorvoView& view, CDrawDevice* device, bool force, uint32_t hiddenMask) override {
        m_previous->UpdateAttributeBar(view, device, force, hiddenMask);
    }

    // The error stack as text, one record a line, newest first; the stack is not cleared.
    static std::string ErrorStackText();

  private:
    std::function<bool()> m_attended;
    CMapViewServices* m_previous = nullptr;             // serves while a user controls the process
    CMapViewServices* m_replaced = nullptr;             // what was installed before (null: the application's)
    std::unique_ptr<CKorvoDoc::Hooks> m_previousHooks;  // the documents' hooks before Install
    bool m_installed = false;
};
