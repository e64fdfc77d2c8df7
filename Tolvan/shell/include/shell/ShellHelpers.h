// Small helpers every window of the shell uses: finding windows by class, the last system error,
// bitmap resources, fitting a path to a width, a case-blind comparison, showing and enabling the
// controls of a page, the one answer of every Help button and the wait cursor.
#pragma once

#include <QFontMetrics>
#include <QRect>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QDialog;
class QDialogButtonBox;
class QPainter;

// Visits this process's widgets: every top-level window and, depth first, every widget beneath it,
// until `visit` returns false.
void VisitWidgets(const std::function<bool(QWidget*)>& visit);

// The first widget of this process that is a T (or derives from it); null when none.
template <class T>
T* FindWindowByClass() {
    T* found = nullptr;
    VisitWidgets([&found](QWidget* widget) {
        found = dynamic_cast<T*>(widget);
        return found == nullptr;
    });
    return found;
}

// Every widget of this process that is a T.
template <class T>
std::vector<T*> FindWindowsByClass() {
    std::vector<T*> found;
    VisitWidgets([&found](QWidget* widget) {
        if (auto* match = dynamic_cast<T*>(widget)) found.push_back(match);
        return true;
    });
    return found;
}

// The system's text of error number `code`; nothing for 0 or a number the system has no text for.
std::optional<std::string> LastErrorText(int code);
// Shows the text of the calling thread's errno in a message box captioned "GetLastError"; nothing
// when the system has no text for it. Call it before anything else can change errno.
void ShowLastError();

// Draws the top-left part of bitmap resource `id` ("bitmaps:<id>.bmp", Qt's search path "bitmaps")
// unscaled into `target`: a copy of the target's size. False, drawing nothing, when the resource is
// missing or unreadable.
bool DrawDibResource(uint16_t id, QPainter& painter, const QRect& target);

// `text` (ANSI) as it fits a width: when it is wider than `width` in `metrics`, or when `force` is set,
// `out` receives its abbreviated path form (CZEB_AbbreviatePath, applied once; it may still be too
// wide) and the result is true; otherwise `out` receives the text unchanged and the result is false.
bool FitTextToWidth(const QFontMetrics& metrics, int width, std::string& out, std::string_view text,
                    bool force);

// Equality ignoring the case of the ANSI page; two nulls are equal, one null equals nothing.
bool StrEqualNoCase(const char* a, const char* b);
// `text` without blanks, tabs, line feeds, vertical tabs, form feeds and carriage returns at either end.
std::string TrimBlanks(std::string_view text);

// Shows or hides, enables or disables every control of `window`, descending only through plain
// containers (QWidget, QFrame, QGroupBox): the inner parts of a composite (a combo box's popup, the
// pages of a tab widget, a scroll area's viewport) are its own, not controls of the page.
void ShowChildWindows(QWidget* window, bool show);
void EnableChildWindows(QWidget* window, bool enable);

// The answer of every Help button and Help command: a message box saying that help is not available.
void ShowHelpNotAvailable(QWidget* parent);

// String `id` of the string table as the user interface shows it.
QString ResourceText(uint32_t id);
// Gives `control` its resource id as its objectName (the name tests and automation find it by); returns it.
template <class T>
T* WithControlId(T* control, int id) {
    control->setObjectName(QString::number(id));
    return control;
}

// The OK (id 1), Cancel (2) and Help (57670) buttons of a dialog, owned by it: OK accepts, Cancel
// rejects, Help says that help is not available.
QDialogButtonBox* MakeDialogButtons(QDialog* dialog);

// Shows the wait cursor over the whole application for its lifetime.
class CWaitCursor {
  public:
    CWaitCursor();
    ~CWaitCursor();
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;
};
