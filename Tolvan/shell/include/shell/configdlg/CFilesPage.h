// CFilesPage (template 124): the support files and default folders of a configuration, one row each,
// edited in one location edit or chosen with a file or folder dialog. CFilesPageRows holds the rows and
// what an edit stores, tested without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "TolvanCore/CZEB_String.h"
#include "shell/configdlg/CConfigPage.h"

class CConfigPrompts;
class CFilterEdit;
class QPushButton;
class QTreeWidget;

struct CFilesPageRows {
    struct Row {
        uint32_t labelId;
        uint32_t key;  // the string of its file-dialog filter, or its folder's subject
        CZEB_String CConfiguration::*member;
        bool folder;
    };
    static const std::vector<Row>& Rows();
    // The row of `key`; null for none.
    static const Row* Find(uint32_t key);

    // Stores `text` as it stands (untrimmed) into the row's field. True when it differs from what the
    // field held; a different layer names file also clears LayerFileLoaded, so that leaving the tab
    // reads the sets from it.
    static bool Store(CConfiguration& configuration, uint32_t key, const std::string& text);

    // Browse: a file dialog started at the location's folder and name, with the row's filter in Qt's
    // form and `title` as caption; or a folder dialog titled "Select <label>" at the location. The chosen
    // path (ANSI) in `chosen`; false on Cancel.
    static bool Browse(CConfigPrompts& prompts, const Row& row, const std::string& location,
                       const std::string& title, std::string& chosen);
};

class CFilesPage : public CConfigPage {
  public:
    static constexpr int kTemplateId = 124;
    static constexpr int kListId = 1019;
    static constexpr int kEditId = 1022;
    static constexpr int kBrowseId = 1041;
    static constexpr int kXmlId = 1230;
    static constexpr int kColumnWidth = 150;

    explicit CFilesPage(QWidget* parent = nullptr);
    void SetConfig(CConfiguration* configuration) override;
    // Up and Down in the location edit move the list's selection.
    intptr_t OnMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void OnRowChanged();
    void OnLocationEdited(const QString& text);
    void OnBrowse();
    void OnXmlLayerData();
    void FocusEdit();
    uint32_t CurrentKey() const;
    void SetLocation(int row, const QString& text);

    QTreeWidget* m_list;
    CFilterEdit* m_edit;
    QPushButton* m_browse;
    QPushButton* m_xml;
};
