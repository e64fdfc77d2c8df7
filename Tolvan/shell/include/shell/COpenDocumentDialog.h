// COpenDocumentDialog: the File Open dialog (the toolkit's own, not the desktop's) with the
// "&Configuration:" list 1092 below it; its answer is one string in the document path syntax. And
// CSelectConfigurationDlg (dialog 205), which asks for a configuration when a view cannot pick one.
#pragma once

#include <QDialog>
#include <QFileDialog>
#include <QString>

#include <functional>
#include <string>

#include "shell/COpenDocumentChoice.h"

class QComboBox;
class QListWidget;

class COpenDocumentDialog : public QFileDialog {
  public:
    static constexpr int kConfigurationListId = 1092;
    // The keys held down when a configuration is chosen (the keyboard unless a test says otherwise).
    using ModifiersSource = std::function<Qt::KeyboardModifiers()>;

    // `profile` as COpenDocumentChoice takes it; `title` the caption (string 61440 for File Open).
    COpenDocumentDialog(kernel::Profile& profile, const QString& title, QWidget* parent = nullptr,
                        ModifiersSource modifiers = {});

    // Runs the dialog; whatever the outcome, the filter in use at the end is remembered.
    int exec() override;
    // "file, configuration" (the file as chosen, empty after Cancel).
    QString GetResult() const;

    QComboBox* GetConfigurationList() const { return m_list; }
    const COpenDocumentChoice& GetChoice() const { return m_choice; }

  private:
    void OnSelect(int index);

    COpenDocumentChoice m_choice;
    ModifiersSource m_modifiers;
    QComboBox* m_list;
};

class CSelectConfigurationDlg : public QDialog {
  public:
    static constexpr int kTemplateId = 205;
    static constexpr int kListId = 1014;

    // Lists "Configuration Names" of `profile`, sorted, the first one selected.
    explicit CSelectConfigurationDlg(const kernel::Profile& profile, QWidget* parent = nullptr);

    // After OK: the selected name ("" when none is selected).
    const std::string& GetConfiguration() const { return m_chosen; }
    void accept() override;

    QListWidget* GetList() const { return m_list; }

  private:
    QListWidget* m_list;
    std::string m_chosen;
};
