// CCmdTarget: an object that handles commands (menu items, toolbar buttons, accelerators) by id, and
// the route by which a command reaches the first object that handles it.
#pragma once

#include <QObject>

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "ui/CCmdUI.h"

namespace ui {

// Handlers and update handlers by id and by id range. A target's route (AppendRoute) lists the targets
// a command asks in turn, starting with itself: a view asks its document, a document its template, a
// child frame its view first, the main frame its active child first and the application last.
class CCmdTarget {
  public:
    using Handler = std::function<void(uint32_t id)>;
    using UpdateHandler = std::function<void(CCmdUI& cmdUI)>;

    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    // A later registration of the same id replaces the earlier one. Single ids are asked before ranges.
    void OnCommand(uint32_t id, Handler handler);
    void OnCommandRange(uint32_t first, uint32_t last, Handler handler);
    void OnUpdate(uint32_t id, UpdateHandler handler);
    void OnUpdateRange(uint32_t first, uint32_t last, UpdateHandler handler);

    // This target's own handlers; null when it has none for `id`.
    const Handler* FindHandler(uint32_t id) const;
    const UpdateHandler* FindUpdateHandler(uint32_t id) const;

    // Appends the targets a command started here asks, in order.
    virtual void AppendRoute(std::vector<CCmdTarget*>& route);

  private:
    template <class Function>
    struct Range {
        uint32_t first, last;
        Function function;
    };
    std::unordered_map<uint32_t, Handler> m_handlers;
    std::vector<Range<Handler>> m_handlerRanges;
    std::unordered_map<uint32_t, UpdateHandler> m_updates;
    std::vector<Range<UpdateHandler>> m_updateRanges;
};

// The targets a command asks, in order: the first that handles it wins.
class CCommandRoute {
  public:
    CCommandRoute() = default;
    explicit CCommandRoute(CCmdTarget& start) { start.AppendRoute(m_targets); }

    const std::vector<CCmdTarget*>& Targets() const { return m_targets; }

    // Runs the first handler of `id`; false when no target handles it.
    bool Execute(uint32_t id) const;
    // Runs the first update handler of the command. Without one, the command is enabled when a target
    // handles it and disabled when none does.
    void Update(CCmdUI& cmdUI) const;

  private:
    std::vector<CCmdTarget*> m_targets;
};

// Starts the route at `target` and runs the command there; false when nothing handled it.
bool SendCommand(CCmdTarget& target, uint32_t id);
// The same, queued for the window's thread; `window` must also be a CCmdTarget. Dropped when the window
// is destroyed first. False for a window that is no command target.
bool PostCommand(QObject* window, uint32_t id);

}  // namespace ui
