// The shared helpers of the shell.
#include "shell/ShellHelpers.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>

#include <cerrno>
#include <cstring>

#include "TolvanCore/CZEB_FilePaths.h"
#include "kernel/AnsiCase.h"
#include "kernel/StringTable.h"
#include "ui/AnsiText.h"

namespace {

// Gives the shell its common services: walking widget trees, reporting errno, drawing bitmaps,
// trimming and comparing text, and building a dialog's button row. Two separate walks serve
// different ends. VisitWidgets covers the whole application and can be stopped by its callback,
// while ForEachControl stays inside one window and descends only into plain containers, which is
// what the show and enable helpers need.
constexpr uint32_t kAppTitleText = 128;  // "Tolvan"
constexpr uint32_t kHelpNotAvailableText = 33794;

// Goes depth first, each widget before its children. A false from visit is passed up through every
// level of the recursion, so it ends the whole walk and not just the current branch.
bool VisitBelow(QWidget* parent, const std::function<bool(QWidget*)>& visit) {
    for (QObject* child : parent->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow()) continue;  // windows are visited as top levels
        if (!visit(widget) || !VisitBelow(widget, visit)) return false;
    }
    return true;
}

// A container whose children are controls of the page it lies on.
bool IsPlainContainer(const QWidget* widget) {
    // Comparing metaobject addresses matches the exact type only. A QLabel derives from QFrame but
    // has its own metaobject, so it is not a container here and its inner widgets are left alone.
    // Group boxes match by cast, subclasses included.
    const QMetaObject* type = widget->metaObject();
    return type == &QWidget::staticMetaObject || type == &QFrame::staticMetaObject ||
           qobject_cast<const QGroupBox*>(widget) != nullptr;
}

void ForEachControl(QWidget* window, const std::function<void(QWidget*)>& apply) {
    if (window == nullptr) return;
    for (QObject* child : window->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget == nullptr || widget->isWindow()) continue;
        // A container receives the call too, ahead of the controls inside it.
        apply(widget);
        if (IsPlainContainer(widget)) ForEachControl(widget, apply);
    }
}

}  // namespace

void VisitWidgets(const std::function<bool(QWidget*)>& visit) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!visit(top) || !VisitBelow(top, visit)) return;
    }
}

std::optional<std::string> LastErrorText(int code) {
    // Zero means no error, and strerrorname_np returns null for a number it does not know; neither
    // yields a text.
    if (code == 0 || strerrorname_np(code) == nullptr) return std::nullopt;
    char buffer[256];
    // The GNU strerror_r may return a pointer to a fixed string and leave buffer unused, so the
    // text must be taken from its return value.
    return std::string(strerror_r(code, buffer, sizeof buffer));
}

void ShowLastError() {
    // Read before anything else, because later library calls may overwrite errno.
    const int code = errno;
    const std::optional<std::string> text = LastErrorText(code);
    if (!text) return;
    QMessageBox::information(nullptr, QStringLiteral("GetLastError"), QString::fromLocal8Bit(text->c_str()));
}

bool DrawDibResource(uint16_t id, QPainter& painter, const QRect& target) {
    // The bitmaps: prefix is a search path added by InitShellResources; when the path does not
    // resolve, the image is null and the result is false.
    const QImage bitmap(QStringLiteral("bitmaps:%1.bmp").arg(id));
    if (bitmap.isNull()) return false;
    // Draws at the bitmap's own scale from its top left corner; the target's size crops the
    // picture and does not stretch it.
    painter.drawImage(target.topLeft(), bitmap, QRect(QPoint(0, 0), target.size()));
    return true;
}

bool FitTextToWidth(const QFontMetrics& metrics, int width, std::string& out, std::string_view text,
                    bool force) {
    // The result tells whether the text was abbreviated. A text exactly as wide as the limit still
    // fits, and force abbreviates even one that fits.
    if (force || metrics.horizontalAdvance(ui::FromAnsi(text)) > width) {
        out = CZEB_AbbreviatePath(text);
        return true;
    }
    out = std::string(text);
    return false;
}

bool StrEqualNoCase(const char* a, const char* b) {
    // Two null pointers compare equal here, and one null differs from any string, so _stricmp is
    // reached only with two real strings.
    if (a == b) return true;
    if (a == nullptr || b == nullptr) return false;
    return kernel::_stricmp(a, b) == 0;
}

std::string TrimBlanks(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // A non-blank character is known to exist here, so the backward search cannot fail. For "  a b
    // " first is 2 and the last is 4, giving length 3 and "a b"; blanks inside the text stay.
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

void ShowChildWindows(QWidget* window, bool show) {
    ForEachControl(window, [show](QWidget* control) { control->setVisible(show); });
}

void EnableChildWindows(QWidget* window, bool enable) {
    ForEachControl(window, [enable](QWidget* control) { control->setEnabled(enable); });
}

void ShowHelpNotAvailable(QWidget* parent) {
    QMessageBox::information(parent, ui::FromAnsi(kernel::LoadResString(kAppTitleText)),
                             ui::FromAnsi(kernel::LoadResString(kHelpNotAvailableText)));
}

// The dialog is the parent of the button box and so deletes it; the caller only has to place it in
// a layout.
QDialogButtonBox* MakeDialogButtons(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, dialog);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    buttons->button(QDialogButtonBox::Help)->setObjectName("57670");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(buttons, &QDialogButtonBox::helpRequested, dialog,
                     [dialog] { ShowHelpNotAvailable(dialog); });
    return buttons;
}

CWaitCursor::CWaitCursor() {
    // Qt keeps override cursors on a stack, so nested CWaitCursor objects work as long as each
    // push here meets the pop in the destructor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

CWaitCursor::~CWaitCursor() {
    QApplication::restoreOverrideCursor();
}

QString ResourceText(uint32_t id) {
    return ui::FromAnsi(kernel::LoadResString(id));
}
