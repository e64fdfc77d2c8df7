// Fakes of the windows around the workspace items, for their tests and the bar's: the application host
// (dialog answers set in advance, every request recorded), the image list, a menu and the property sheet.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "query/workspace/WorkspaceSlots.h"

namespace query_testing {

class FakeWorkspaceHost final : public IWorkspaceHost {
  public:
    // Answers: the next file dialog's and folder dialog's (nothing: cancelled), whether a view is active,
    // and which document paths open (an opened one becomes the active view's).
    std::optional<std::string> nextFile;
    std::optional<std::string> nextFolderName;
    bool activeView = false;
    std::string activeDocument;
    std::vector<std::string> openable;

    // What was asked, in order: "choose <title>|<filter>|<extension>|<initial filter>", "folder", "open
    // <path>", "run <query>", "wizard <query>", "start <path>|<arguments>".
    std::vector<std::string> calls;

    std::optional<std::string> ChooseFile(const WorkspaceFileRequest& request) override;
    std::optional<std::string> AskFolderName() override;
    bool HasActiveView() override { return activeView; }
    bool OpenDocument(const std::string& documentPath) override;
    std::string ActiveDocumentPath() override { return activeView ? activeDocument : std::string(); }
    void RunQuery(const std::string& queryPath) override { calls.push_back("run " + queryPath); }
    void OpenQueryWizard(const std::string& queryPath) override { calls.push_back("wizard " + queryPath); }
    void StartProgram(const std::string& path, const std::string& arguments) override {
        calls.push_back("start " + path + "|" + arguments);
    }
};

// Six images to begin with; each program icon appends one.
class FakeWorkspaceImages final : public IWorkspaceImages {
  public:
    int Count() const override { return static_cast<int>(6 + icons.size()); }
    int AddProgramIcon(const std::string& executable) override {
        icons.push_back(executable);
        return Count() - 1;
    }
    std::vector<std::string> icons;
};

// Entries as "<command> <text>", a separator as "-".
class FakeWorkspaceMenu final : public IWorkspaceMenu {
  public:
    size_t Count() const override { return entries.size(); }
    void AppendCommand(uint32_t command, const std::string& text) override {
        entries.push_back(std::to_string(command) + " " + text);
    }
    void AppendSeparator() override { entries.push_back("-"); }
    std::vector<std::string> entries;
};

// The pages added, by kind: "root", "folder", "query", "drawing", "program".
class FakeWorkspaceSheet final : public IWorkspacePropertySheet {
  public:
    void AddRootPage(CWorkspaceRoot&) override { pages.push_back("root"); }
    void AddFolderPage(CWorkspaceFolder&) override { pages.push_back("folder"); }
    void AddQueryPage(CWorkspaceQuery&) override { pages.push_back("query"); }
    void AddDrawingPage(CWorkspaceDrawing&) override { pages.push_back("drawing"); }
    void AddProgramPage(CWorkspaceProgram&) override { pages.push_back("program"); }
    std::vector<std::string> pages;
};

}  // namespace query_testing
