// Fuzz target of the workspace browser file (".brs"). Beyond not crashing: a file that read whole stores
// bytes that read back into the same bytes, whatever was read goes into a tree control, and a load from
// disk that fails keeps a copy of the bytes it could not read.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <vector>

#include "kernel_testing/FileBytes.h"
#include "kernel_testing/TempFolder.h"
#include "query/workspace/CBrowserFileCodec.h"
#include "query/workspace/CWorkspaceRoot.h"
#include "query_testing/FakeWorkspaceTree.h"
#include "query_testing/FakeWorkspaceWindows.h"

namespace {

// Every item's slots that read its fields: the tree, the images and the menus.
void Show(CWorkspaceObject& item, query_testing::FakeWorkspaceImages& images) {
    item.GetImage(images);
    query_testing::FakeWorkspaceMenu menu;
    item.AppendContextMenu(menu);
    for (size_t i = 0; i < item.GetChildCount(); ++i)
        Show(item.GetChild(i), images);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CWorkspaceRoot root;
    const bool loaded = CBrowserFileCodec::Load({data, size}, root);
    query_testing::FakeWorkspaceTree tree;
    root.InsertIntoTree(tree, nullptr, false);
    query_testing::FakeWorkspaceImages images;
    Show(root, images);
    if (loaded) {
        const std::vector<uint8_t> again = CBrowserFileCodec::Store(root);
        CWorkspaceRoot reread;
        if (!CBrowserFileCodec::Load(again, reread)) std::abort();
        if (CBrowserFileCodec::Store(reread) != again) std::abort();
    }

    // A folder of its own: the save's temporary files live beside the file, out of other programs' way.
    const std::string path = tolvan_testing::ProcessTempFolder("fuzz_browser_file").Path("work.brs");
    tolvan_testing::WriteFileBytes(path, std::span(data, size));
    CWorkspaceRoot fromFile;
    fromFile.SetPath(path);
    if (fromFile.Load() != loaded) std::abort();
    if (!loaded && fromFile.GetDamagedCopy().empty()) std::abort();
    if (!fromFile.GetDamagedCopy().empty()) std::remove(fromFile.GetDamagedCopy().c_str());
    std::remove(path.c_str());
    return 0;
}
