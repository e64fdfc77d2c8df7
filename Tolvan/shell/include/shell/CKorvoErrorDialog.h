// CKorvoErrorDialog (dialog 192): shows the error stack after an operation failed: a headline with the
// newest error's message, a warning or error caption and icon, and a tree in which each error is
// followed by its causes and by its extended data. BuildErrorTree makes what it shows from a snapshot
// of the stack, tested without a window.
#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

#include "TolvanCore/CZEB_ErrorStack.h"

class QLabel;
class QTreeWidget;

struct CErrorTreeItem {
    QString text;
    std::vector<std::unique_ptr<CErrorTreeItem>> children;
};

struct CErrorDialogContent {
    enum class Icon { None, Warning, Error };

    std::vector<std::unique_ptr<CErrorTreeItem>> roots;
    QString headline;  // empty when no record is the newest shown one
    QString caption;   // empty: the dialog keeps its own caption
    Icon icon = Icon::None;
};

// The message of one record: the text of its error id with its data as the argument of "%s" (never as
// a format of its own). Id 0 has none.
QString ErrorMessage(const CZEB_ErrorRecord& record);

// The tree of a snapshot (oldest record first), walked from the newest: the newest record at the root
// with each older one below the one before it; a context record (id 0) hangs the next one directly
// under the top item again. Each record's item ends with "Extended error data" and its lines.
CErrorDialogContent BuildErrorTree(const std::vector<CZEB_ErrorRecord>& snapshot);

class CKorvoErrorDialog : public QDialog {
  public:
    static constexpr int kTemplateId = 192;
    static constexpr int kTreeId = 1088;
    static constexpr int kIconId = 1089;
    static constexpr int kHeadlineId = 1090;

    // Shows theErrorStack as it stands when the dialog is made; the stack is not cleared.
    explicit CKorvoErrorDialog(QWidget* parent = nullptr);
    // The same for a given snapshot.
    CKorvoErrorDialog(const std::vector<CZEB_ErrorRecord>& snapshot, QWidget* parent);

    QTreeWidget* GetTree() const { return m_tree; }

  private:
    void Fill(const CErrorDialogContent& content);

    QLabel* m_icon;
    QLabel* m_headline;
    QTreeWidget* m_tree;
};
