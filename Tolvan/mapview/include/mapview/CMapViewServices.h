// What a map view asks of the user and of the windows around it: its message boxes, the error dialog,
// "Select Configuration", the show-me-again warning, the state of the Ctrl key, and the redline attribute
// bar. The application's dialogs serve by default; the view tests install recording fakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "mapview/COverlayServices.h"

class CDrawDevice;
class CKorvoView;
class QWidget;

// User-interface thread. Every call but UpdateAttributeBar may show a modal dialog, so none is made while
// the caller holds the view's device lock.
class CMapViewServices {
  public:
    virtual ~CMapViewServices() = default;

    // Shows string `stringId` in a message box owned by `parent` (the application's title, OK).
    virtual void ShowMessage(QWidget* parent, uint32_t stringId) = 0;
    // Asks string `stringId` (the application's title, Yes and No, the warning icon); true for Yes.
    virtual bool AskYesNo(QWidget* parent, uint32_t stringId) = 0;
    // Shows string `stringId` with Retry and Cancel (the warning icon); true for Retry.
    virtual bool AskRetry(QWidget* parent, uint32_t stringId) = 0;
    // Shows the error stack (CKorvoErrorDialog) modally; false when the user chose Cancel.
    virtual bool ShowErrors(QWidget* parent) = 0;
    // "Select Configuration": the configuration the user chose, or nothing for Cancel.
    virtual std::optional<std::string> SelectConfiguration(QWidget* parent) = 0;
    // The show-me-again box with caption `captionId` and text `messageId` (shown unless the user turned
    // it off for that message).
    virtual void ShowMeAgain(QWidget* parent, uint32_t captionId, uint32_t messageId) = 0;
    // Whether the Ctrl key is held at this moment.
    virtual bool IsControlHeld() = 0;
    // The services of the views' overlay lists.
    virtual COverlayServices& OverlayServices() { return DefaultOverlayServices(); }
    // The View / Settings command `commandId` of `view`: the View Configuration dialog at its tab, modal.
    virtual void RunViewSettings(CKorvoView& view, uint32_t commandId);
    // The redline attribute bar of `view`'s main frame learns the active view's device (null: no view)
    // and the attributes that do not show (`hiddenMask`); `force` refills its lists. With a device, the
    // caller holds the device's lock.
    virtual void UpdateAttributeBar(CKorvoView& view, CDrawDevice* device, bool force, uint32_t hiddenMask);
};

// The services of the running application (message boxes, the error and selection dialogs, the
// keyboard), unless a test installed others.
CMapViewServices& MapViewServices();
// Installs `services` (null: the application's) and returns the ones it replaces. Installed services
// must outlive every map view that may use them.
CMapViewServices* SetMapViewServices(CMapViewServices* services);
