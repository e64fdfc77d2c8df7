// CCustomizeDlg: the modeless customisation sheet of Tools/Customize: which toolbars show (and
// resetting them, making and deleting toolbars of one's own), the buttons of each toolbar, and the
// user tools (menu text, command, arguments, initial folder, with the macro menus). Each change takes
// effect at once; the frame stores it when the sheet closes.
#pragma once

#include <QDialog>

class CMainFrame;
class QComboBox;
class QLineEdit;
class QListWidget;

class CCustomizeDlg : public QDialog {
  public:
    // Opens the sheet for `frame` (one at a time); it deletes itself when it closes.
    static CCustomizeDlg* Open(CMainFrame& frame);

  protected:
    void done(int result) override;

  private:
    explicit CCustomizeDlg(CMainFrame& frame);
    QWidget* MakeToolBarsPage();
    QWidget* MakeCommandsPage();
    QWidget* MakeToolsPage();
    void FillToolBars();
    void FillButtons();
    void FillTools();
    void ShowTool(int row);
    void StoreTool();
    uint32_t ChosenToolBar() const;

    CMainFrame& m_frame;
    QListWidget* m_toolBars = nullptr;
    QComboBox* m_buttonsOf = nullptr;
    QListWidget* m_buttons = nullptr;
    QListWidget* m_commands = nullptr;
    QListWidget* m_tools = nullptr;
    QLineEdit* m_toolText = nullptr;
    QLineEdit* m_toolCommand = nullptr;
    QLineEdit* m_toolArguments = nullptr;
    QLineEdit* m_toolFolder = nullptr;
    bool m_filling = false;
};
