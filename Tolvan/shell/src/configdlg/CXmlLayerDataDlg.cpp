// The XML layer data: the export and import of a configuration's layer names and themes, and the dialog.
#include "shell/configdlg/CXmlLayerDataDlg.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <pugixml.hpp>

#include <sstream>
#include <vector>

#include "TolvanCore/CZEB_FileCopy.h"
#include "TolvanCore/CZEB_FileRead.h"
#include "VN_Doc/VN_LayerXml.h"
#include "config/CConfiguration.h"
#include "kernel/StringTable.h"
#include "shell/CFileDialogs.h"
#include "shell/configdlg/CConfigPrompts.h"
#include "ui/AnsiText.h"

namespace {

// Saves a configuration's LevelLayers and FcodeLayers to one XML file and reads them back, with a
// small dialog to start either. OnImport and OnExport ask for a path through the prompts, call
// CXmlLayerData and report the outcome through the same prompts. Import and Export show nothing
// themselves and return only a bool, so a file that cannot be read and one with unusable content
// give the same message. The prompts object is held by reference and must outlive the dialog.
constexpr uint32_t kFilterId = 36125;
constexpr uint32_t kExportedId = 36126;
constexpr uint32_t kExportFailedId = 36127;
constexpr uint32_t kImportedId = 36128;
constexpr uint32_t kImportFailedId = 36129;

QString Text(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}

// What Import and Export ask for: an XML file, under the button's title.
CFileQuestion XmlFileQuestion(uint32_t titleId) {
    CFileQuestion question;
    question.title = ui::ToAnsi(Text(titleId));
    question.filter = QtFileFilter(kernel::LoadResString(kFilterId));
    question.defaultSuffix = "xml";
    return question;
}

// Information when it worked, a warning when not.
void ReportOutcome(CConfigPrompts& prompts, bool done, uint32_t doneId, uint32_t failedId) {
    prompts.Inform(kernel::LoadResString(done ? doneId : failedId),
                   done ? CConfigPrompts::Icon::Information : CConfigPrompts::Icon::Warning);
}

}  // namespace

bool CXmlLayerData::Export(const CConfiguration& configuration, const std::string& path) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("layer_info");
    // The flag tells the two sets apart, true for levels and false for fcodes, and Import must
    // pass the same pairing. A failure here returns before anything is written to disk.
    if (!root || !configuration.LevelLayers.ExportXml(doc, root, true) ||
        !configuration.FcodeLayers.ExportXml(doc, root, false))
        return false;
    // The XML is built in memory because the file is written from a block of bytes through
    // CZEB_FileSystem.
    std::ostringstream text;
    doc.save(text, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string bytes = text.str();
    // view only points into bytes, which must therefore live until the save has returned.
    const std::span<const uint8_t> view(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    return CZEB_SaveBytes(CZEB_FileSystem::Current(), view, path) == 0;
}

bool CXmlLayerData::Import(CConfiguration& configuration, const std::string& path) {
    std::vector<uint8_t> bytes;
    bool more = false;
    // When more is set, the file is longer than kMaxFileBytes and bytes holds just its beginning,
    // so the import is refused like a failed read.
    if (CZEB_ReadFilePrefix(CZEB_FileSystem::Current(), path, kMaxFileBytes, bytes, &more) != 0 || more)
        return false;
    pugi::xml_document doc;
    if (!VN_ParseLayerXml(bytes.data(), bytes.size(), doc)) return false;
    // Both sets change, or neither.
    VN_LayerHandler levels = configuration.LevelLayers;
    VN_LayerHandler fcodes = configuration.FcodeLayers;
    // Both imports work on copies. If the fcodes fail after the levels succeeded, the copies are
    // dropped and the configuration has not been touched.
    if (!levels.ImportXml(doc, true) || !fcodes.ImportXml(doc, false)) return false;
    configuration.LevelLayers = std::move(levels);
    configuration.FcodeLayers = std::move(fcodes);
    return true;
}

CXmlLayerDataDlg::CXmlLayerDataDlg(CConfiguration& configuration, CConfigPrompts& prompts, QWidget* parent)
    : QDialog(parent), m_configuration(configuration), m_prompts(prompts) {
    setObjectName(QString::number(kTemplateId));
    setWindowTitle(Text(36120));
    // The name is read once, here; picking a file to import or export does not change the field.
    auto* file = new QLineEdit(ui::FromAnsi(configuration.LayerNamesFile.GetString()), this);
    file->setObjectName(QString::number(kFileId));
    file->setReadOnly(true);
    auto* import = new QPushButton(Text(36122), this);
    import->setObjectName(QString::number(kImportId));
    import->setAutoDefault(false);
    auto* exportButton = new QPushButton(Text(36123), this);
    exportButton->setObjectName(QString::number(kExportId));
    // Push buttons in a QDialog are auto-default, so Enter would press the one with the focus.
    // Turning that off here and for the import button leaves Enter to the close button.
    exportButton->setAutoDefault(false);
    auto* close = new QPushButton(Text(36124), this);
    close->setObjectName("1");
    close->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(import);
    buttons->addWidget(exportButton);
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(Text(36121), this));
    layout->addWidget(file);
    layout->addLayout(buttons);

    connect(import, &QPushButton::clicked, this, &CXmlLayerDataDlg::OnImport);
    connect(exportButton, &QPushButton::clicked, this, &CXmlLayerDataDlg::OnExport);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void CXmlLayerDataDlg::OnExport() {
    std::string path;
    // Cancel, or a path that was turned down, ends here without an outcome message.
    if (!m_prompts.ChooseSaveFile(XmlFileQuestion(36123), path)) return;
    ReportOutcome(m_prompts, CXmlLayerData::Export(m_configuration, path), kExportedId, kExportFailedId);
}

void CXmlLayerDataDlg::OnImport() {
    std::string path;
    if (!m_prompts.ChooseOpenFile(XmlFileQuestion(36122), path)) return;
    const bool done = CXmlLayerData::Import(m_configuration, path);
    // Once set, this stays set: a failed import after a successful one does not hide that the
    // layers have changed.
    m_imported = m_imported || done;
    ReportOutcome(m_prompts, done, kImportedId, kImportFailedId);
}
