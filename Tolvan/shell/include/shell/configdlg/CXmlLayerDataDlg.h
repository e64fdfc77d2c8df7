// CXmlLayerDataDlg (template 307): exports a configuration's level and fcode names and themes to an XML
// file and imports them back. CXmlLayerData does the file work, tested without a window.
#pragma once

#include <QDialog>

#include <cstdint>
#include <string>

class CConfigPrompts;
class CConfiguration;

struct CXmlLayerData {
    // Files larger than this are refused unread.
    static constexpr uint64_t kMaxFileBytes = uint64_t{64} << 20;

    // Writes the document (root "layer_info", the level sets' elements, then the fcode sets') to `path`
    // (ANSI), all or nothing: the file ends up either as it was or holding the whole document.
    static bool Export(const CConfiguration& configuration, const std::string& path);
    // Reads `path`: both sets take the document's names and themes, or, when the file cannot be read, is
    // no XML, is too large or either set's part is malformed, neither changes.
    static bool Import(CConfiguration& configuration, const std::string& path);
};

class CXmlLayerDataDlg : public QDialog {
  public:
    static constexpr int kTemplateId = 307;
    static constexpr int kFileId = 1026;
    static constexpr int kImportId = 1016;
    static constexpr int kExportId = 1232;

    // `configuration` and `prompts` outlive the dialog. The file shown is the configuration's layer names
    // file as it is now; the dialog never writes that file.
    CXmlLayerDataDlg(CConfiguration& configuration, CConfigPrompts& prompts, QWidget* parent);

    void OnExport();
    void OnImport();
    // Whether an import replaced the configuration's names and themes.
    bool Imported() const { return m_imported; }

  private:
    CConfiguration& m_configuration;
    CConfigPrompts& m_prompts;
    bool m_imported = false;
};
