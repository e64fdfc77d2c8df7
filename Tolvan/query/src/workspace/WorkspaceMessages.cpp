// The workspace bar's message answers: a query added by the Query Wizard and the drawing cache.
#include "query/workspace/WorkspaceMessages.h"

#include <memory>
#include <new>

#include "query/workspace/CDrawingFinder.h"
#include "query/workspace/CWorkspaceDrawing.h"
#include "query/workspace/CWorkspaceQuery.h"
#include "query/workspace/CWorkspaceRoot.h"

namespace {

CWorkspaceDrawing* FindDrawing(CWorkspaceRoot& root, const std::string& path) {
    // The finder carries the path to compare, and FindChild returns null when nothing matches.
    CWorkspaceObject* const found = root.FindChild(CDrawingFinder(path));
    return found != nullptr ? found->AsDrawing() : nullptr;
}

}  // namespace

intptr_t AddQueryToWorkspace(CWorkspaceRoot& root, IWorkspaceTree& tree, const std::string& path) {
    // The query is built before the search because it serves as the thing to look for. If the tree
    // already has its equal, the new one is destroyed on return and the root is left unchanged.
    std::unique_ptr<CWorkspaceQuery> query = CWorkspaceQuery::ForFile(path);
    if (CWorkspaceObject::FindInTree(tree, nullptr, *query, true) != nullptr) return 0;
    // The root owns the query from here on, so the tree item can point to it; the local pointer is
    // empty after the move, and the returned reference is used instead.
    CWorkspaceObject& added = root.AddChild(std::move(query));
    // Null asks for the first top-level item, and the query is inserted with that item as its
    // place in the tree.
    added.InsertIntoTree(tree, tree.GetFirstChild(nullptr), false);
    tree.Invalidate();
    return 1;
}

intptr_t GetDrawingInfo(CWorkspaceRoot& root, DrawingInfo& info) {
    // The path is the search key whatever the mask says, so it must be filled in even when the
    // caller does not ask for it back.
    const CWorkspaceDrawing* drawing = FindDrawing(root, info.path);
    if (drawing == nullptr) return 0;
    // Only fields whose bit is set are written; the rest of info keeps what the caller put there.
    // A mask of 0 therefore just tells whether the drawing is known.
    if (info.mask & DrawingInfo::kPath) info.path = drawing->GetPath();
    if (info.mask & DrawingInfo::kConfiguration) info.configuration = drawing->GetConfiguration();
    if (info.mask & DrawingInfo::kValue) info.value = drawing->GetValue();
    if (info.mask & DrawingInfo::kTime) info.time = drawing->GetFileTime();
    if (info.mask & DrawingInfo::kBlob) info.blob = drawing->GetBlob();
    return 1;
}

intptr_t SetDrawingInfo(CWorkspaceRoot& root, const DrawingInfo& info) {
    if (info.path.empty()) return 0;  // an entry without its key could never be found again
    try {
        // The lookup is inside the try as well, because building the finder from the path may
        // allocate.
        CWorkspaceDrawing* drawing = FindDrawing(root, info.path);
        if (drawing == nullptr) {
            // A new entry is made for the path whatever the mask says: it is the key of the cache.
            auto hidden = CWorkspaceDrawing::ForFile(info.path);
            // The entry is made for the cache alone, so it is marked as not shown.
            hidden->SetShown(false);
            // The plain pointer is taken before the move. Moving the unique_ptr does not move the
            // drawing, so the pointer stays good once the root owns it.
            drawing = hidden.get();
            root.AddChild(std::move(hidden));
        }
        // The title is derived from the path, so the two are set together. Fields without their
        // bit keep their old values, or their initial ones in a new entry.
        if (info.mask & DrawingInfo::kPath) {
            drawing->SetPath(info.path);
            drawing->SetTitle(CWorkspaceObject::TitleForFile(info.path));
        }
        if (info.mask & DrawingInfo::kConfiguration) drawing->SetConfiguration(info.configuration);
        if (info.mask & DrawingInfo::kValue) drawing->SetValue(info.value);
        if (info.mask & DrawingInfo::kTime) drawing->SetFileTime(info.time);
        if (info.mask & DrawingInfo::kBlob) drawing->SetBlob(info.blob);
    } catch (const std::bad_alloc&) {
        // Only running out of memory becomes the answer 0; any other exception goes on to the
        // caller.
        return 0;
    }
    return 1;
}
