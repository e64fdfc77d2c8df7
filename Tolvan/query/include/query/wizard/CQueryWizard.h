// CQueryWizard: the Query Wizard, a QWizard of seven thin pages over one shared query file. Each page
// fills its controls from the file whenever it becomes current, in either direction, and writes its
// keys back when it is left by Next or by Back; the rules live in the pages' plain classes.
#pragma once

#include <QWizard>

#include <functional>
#include <optional>
#include <string>

#include "query/CQueryFile.h"

class CUserTools;

class CQueryWizard : public QWizard {
  public:
    // What the wizard asks of the application; each left empty takes the real one.
    struct Services {
        // A message box (ANSI text) over the wizard.
        std::function<void(QWidget* parent, const std::string& text)> message;
        // A file-open dialog: the filter (string-table form), default extension and start path; the
        // chosen path (ANSI), or none.
        std::function<std::optional<std::string>(QWidget* parent, const std::string& filter,
                                                 const std::string& defaultExtension,
                                                 const std::string& path)>
            chooseFile;
        // WM_ADD_QUERY to the workspace bar, when one exists.
        std::function<void(const std::string& path)> addToWorkspace;
        // The Tools menu's user tools; null: no Tools entry is made.
        CUserTools* tools = nullptr;
    };

    // The query file starts with "Initial Query", "Default Dir", "Default Dbf", "Hilite" 1 and
    // "Entire" 1. Texts are ANSI. Run it with exec().
    CQueryWizard(QWidget* parent, const std::string& defaultFolder, const std::string& formatFile,
                 const std::string& initialQuery, Services services);
    ~CQueryWizard() override;

    CQueryFile& GetQueryFile() { return m_query; }
    const Services& GetServices() const { return m_services; }

  private:
    CQueryFile m_query;
    Services m_services;
};

// Runs the wizard modally over `parent` with the view configuration's query folder and format file
// (empty without a view).
void RunQueryWizard(QWidget* parent, const std::string& defaultFolder, const std::string& formatFile,
                    const std::string& initialQuery, CUserTools* tools);
