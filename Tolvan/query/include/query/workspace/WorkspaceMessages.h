// The workspace bar's answers to the messages other windows send it, over the item tree: a query the
// Query Wizard saved (WM_ADD_QUERY) and the drawing cache of the document class (WM_GET_DRAWING_INFO,
// WM_SET_DRAWING_INFO).
#pragma once

#include <cstdint>
#include <string>

#include "shell/DrawingInfo.h"

class CWorkspaceRoot;
class IWorkspaceTree;

// WM_ADD_QUERY: a query item for the file at path (titled by its "Description") joins the root and the
// tree below the tree's first top item; 1. When the tree already shows an item equal to it (a query of
// the same title), nothing is added and 0 returned.
intptr_t AddQueryToWorkspace(CWorkspaceRoot& root, IWorkspaceTree& tree, const std::string& path);

// WM_GET_DRAWING_INFO: copies the fields info.mask names from the drawing item of info.path (searched in
// the whole item tree, hidden items included) into info; 1, or 0 with info unchanged when there is none.
intptr_t GetDrawingInfo(CWorkspaceRoot& root, DrawingInfo& info);

// WM_SET_DRAWING_INFO: stores the fields info.mask names into the drawing item of info.path; a drawing
// without one gets a new hidden item under the root, for that path and titled with its file name, whatever
// the mask. The path bit resets the item's title to the file name. 1; 0 for an empty path (nothing is
// stored) or when memory for a new item cannot be had. The tree is not touched.
intptr_t SetDrawingInfo(CWorkspaceRoot& root, const DrawingInfo& info);
