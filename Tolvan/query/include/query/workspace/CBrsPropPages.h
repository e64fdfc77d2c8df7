// The pages of the workspace property sheet (CBrsPropSheet), one for each kind of item and one for no
// item. Each control keeps its resource id as its objectName; texts are ANSI inside, Unicode on screen.
#pragma once

#include <QWidget>

#include <string>

class CBrsPropSheet;
class CWorkspaceDrawing;
class CWorkspaceFolder;
class CWorkspaceObject;
class CWorkspaceProgram;
class CWorkspaceQuery;
class CWorkspaceRoot;
class QLineEdit;
class QGridLayout;

// A page holds its item (not owned; it outlives the page).
class CBrsPropPage : public QWidget {
  public:
    static constexpr int kFirstEditId = 1218;  // 1218, 1219, 1220 from the top

    // Writes the edited fields into the item; read-only ones never go back.
    virtual void SaveData() {}

  protected:
    CBrsPropPage(int dialogId, QWidget* parent);
    // A labelled line of the page: a label, then an edit with that id (read-only unless editable).
    QLineEdit* AddEdit(int id, uint32_t labelText, const std::string& value, bool editable);
    QGridLayout& Grid() const { return *m_grid; }
    // The next free line of the grid.
    int TakeRow() { return m_nextRow++; }

  private:
    static constexpr int kRows = 4;  // the most lines a page has, and a little more
    QGridLayout* m_grid;
    int m_nextRow = 0;
};

// Dialog 104: the browser's title, its file, and "..." to switch to another browser file.
class CBrsProp_Root final : public CBrsPropPage {
  public:
    static constexpr int kBrowseButtonId = 1005;
    CBrsProp_Root(CWorkspaceRoot& root, CBrsPropSheet& sheet, QWidget* parent);
    void SaveData() override;
    // "...": the title goes into the root; a file dialog offers the browser files; another file than the
    // current one replaces it through the sheet's hook.
    void OnBrowse();

  private:
    CWorkspaceRoot& m_root;
    CBrsPropSheet& m_sheet;
    QLineEdit* m_title;
    QLineEdit* m_path;
};

// Dialog 1538: the folder's title.
class CBrsProp_Folder final : public CBrsPropPage {
  public:
    CBrsProp_Folder(CWorkspaceFolder& folder, QWidget* parent);
    void SaveData() override;

  private:
    CWorkspaceFolder& m_folder;
    QLineEdit* m_title;
};

// Dialog 1539: the query's description, file and last document, read-only.
class CBrsProp_Query final : public CBrsPropPage {
  public:
    CBrsProp_Query(CWorkspaceQuery& query, QWidget* parent);
};

// Dialog 1541: the drawing's file and when it was last written, when its status can be read.
class CBrsProp_Drawing final : public CBrsPropPage {
  public:
    static constexpr int kLastModifiedId = 1220;
    CBrsProp_Drawing(CWorkspaceDrawing& drawing, QWidget* parent);
    // The file time as "%c" shows it in the C locale; empty when the file's status cannot be read.
    static std::string LastModifiedText(const std::string& path);
};

// Dialog 1542: the program's title and arguments, and its file read-only.
class CBrsProp_Program final : public CBrsPropPage {
  public:
    CBrsProp_Program(CWorkspaceProgram& program, QWidget* parent);
    void SaveData() override;

  private:
    CWorkspaceProgram& m_program;
    QLineEdit* m_title;
    QLineEdit* m_arguments;
};

// Dialog 1540: "No properties available."
class CBrsProp_None final : public CBrsPropPage {
  public:
    explicit CBrsProp_None(QWidget* parent);
};
