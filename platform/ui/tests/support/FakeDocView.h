// A fake document, view and template for the tests of the document/view and command layers: the
// document fails to open a path holding "missing" and refuses to close while told to.
#pragma once

#include <QWidget>

#include <string>

#include "ui/CDocTemplate.h"
#include "ui/CDocument.h"
#include "ui/CMDIChildWnd.h"
#include "ui/CView.h"

namespace ui_fakes {

class FakeDocument : public ui::CDocument {
  public:
    bool OnOpenDocument(const std::string& pathName) override {
        openedWith = pathName;
        return pathName.find("missing") == std::string::npos;
    }
    bool CanCloseFrame(ui::CMDIChildWnd* frame) override {
        return !refuseClose && CDocument::CanCloseFrame(frame);
    }
    bool SaveModified() override {
        ++saveModifiedAsks;
        return true;
    }

    std::string openedWith;
    bool refuseClose = false;
    int saveModifiedAsks = 0;
};

class FakeView : public QWidget, public ui::CView {
  public:
    FakeView(FakeDocument& /*document*/, QWidget* parent) : QWidget(parent), CView(this) {}
    void OnInitialUpdate() override { ++initialUpdates; }
    int initialUpdates = 0;
};

using FakeTemplate = ui::CMultiDocTemplate<FakeDocument, ui::CMDIChildWnd, FakeView>;

}  // namespace ui_fakes
